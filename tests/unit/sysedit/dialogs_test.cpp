// The AUTOEXEC.BAT dialogs driven as a user drives them: UpdateAutoexec runs
// in the real platform with a script, and the files of the simulated PC and
// the trace tell what happened.
#include <gtest/gtest.h>

#include <string>

#include "resources/strings.h"
#include "scripted_run.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"

namespace {

using sysedit_test::ScriptedRun;
using setup_test::MessageLine;

// kOld has neither a PATH line nor a SET TEMP line. kProposed is the rewrite of it with the
// destination C:\MIRASTEL: the two new lines go in before the last line, WIN.
const std::string kOld = "PROMPT $P$G\r\nWIN\r\n";
const std::string kProposed =
    "PROMPT $P$G\r\nPATH=C:\\MIRASTEL\r\nSET TEMP=C:\\MIRASTEL\\TEMP\r\nWIN\r\n";
const std::string kCaption = "Mirastel Setup";
const std::string kSaved =
    "The new version of your AUTOEXEC.BAT has been saved and the old version has been backed up as OLDAUTO.BAT.";
const std::string kLowMemory = "Warning: Insufficient memory to update autoexec.bat.";

// Each scripted run starts the child here. The entry fills the globals UpdateAutoexec reads
// (instance, caption, low-memory text, destination) and turns its result into the exit code, 0 for
// true. Every test asserts 0, so UpdateAutoexec reports true even when the user saves nothing or
// the write fails.
int RunUpdate(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  lstrcpyn(Caption, kCaption.c_str());
  LoadText(IDS_LOW_MEMORY, LowMemoryText);
  lstrcpyn(DestDir, "C:\\MIRASTEL");
  return UpdateAutoexec() ? 0 : 1;
}

class AutoexecDialogs : public ::testing::Test {
 protected:
  // Writing a file into C:\MIRASTEL puts the destination directory on the simulated disk before
  // the run starts.
  void SetUp() override {
    run.pc.Disk('A');
    run.pc.WriteFile("C:\\MIRASTEL\\README.TXT", "");
  }
  void Start(const std::string& autoexec) { run.pc.WriteFile("C:\\AUTOEXEC.BAT", autoexec); }
  // The whole trace goes into the failure message, so a script that stalls shows how far it got.
  void RunIt() { ASSERT_EQ(run.Run(RunUpdate), 0) << run.TraceText(); }
  std::string File(const char* dosPath) { return run.pc.ReadFile(dosPath); }

  ScriptedRun run;
};

TEST_F(AutoexecDialogs, ModifyWritesTheProposalAndKeepsTheOldFile) {
  Start(kOld);
  // Clicking 1 with no option chosen first ends dialog 14 with 203. The new text is then written,
  // the old text is copied to OLDAUTO.BAT, and the saved message is answered with OK.
  run.script = "wait dialog 14\nclick 1\nanswer ok\n";
  RunIt();
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), kProposed);
  EXPECT_EQ(File("C:\\OLDAUTO.BAT"), kOld);
  EXPECT_TRUE(run.Traced(MessageLine(kCaption, kSaved, MB_ICONINFORMATION, IDOK))) << run.TraceText();
  EXPECT_TRUE(run.Traced("dialog 14 ended 203"));
}

TEST_F(AutoexecDialogs, WithoutAutoexecTheComposedTextIsOffered) {
  run.script = "wait dialog 14\nclick 1\nanswer ok\n";
  RunIt();
  // With no file at all, the offered text is the composed one, with a blank before '=' and none
  // after PATH. There is nothing to back up, and the TEMP directory that the text names is
  // created.
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), "SET TEMP =C:\\MIRASTEL\\TEMP\r\nPATH C:\\MIRASTEL\r\n");
  EXPECT_FALSE(run.pc.Exists("C:\\OLDAUTO.BAT"));
  EXPECT_TRUE(run.pc.Exists("C:\\MIRASTEL\\TEMP"));
}

TEST_F(AutoexecDialogs, ReviewWritesExactlyTheEditedText) {
  Start(kOld);
  // Clicking 204 and then 1 opens the review, dialog 17. setlines fills control 206 line by line.
  // The file gets those lines joined by CR LF, with no line end after the last one and the blanks
  // of the middle line kept.
  run.script =
      "wait dialog 14\nclick 204\nclick 1\nwait dialog 17\n"
      "setlines 206 \"PATH=C:\\MIRASTEL;C:\\DOS\" \"  rem kept as typed  \" \"WIN\"\n"
      "click 1\nanswer ok\n";
  RunIt();
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), "PATH=C:\\MIRASTEL;C:\\DOS\r\n  rem kept as typed  \r\nWIN");
  EXPECT_EQ(File("C:\\OLDAUTO.BAT"), kOld);
  EXPECT_TRUE(run.Traced("dialog 17 ended 1"));
  EXPECT_TRUE(run.Traced("dialog 14 ended 204"));
  EXPECT_TRUE(run.Traced(MessageLine(kCaption, kSaved, MB_ICONINFORMATION, IDOK)));
}

