#include "SelectionPrompt.h"

#include "MainWindow.h"
#include "Selection.h"
#include "arxhost.h"
#include "dbxutil.h"

namespace {

int AnswerSelection(const ACHAR* prompt, std::vector<Adesk::IntPtr>& names, void* context) {
  auto* input = static_cast<CommandLine*>(context);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // What the command appended before it asked is on screen while the user picks.
  RefreshHostDrawing();
  SelectionDialogue dialogue(
      db, [input](const std::wstring& p, std::wstring& line) { return input->Read(p, line); },
      [](const std::wstring& text) { HostPrint(text); });
  std::vector<AcDbObjectId> ids;
  int rc = dialogue.Run(prompt != nullptr ? prompt : L"", ids);
  names.clear();
  for (const AcDbObjectId& id : ids) {
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, id) == Acad::eOk) names.push_back(name[0]);
  }
  return rc;
}

}  // namespace

void InstallSelectionPrompt(CommandLine* input) {
  arxHostSetSelectionSource(input != nullptr ? &AnswerSelection : nullptr, input);
}
