#include "CommandMain.h"

#include <windows.h>

#include <string>

#include "AppContext.h"
#include "MainDlg.h"
#include "ModuleVersion.h"
#include "RunData.h"
#include "acutads.h"

void CommandMain() {
  CAppContext* context = new CAppContext();
  CDivData* runData = new CDivData();
  CMainDlg* dialog = new CMainDlg();

  std::wstring version;
  std::wstring language;
  ReadModuleVersion(version, language);
  acutPrintf(L"\nRimtrace (Pello) v. %s started...", version.c_str());

  // The same dialog object comes back after every pick, with its members and the run
  // data's picks kept; any other end, a failed dialog included, ends the command.
  while (dialog->DoModal(GetActiveWindow()) == IDSELECT) {
    runData->PickObjects();
  }
  delete dialog;
  delete runData;
  delete context;
}