TEST_F(AutoexecDialogs, ReviewCancelWritesNothingAndTheProposalComesBack) {
  Start(kOld);
  // The first review is edited, then cancelled; the second one is taken as
  // shown: it must hold the untouched proposal.
  run.script =
      "wait dialog 14\nclick 204\nclick 1\nwait dialog 17\nsetlines 206 \"junk\"\nclick 2\n"
      "wait dialog 14\nclick 1\nwait dialog 17\nclick 1\nanswer ok\n";
  RunIt();
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), kProposed);
  // Had the cancelled review written anything, it would be the backup now.
  EXPECT_EQ(File("C:\\OLDAUTO.BAT"), kOld);
  // Both reviews end, the cancelled one with 0. The second pass through dialog 14 needs no click
  // 204, because the review choice is still selected.
  EXPECT_EQ(run.TracedStartingWith("dialog 17 ended").size(), 2u);
  EXPECT_TRUE(run.Traced("dialog 17 ended 0"));
}

TEST(AutoexecReview, ATooLongEditedTextKeepsThePreviousOne) {
  // 40,000 is negative as a 16-bit count; 70,000 would wrap to 4,464.
  for (size_t length : {size_t{40000}, size_t{70000}}) {
    SCOPED_TRACE(length);
    ScriptedRun run;
    run.pc.WriteFile("C:\\AUTOEXEC.BAT", kOld);
    run.pc.WriteFile("C:\\MIRASTEL\\README.TXT", "");
    // The oversized text brings the low-memory warning and ends the review as cancelled. The
    // script then picks 203 in dialog 14, which writes the proposal rather than the x's.
    run.script = "wait dialog 14\nclick 204\nclick 1\nwait dialog 17\nset 206 \"" + std::string(length, 'x') +
                 "\"\nclick 1\nanswer ok\nwait dialog 14\nclick 203\nclick 1\nanswer ok\n";
    ASSERT_EQ(run.Run(RunUpdate), 0) << run.TraceText();
    EXPECT_TRUE(run.Traced(MessageLine(kCaption, kLowMemory, MB_ICONEXCLAMATION, IDOK)));
    EXPECT_TRUE(run.Traced("dialog 17 ended 0"));
    EXPECT_EQ(run.pc.ReadFile("C:\\AUTOEXEC.BAT"), kProposed);
  }
}

TEST_F(AutoexecDialogs, LaterSaveWritesNewautoInTheFirstFixedDrive) {
  // C is made remote, so the file is read from D. With no name typed in dialog 19, NEWAUTO.BAT is
  // written there, the original stays, and no message box appears.
  run.options = {"--remote", "C"};
  run.pc.WriteFile("D:\\AUTOEXEC.BAT", kOld);
  run.script = "wait dialog 14\nclick 205\nclick 1\nwait dialog 19\nclick 1\n";
  RunIt();
  EXPECT_EQ(run.pc.ReadFile("D:\\NEWAUTO.BAT"), kProposed);
  EXPECT_EQ(run.pc.ReadFile("D:\\AUTOEXEC.BAT"), kOld);
  EXPECT_FALSE(run.pc.Exists("D:\\OLDAUTO.BAT"));
  EXPECT_TRUE(run.TracedStartingWith("message").empty()) << run.TraceText();
  EXPECT_TRUE(run.Traced("dialog 19 ended 1"));
  EXPECT_TRUE(run.Traced("dialog 14 ended 205"));
}

TEST_F(AutoexecDialogs, LaterDontSaveWritesNothing) {
  Start(kOld);
  // In dialog 19, clicking 6 also ends it with 1, as the next test shows, but writes nothing: no
  // NEWAUTO.BAT and no backup.
  run.script = "wait dialog 14\nclick 205\nclick 1\nwait dialog 19\nclick 6\n";
  RunIt();
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), kOld);
  EXPECT_FALSE(run.pc.Exists("C:\\NEWAUTO.BAT"));
  EXPECT_FALSE(run.pc.Exists("C:\\OLDAUTO.BAT"));
  EXPECT_TRUE(run.Traced("dialog 14 ended 205"));
}

TEST_F(AutoexecDialogs, LaterCancelAndEscapeKeepTheChoiceOpen) {
  Start(kOld);
  // Esc leaves dialog 14 showing. Cancelling dialog 19 with 2 ends it with 0 and returns to dialog
  // 14, which is still open with 205 still chosen. Dialog 14 ends only once, after dialog 19 ends
  // with 1.
  run.script =
      "wait dialog 14\nkey Esc\nwait dialog 14\nclick 205\nclick 1\nwait dialog 19\nclick 2\n"
      "wait dialog 14\nkey Esc\nwait dialog 14\nclick 1\nwait dialog 19\nclick 6\n";
  RunIt();
  EXPECT_EQ(run.TracedStartingWith("dialog 14 ended"), std::vector<std::string>{"dialog 14 ended 205"});
  EXPECT_EQ(run.TracedStartingWith("dialog 19 ended"),
            (std::vector<std::string>{"dialog 19 ended 0", "dialog 19 ended 1"}));
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), kOld);
}

