#pragma once
#include <windows.h>

#include <string>

// The system's one warning box: exclamation icon and OK, owned by the host's main
// window, captioned "<product title> Message". Blocks the calling thread until closed.
void ShowMessage(const std::wstring& message);
// The same box owned by a window of the caller's, which it keeps disabled until closed.
void ShowMessage(const std::wstring& message, HWND owner);
