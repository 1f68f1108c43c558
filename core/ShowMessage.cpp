#include "ShowMessage.h"

#include <windows.h>

#include <boost/format.hpp>

#include "AppContext.h"
#include "acedads.h"

void ShowMessage(const std::wstring& message) { ShowMessage(message, adsw_acadMainWnd()); }

void ShowMessage(const std::wstring& message, HWND owner) {
  std::wstring title = g_pAppContext != nullptr ? g_pAppContext->GetText(1050) : std::wstring();
  std::wstring caption = (boost::wformat(L"%s Message") % title).str();
  MessageBoxW(owner, message.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
