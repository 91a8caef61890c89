// Dialog utilities on real windows: texts filled from the INF, placement,
// and modal dialogs run around the progress dialog.
#include <gtest/gtest.h>

#include <string>

#include "inf/inf.h"
#include "progress/progress.h"
#include "shell/shell.h"
#include "support/popup.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace {

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND Popup(int width, int height, HWND owner = 0, LPCSTR title = "") {
  return setup_test::MakePopup(hInstance, "ShellTestPlain", PlainWindowProc, width, height, owner, title);
}

HWND Child(HWND parent, LPCSTR cls, LPCSTR text, DWORD style = 0) {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 12, parent, 0, hInstance, nullptr);
}

std::string TextOf(HWND hwnd) {
  char text[300];
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// Section "long", key of 144 letters: the reference "long.kkk...k" is
// exactly 149 characters, the most a window text is read with.
const std::string kLongKey(144, 'k');

const std::string kInf = setup_test::Inf({
    "[dialog]",
    "caption=\"Demo Setup\"",
    "line0=\"Welcome to Demo\"",
    "line1=",
    "[data]",
    "defdir=C:\\DEMO",
    "[a.b]",
    "c=\"split at the last full stop\"",
    "[dialog]",
    "ignored=\"a later section of the same name is never read\"",
    "[more]",
    "dialog=x",
}) + setup_test::Inf({"[long]", kLongKey + "=\"long key found\""});

int FillTexts(HINSTANCE, HINSTANCE, LPSTR, int) {
  CurrentImage = InfLoad("C:\\TEST.INF");
  EXPECT_NE(CurrentImage, nullptr);

  HWND dialog = Popup(300, 200, 0, "dialog.caption");
  struct Case {
    const char* cls;
    std::string text;
    std::string want;
  };
  const std::string longRef = "long." + kLongKey;
  const Case cases[] = {
      {"EDIT", "data.defdir", "C:\\DEMO"},
      {"STATIC", "dialog.line0", "Welcome to Demo"},
      {"STATIC", "dialog.line1", ""},                  // the key exists, its value is empty
      {"STATIC", "dialog.line9", "dialog.line9"},      // no such key
      {"STATIC", "nosection.key", "nosection.key"},    // no such section
      {"STATIC", "a.b.c", "split at the last full stop"},
      {"STATIC", "dialog.ignored", "dialog.ignored"},
      {"STATIC", "Copy to:", "Copy to:"},              // no full stop
      {"STATIC", "Suggested changes to AUTOEXEC.BAT can be saved in the following file:",
       "Suggested changes to AUTOEXEC.BAT can be saved in the following file:"},
      {"BUTTON", "", ""},
  };
  std::vector<HWND> controls;
  for (const auto& c : cases) controls.push_back(Child(dialog, c.cls, c.text.c_str()));
  // Read as its first 149 characters: the tail is not part of the reference.
  HWND longText = Child(dialog, "STATIC", (longRef + "TAIL").c_str());
  HWND group = Child(dialog, "STATIC", "nested");
  HWND nested = Child(group, "STATIC", "dialog.line0");

  FillDialogTexts(dialog);
  EXPECT_EQ(TextOf(dialog), "Demo Setup");
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(TextOf(controls[i]), cases[i].want) << cases[i].text;
  EXPECT_EQ(TextOf(longText), "long key found");
  EXPECT_EQ(TextOf(nested), "Welcome to Demo") << "children of children are filled too";
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(FillDialogTexts, ReplacesInfReferencesAndKeepsOtherTexts) {
  setup_test::TempDir c("shell-c");
  setup_test::WriteHostFile(c.path() / "TEST.INF", kInf);
  EXPECT_EQ(program_test::RunEntry(FillTexts, {"--drive", "C=" + c.path().string()}), 0);
}

int Placement(HINSTANCE, HINSTANCE, LPSTR, int) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  struct Case {
    int width, height, x, y;
  };
  // Across: half the free width; down: a quarter of the free height, both
  // truncated toward zero, negative for a dialog larger than the screen.
  const Case cases[] = {{400, 300, 120, 45}, {640, 480, 0, 0}, {101, 103, 269, 94}, {700, 500, -30, -5}, {645, 483, -2, 0}};
  for (const auto& c : cases) {
    HWND dialog = Popup(c.width, c.height);
    SetWindowPos(dialog, HWND_TOP, 7, 9, 0, 0, SWP_NOSIZE);
    CenterDialog(dialog);
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(rect.top, c.y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
    DestroyWindow(dialog);
  }

  // A dialog owned by MainDialog gives it back its input; others do not.
  MainDialog = Popup(200, 100);
  HWND other = Popup(200, 100);
  EnableWindow(MainDialog, FALSE);
  CenterDialog(Popup(50, 50, other));
  EXPECT_FALSE(IsWindowEnabled(MainDialog));
  CenterDialog(Popup(50, 50, MainDialog));
  EXPECT_TRUE(IsWindowEnabled(MainDialog));
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(CenterDialog, PlacesAcrossTheMiddleAndAQuarterDown) { EXPECT_EQ(program_test::RunEntry(Placement), 0); }

struct ModalSeen {
  BOOL progressEnabled = -1;
  BOOL cancelEnabled = -1;
};
ModalSeen Seen;

// Notes what the progress dialog looks like while it runs, then ends with 42.
BOOL ProbeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Seen.progressEnabled = IsWindowEnabled(ProgressWindow);
      Seen.cancelEnabled = IsWindowEnabled(GetDlgItem(ProgressWindow, IDCANCEL));
      PostMessage(dialog, WM_COMMAND, IDOK, 0);
      return 1;
    case WM_COMMAND:
      if (wParam == IDOK) EndDialog(dialog, 42);
      return 1;
    default:
      return 0;
  }
}

int ModalAroundProgress(HINSTANCE, HINSTANCE, LPSTR, int) {
  EXPECT_TRUE(RegisterProgressClasses(0, hInstance));
  MainDialog = Popup(200, 100);
  HWND progress = ProgressOpen(MainDialog, 0);
  HWND cancel = GetDlgItem(progress, IDCANCEL);
  SetFocus(progress);

  EXPECT_EQ(RunDialog(24, MainDialog, ProbeDialogProc), 42);
  EXPECT_FALSE(Seen.progressEnabled);
  EXPECT_FALSE(Seen.cancelEnabled);
  EXPECT_TRUE(IsWindowEnabled(progress));
  EXPECT_TRUE(IsWindowEnabled(cancel));
  EXPECT_EQ(GetFocus(), cancel);

  // A dialog that cannot be made gives -1, and the progress dialog is
  // given back all the same.
  EXPECT_EQ(RunDialog(9999, MainDialog, ProbeDialogProc), -1);
  EXPECT_TRUE(IsWindowEnabled(progress));
  EXPECT_TRUE(IsWindowEnabled(cancel));

  // A progress dialog that was already disabled is left alone.
  EnableWindow(progress, FALSE);
  Seen = {};
  EXPECT_EQ(RunDialog(24, 0, ProbeDialogProc), 42);
  EXPECT_FALSE(Seen.progressEnabled);
  EXPECT_TRUE(Seen.cancelEnabled);
  EXPECT_FALSE(IsWindowEnabled(progress));

  // Without a progress dialog there is nothing to hold.
  ProgressClose();
  EXPECT_EQ(RunDialog(24, MainDialog, ProbeDialogProc), 42);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(RunDialog, HoldsTheProgressDialogStillWhileAModalDialogRuns) {
  EXPECT_EQ(program_test::RunEntry(ModalAroundProgress), 0);
}

}  // namespace