TEST_F(AutoexecDialogs, ASaveNameThatCannotBeWrittenIsReportedAndAskedAgain) {
  Start(kOld);
  const std::string failed = "Error: Setup cannot write LONGERNAME1.BAT.  Your AUTOEXEC.BAT file has not been changed.";
  // After the write error for the first name, dialog 19 is shown again. The second name is written
  // in the root of C, beside AUTOEXEC.BAT, which stays as it was.
  run.script =
      "wait dialog 14\nclick 205\nclick 1\nwait dialog 19\nset 11 \"LONGERNAME1.BAT\"\nclick 1\n"
      "answer ok\nwait dialog 19\nset 11 \"MINE.BAT\"\nclick 1\n";
  RunIt();
  EXPECT_TRUE(run.Traced(MessageLine(kCaption, failed, MB_ICONEXCLAMATION, IDOK))) << run.TraceText();
  EXPECT_EQ(File("C:\\MINE.BAT"), kProposed);
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), kOld);
}

TEST_F(AutoexecDialogs, AFailedModifyIsReportedAndTheOldFileStays) {
  Start(kOld);
  // Drive C is read-only, so writing AUTOEXEC.BAT fails. The error is shown instead of the saved
  // message, yet the choice still ends with 203 and the run still exits with 0.
  run.options = {"--readonly", "C"};
  const std::string failed = "Error: Setup cannot write AUTOEXEC.BAT.  Your AUTOEXEC.BAT file has not been changed.";
  run.script = "wait dialog 14\nclick 1\nanswer ok\n";
  RunIt();
  EXPECT_TRUE(run.Traced(MessageLine(kCaption, failed, MB_ICONEXCLAMATION, IDOK))) << run.TraceText();
  EXPECT_FALSE(run.Traced(MessageLine(kCaption, kSaved, MB_ICONINFORMATION, IDOK)));
  EXPECT_TRUE(run.Traced("dialog 14 ended 203"));
  EXPECT_EQ(File("C:\\AUTOEXEC.BAT"), kOld);
}

TEST_F(AutoexecDialogs, NoDialogWhenThereIsNothingToDoOrTheFileIsTooLarge) {
  struct Case {
    const char* name;
    std::string autoexec;
    bool lowMemory;
  };
  // The first three cases need no change; the third already has the destination in PATH and a SET
  // TEMP line. So no dialog and no message appear. The 65,536-byte file brings only the low-memory
  // warning and is left as it was.
  const Case cases[] = {
      {"empty", "", false},
      {"blank", "  \r\n\r\n", false},
      {"complete", "PATH=C:\\DOS;C:\\MIRASTEL\r\nSET TEMP=C:\\TMP\r\nWIN\r\n", false},
      {"64 KB", std::string(65536, 'x'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun one;
    one.pc.WriteFile("C:\\AUTOEXEC.BAT", c.autoexec);
    one.pc.Disk('A');
    // Only the warning case has a message box to answer, so only that case gets a script.
    if (c.lowMemory) one.script = "answer ok\n";
    ASSERT_EQ(one.Run(RunUpdate), 0) << one.TraceText();
    EXPECT_TRUE(one.TracedStartingWith("dialog").empty()) << one.TraceText();
    EXPECT_EQ(one.Traced(MessageLine(kCaption, kLowMemory, MB_ICONEXCLAMATION, IDOK)), c.lowMemory);
    EXPECT_EQ(one.pc.ReadFile("C:\\AUTOEXEC.BAT"), c.autoexec);
  }
}

// The bottom pane of the review: a file read whole, or nothing.
int ShowFiles(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND edit = CreateWindow("EDIT", "before", WS_POPUP | ES_MULTILINE, 0, 0, 100, 100, 0, 0, instance, nullptr);
  char text[64];
  // The edit is first marked modified, so the zero read back below shows that ShowFileInEdit
  // clears the flag when it loads a file.
  SendMessage(edit, EM_SETMODIFY, TRUE, 0);
  EXPECT_TRUE(ShowFileInEdit(edit, "c:/autoexec.bat"));
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "PROMPT $P$G\r\nWIN\r\n");
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0);
  // A missing file and a 70,000-byte file both give false and leave the earlier text in the edit.
  EXPECT_FALSE(ShowFileInEdit(edit, "c:/missing.bat"));
  EXPECT_FALSE(ShowFileInEdit(edit, "c:/big.bat"));
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "PROMPT $P$G\r\nWIN\r\n");
  DestroyWindow(edit);
  // The expectations run in the child, so their outcome reaches the test only through this exit
  // code.
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(ShowFileInEdit, ShowsAFileOrLeavesTheEditAlone) {
  ScriptedRun run;
  run.pc.WriteFile("C:\\AUTOEXEC.BAT", kOld);
  run.pc.WriteFile("C:\\BIG.BAT", std::string(70000, 'x'));
  EXPECT_EQ(run.Run(ShowFiles), 0);
}

}  // namespace
