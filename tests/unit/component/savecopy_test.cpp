// The save-a-copy dialog (21) on its own: its question, the proposed ".OLD"
// name, and the Save button that needs a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unit/component/scenario.h"

namespace {

using component_test::Distribution;
using component_test::WindowText;

// existing is copied into a kTextBytes buffer for SaveCopyPath. The other two fields are what the
// dialog must show.
struct Case {
  std::string existing;  // SaveCopyPath
  std::string question;
  std::string proposed;
};

Case TheCase;
std::string ShownQuestion;
std::string ShownName;
std::vector<int> SaveEnabled;  // after each change of the name

// Records Save's enabled state once at start-up and again after each EN_CHANGE from the name edit.
// The EN_CHANGE code is read from HIWORD(lParam).
BOOL WatchSaveCopy(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL answer = MRCOPYEDITDLG(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    ShownQuestion = WindowText(GetDlgItem(dialog, 12));
    ShownName = WindowText(GetDlgItem(dialog, 11));
    SaveEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  }
  if (message == WM_COMMAND && wParam == 11 && HIWORD(lParam) == EN_CHANGE)
    SaveEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  return answer;
}

int RunSaveCopy(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
  if (!StartSetup(instance, previous)) return 90;
  ShowWindow(MainDialog, SW_HIDE);
  char existing[kTextBytes];
  lstrcpyn(existing, TheCase.existing.c_str());
  SaveCopyPath = existing;
  // The script ends with button 2, so the dialog returns 0 without saving anything.
  EXPECT_EQ(RunDialog(21, MainDialog, WatchSaveCopy), 0);
  EXPECT_EQ(ShownQuestion, TheCase.question);
  EXPECT_EQ(ShownName, TheCase.proposed);
  // Enabled at first; clearing the name disables Save, a typed character
  // enables it again.
  EXPECT_EQ(SaveEnabled.front(), 1);
  // The state must go disabled once the name is cleared, then back to enabled once "X" is typed.
  auto cleared = std::find(SaveEnabled.begin(), SaveEnabled.end(), 0);
  EXPECT_NE(cleared, SaveEnabled.end());
  EXPECT_NE(std::find(cleared, SaveEnabled.end(), 1), SaveEnabled.end());
  EXPECT_EQ(SaveEnabled.back(), 1);
  return component_test::ChildResult();
}

std::string Question(const std::string& path) {
  return "Setup will overwrite " + path + ".  Would you like to save a copy of this file?";
}

TEST(SaveCopyDialog, ProposesTheOldNameAndNeedsANameToSave) {
  const std::string longPath = "C:\\" + std::string(130, 'D') + "\\LONG.TXT";
  // Only the last extension is replaced by ".OLD", so A.B.C becomes A.B.OLD. A name without an
  // extension, or one that starts with '.', gets ".OLD" added. A drive-relative path still yields
  // just the name.
  const Case cases[] = {
      {"C:\\WINDOWS\\WIN.INI", Question("C:\\WINDOWS\\WIN.INI"), "WIN.OLD"},
      {"C:\\APP\\README", Question("C:\\APP\\README"), "README.OLD"},
      {"C:\\APP\\A.B.C", Question("C:\\APP\\A.B.C"), "A.B.OLD"},
      {"C:\\APP\\.PROFILE", Question("C:\\APP\\.PROFILE"), ".PROFILE.OLD"},  // a leading '.' starts no extension
      {"A:NAME.TXT", Question("A:NAME.TXT"), "NAME.OLD"},
      {longPath, Question(longPath).substr(0, kTextBytes - 1), "LONG.OLD"},  // the 150-byte question is cut
  };
  Distribution dist(setup_test::Inf({"[dialog]", "caption=Widget"}));
  setup_test::TempDir files("component-save");
  // The same script serves every case: clear the name, type one character, then leave with button
  // 2.
  setup_test::WriteHostFile(files.path() / "script.txt", "wait dialog 21\nset 11 \"\"\ntype \"X\"\nclick 2\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.existing);
    TheCase = c;
    std::vector<std::string> args = dist.pc.DriveArgs();
    args.insert(args.end(), {"--script", (files.path() / "script.txt").string()});
    EXPECT_EQ(component_test::RunProgram(RunSaveCopy, args), 0);
  }
}

}  // namespace
