// Unattended mode: the default button of whatever waits for input, the next
// disk before a disk prompt is answered, and the end of a loop that makes no
// progress.
#include <optional>

#include "script/runner.h"
#include "support/dos_drives.h"
#include "support/run_in_child.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

// Style bits shared by every control in the prompt template below.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Edit 11 is the field PromptProc fills with the drive path; OK is the only BS_DEFPUSHBUTTON, so
// it is the default button that Enter or an unattended answer presses.
const win::rc::ControlTemplate kPromptControls[] = {
    {"EDIT", "", 11, kChild | WS_BORDER | WS_TABSTOP, 5, 36, 167, 12},
    {"BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 98, 54, 35, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 137, 54, 35, 14},
};
// Dialog 13 is the id the tests load through MAKEINTRESOURCE(13); its control list is the three
// entries above.
const win::rc::DialogTemplate kPrompt[] = {
    {13, nullptr, WS_POPUP | WS_DLGFRAME, 59, 52, 182, 76, "", "Helv", 8, kPromptControls, 3},
};
// One dialog and no other resources; SetUp installs this table as the program's resources.
const win::rc::ResourceTable kTable = {kPrompt, 1, nullptr, 0, nullptr, 0};

// Init writes "B:\" into edit 11, so the prompt names drive B. OK ends the dialog with drive B's
// current disk, so the DialogBox result shows which disk was inserted before the answer. Cancel
// gives -2, which no disk number matches.
BOOL PromptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDlgItemText(hwnd, 11, "B:\\");
    return TRUE;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(hwnd, wParam == IDOK ? win::dos::Pc::Get().CurrentDisk('B') : -2);
    return TRUE;
  }
  return FALSE;
}

class Unattended : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    UseResources(&kTable);
    // With no script, this runner answers whatever waits for input. The hook replaces the
    // abort-on-block hook that UserTest::SetUp installed. The lambda holds the shared_ptr, so the
    // runner lives as long as the hook does.
    auto runner = std::make_shared<win::script::Runner>(std::nullopt, true, true);
    win::user::SetIdleHook([runner](const win::user::IdleState& s) { return runner->OnIdle(s); });
  }
};

// A has two disks and B has three. The first prompt moves B from disk 1 to 2 and the second moves
// it to 3, while A stays at disk 1.
TEST_F(Unattended, DiskPromptGetsTheNextDiskOfItsDriveThenOk) {
  dos_test::Drives drives;
  drives.AddDisk('A');
  drives.AddDisk('A');
  drives.AddDisk('B');
  drives.AddDisk('B');
  drives.AddDisk('B');
  TraceFile trace;
  EXPECT_EQ(DialogBox(Instance(), MAKEINTRESOURCE(13), 0, PromptProc), 2);
  EXPECT_EQ(DialogBox(Instance(), MAKEINTRESOURCE(13), 0, PromptProc), 3);
  EXPECT_EQ(win::dos::Pc::Get().CurrentDisk('A'), 1) << "the prompt named drive B";
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"dialog 13 shown", "disk B 2", "dialog 13 ended 2",
                                                     "dialog 13 shown", "disk B 3", "dialog 13 ended 3"}));
}

TEST_F(Unattended, MessageBoxGetsItsDefaultButton) {
  EXPECT_EQ(MessageBox(0, "Save?", "T", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
}

// The run ends the process, so the loop runs in a child and only its exit code is checked. A
// hundred identical Retry/Cancel boxes give the runner no progress to see.
TEST_F(Unattended, TheSameScreenOverAndOverEndsTheRun) {
  int code = support::RunInChild([] {
    for (int i = 0; i < 100; ++i) MessageBox(0, "Again?", "T", MB_RETRYCANCEL);
    return 0;
  });
  EXPECT_EQ(code, 3);
}

}  // namespace
