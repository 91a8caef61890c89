// The disk prompt (13) and the missing-file prompt (15) on their own: what
// they show, what each button answers, and what they write back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "unit/component/scenario.h"

namespace {

using component_test::Distribution;

// Disks 1 and 3 have labels, and a letter disk B is keyed by a letter rather than a number. Disk 7
// has no line at all, which gives the empty label case.
const std::string kInf = setup_test::Inf({
    "[disks]",
    "1=.,\"Disk 1\"",
    "3=.,\"Disk 3 (Utilities)\"",
    "B=B:,\"Letter disk\"",
});

// Five characters longer than PromptPath can take, so both prompts must refuse it.
const std::string kLong(kPathChars + 5, 'D');  // more than PromptPath holds

struct Case {
  const char* name;
  int dialog;
  char disk;
  const char* path;    // PromptPath when the dialog starts
  std::string script;
  int result;
  const char* label;   // dialog 13's label
  const char* after;   // PromptPath afterwards
  const char* infDir;  // InfDir afterwards
};

// Set by the parent before each child starts, so each child sees its own case. The Shown strings
// are filled inside the child.
Case TheCase;
std::string ShownLabel;
std::string ShownPath;

constexpr char kInfDirBefore[] = "A:\\BEFORE\\";

// Lets the real dialog procedure set up the dialog first, then records what it put in control 12
// (the disk label) and control 11 (the path).
BOOL WatchDiskPrompt(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL answer = MRDISKDLG(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    ShownLabel = component_test::WindowText(GetDlgItem(dialog, 12));
    ShownPath = component_test::WindowText(GetDlgItem(dialog, 11));
  }
  return answer;
}

BOOL WatchFilePrompt(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL answer = MRERRORDLG(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) ShownPath = component_test::WindowText(GetDlgItem(dialog, 11));
  return answer;
}

int RunPrompt(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
  if (!StartSetup(instance, previous)) return 90;
  ShowWindow(MainDialog, SW_HIDE);
  // A known InfDir, so that a case which must leave it alone expects kInfDirBefore.
  lstrcpyn(InfDir, kInfDirBefore);

  // The engine's 66-byte buffer, with a guard behind it that must stay.
  char buffer[kPathBytes + 8];
  // Fills the whole buffer with 'G', so that any byte written past kPathBytes shows up in the
  // guard check.
  memset(buffer, 'G', sizeof buffer);
  lstrcpyn(buffer, TheCase.path, kPathBytes);
  PromptPath = buffer;
  PromptDisk = TheCase.disk;

  const int result = TheCase.dialog == 13 ? RunDialog(13, MainDialog, WatchDiskPrompt)
                                          : RunDialog(15, MainDialog, WatchFilePrompt);
  // Dialog 13 returns 2 for OK and 1 for Cancel or Esc. Dialog 15 returns 2 for Retry, 1 for
  // Ignore and 0 for Abort or Esc.
  EXPECT_EQ(result, TheCase.result);
  EXPECT_EQ(ShownPath, TheCase.path);
  if (TheCase.dialog == 13) {
    EXPECT_EQ(ShownLabel, TheCase.label);
  }
  // A refused or cancelled answer leaves both the buffer and InfDir as they were. A Retry with the
  // bare name "X.DLL" sets InfDir to "", since the name has no directory part.
  EXPECT_STREQ(buffer, TheCase.after);
  EXPECT_STREQ(InfDir, TheCase.infDir);
  EXPECT_EQ(std::string(buffer + kPathBytes, 8), std::string(8, 'G')) << "written past PromptPath";
  return component_test::ChildResult();
}

TEST(Prompts, ShowAnswerAndWriteBack) {
  const Case cases[] = {
      {"disk label, OK as shown", 13, '3', "A:\\", "wait dialog 13\nclick 1\n", 2, "Disk 3 (Utilities)", "A:\\", "A:\\"},
      {"letter key in any case, Esc", 13, 'b', "B:", "wait dialog 13\nkey Esc\n", 1, "Letter disk", "B:", kInfDirBefore},
      {"disk without a line, Cancel", 13, '7', "A:\\", "wait dialog 13\nclick 2\n", 1, "", "A:\\", kInfDirBefore},
      {"another directory", 13, '1', "A:\\", "wait dialog 13\nset 11 \"C:\\DISK2\"\nclick 1\n", 2, "Disk 1", "C:\\DISK2",
       "C:\\DISK2"},
      // A path longer than PromptPath holds is refused; the dialog stays.
      {"too long, then corrected", 13, '1', "A:\\", "wait dialog 13\nset 11 \"" + kLong + "\"\nclick 1\nwait dialog 13\n"
       "set 11 \"C:\\X\"\nclick 1\n", 2, "Disk 1", "C:\\X", "C:\\X"},
      {"retry elsewhere", 15, '1', "A:\\.\\GONE.DLL", "wait dialog 15\nset 11 \"C:\\SRC\\X.DLL\"\nclick 5\n", 2, "",
       "C:\\SRC\\X.DLL", "C:\\SRC\\"},
      {"retry with a bare name", 15, '1', "A:\\GONE.DLL", "wait dialog 15\nset 11 \"X.DLL\"\nclick 5\n", 2, "", "X.DLL", ""},
      {"retry too long", 15, '1', "A:\\GONE.DLL", "wait dialog 15\nset 11 \"" + kLong + "\"\nclick 5\nwait dialog 15\n"
       "click 6\n", 1, "", "A:\\GONE.DLL", kInfDirBefore},
      {"ignore", 15, '1', "A:\\GONE.DLL", "wait dialog 15\nclick 6\n", 1, "", "A:\\GONE.DLL", kInfDirBefore},
      {"abort", 15, '1', "A:\\GONE.DLL", "wait dialog 15\nclick 4\n", 0, "", "A:\\GONE.DLL", kInfDirBefore},
      {"esc aborts", 15, '1', "A:\\GONE.DLL", "wait dialog 15\nkey Esc\n", 0, "", "A:\\GONE.DLL", kInfDirBefore},
  };
  Distribution dist(kInf);
  setup_test::TempDir files("component-prompt");
  // Each case runs in its own child with its own script, and the same script file is rewritten
  // each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TheCase = c;
    setup_test::WriteHostFile(files.path() / "script.txt", c.script);
    std::vector<std::string> args = dist.pc.DriveArgs();
    args.insert(args.end(), {"--script", (files.path() / "script.txt").string()});
    EXPECT_EQ(component_test::RunProgram(RunPrompt, args), 0);
  }
}

}  // namespace
