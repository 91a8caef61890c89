// CopyComponent with its callback and prompts, as an installation runs it:
// disks, missing files, errors, saved copies, appends, progress and F3.
#include <gtest/gtest.h>

#include <string>

#include "unit/component/scenario.h"

namespace {

using component_test::Distribution;
using component_test::Job;
using component_test::Outcome;
using setup_test::MessageLine;
using win::dos::Fault;
using win::dos::FileOp;

// The title that the program's own message boxes carry, matching the caption= line of [dialog]
// below. The DOS error boxes in ErrorsAreReported instead show the title "Error".
const std::string kCaption = "Widget Setup";

// One SETUP.INF serves every ComponentCopy test, and each test picks a section. Disks 1 and 2 both
// use "." on the changer in A:, and disk 3 uses B:. A file line reads disk:NAME, then a
// description, "save" in any case, and an append target. [twofiles] lists disk 2 files around a
// disk 1 file. [twodisks] reaches it through the '#' line, and that line's quoted text is the
// progress description.
const std::string kInf = setup_test::Inf({
    "[dialog]",
    "caption=\"Widget Setup\"",
    "[data]",
    "shortname=Widget",
    "readme=README.TXT",
    "[disks]",
    "1=.,\"Widget Disk 1\"",
    "2=.,\"Widget Disk 2 (Tools)\"",
    "3=B:,\"Widget Disk 3\"",
    "[twodisks]",
    "#twofiles,\"Program files\"",
    "[twofiles]",
    "2:TOOL1.EXE",
    "1:MAIN.EXE",
    "2:TOOL2.EXE",
    "2:TOOL3.EXE",
    "[missing]",
    "1:MAIN.EXE,\"100% sure\"",
    "1:GONE.DLL",
    "1:LAST.EXE",
    "[single]",
    "1:BIG.DAT",
    "[damaged]",
    "1:BAD.DAT",
    "[plain]",
    "1:MAIN.EXE",
    "[pair]",
    "1:MAIN.EXE",
    "1:LAST.EXE",
    "[save]",
    "1:WIN.INI,Settings,save",
    "1:LAST.EXE",
    "[savegone]",
    "1:USER.INI,,SAVE",
    "[append]",
    "1:PART.TXT,,,0:TARGET.TXT",
    "1:LAST.EXE",
    "[appendempty]",
    "1:PART.TXT,,,",
    "[appendonly]",
    "1:PART.TXT,,,0:TARGET.TXT",
    "[drive]",
    "3:FILE.DAT",
    "1:LAST.EXE",
});

// The script step that answers a message box with the button of that id.
std::string Answer(int button) {
  // The button id is the index. Entries 1 to 7 follow the order IDOK, IDCANCEL, IDABORT, IDRETRY,
  // IDIGNORE, IDYES, IDNO, so Answer(IDNO) gives "answer no\n".
  const char* names[] = {"", "ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
  return std::string("answer ") + names[button] + "\n";
}

// Only the section and the bar total are set. Everything else keeps Job's defaults, so the
// destination is C:\APP, there are no faults and no read-me.
Job Section(const std::string& name, int total) {
  Job job;
  job.section = name;
  job.total = total;
  return job;
}

// The "bar N/T" lines of the trace after the bar got its total.
std::vector<std::string> BarSteps(const Outcome& run, int total) {
  std::vector<std::string> steps;
  // Keeps only lines whose denominator is total and drops the reset "bar 0/T". For total 4, "bar
  // 2/4" is kept, while "bar 0/4" and any line with another denominator are dropped.
  for (const auto& line : run.run.LinesStartingWith("bar "))
    if (line.size() > 4 && line.substr(line.find('/')) == "/" + std::to_string(total) && line != "bar 0/" + std::to_string(total))
      steps.push_back(line);
  return steps;
}

// gtest builds a new fixture for each test. Each test therefore starts from a fresh Distribution
// of kInf and a fresh C:\APP.
class ComponentCopy : public ::testing::Test {
 protected:
  // MAIN.EXE and LAST.EXE go on disk 1. The three tools go on disk 2, each holding its own name,
  // so a test can tell which file landed where.
  void SetUp() override {
    dist.pc.WriteFile("A:\\MAIN.EXE", "main");
    dist.pc.WriteFile("A:\\LAST.EXE", "last");
    for (const char* name : {"TOOL1.EXE", "TOOL2.EXE", "TOOL3.EXE"}) dist.pc.WriteFile(std::string("A:\\") + name, name, 2);
  }
  std::string Dest(const std::string& name) { return "C:\\APP\\" + name; }
  // Only checks that the file exists, not its content.
  bool Copied(const std::string& name) { return dist.pc.Exists(Dest(name)); }

  Distribution dist{kInf};
};

// ---------------------------------------------------------------------------
// Disks

TEST_F(ComponentCopy, InsertingDiskTwoCopiesEveryDiskTwoFileAfterOnePrompt) {
  Job job = Section("twodisks", 4);
  // Starting from an InfDir that still holds disk 1's ".\" lets the infdir check prove that the
  // prompt stripped it.
  job.infDir = "A:\\.\\";
  // The user swaps disk 2 into A: and presses OK once. That single prompt has to serve all three
  // disk 2 files.
  Outcome run = dist.Run(job, "wait dialog 13\ninsert A 2\nclick 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_EQ(run["copied"], "1");
  EXPECT_EQ(dist.pc.ReadFile(Dest("MAIN.EXE")), "main");
  for (const char* name : {"TOOL1.EXE", "TOOL2.EXE", "TOOL3.EXE"}) EXPECT_EQ(dist.pc.ReadFile(Dest(name)), name);
  // A 2 from dialog 13 is its OK result, the same as in prompts_test.
  EXPECT_EQ(run.Count("dialog 13 shown"), 1);
  EXPECT_TRUE(run.Has("dialog 13 ended 2"));
  // Disk 1's file first, then the prompt for the first file of disk 2.
  EXPECT_LT(run.Find("bar 1/4"), run.Find("dialog 13 shown"));
  // The prompt showed the directory searched last, without its ".\", and
  // OK stored what it showed.
  EXPECT_EQ(run["infdir"], "A:\\");
  // Each file moves the bar by exactly one step: four files give four steps.
  EXPECT_EQ(BarSteps(run, 4), (std::vector<std::string>{"bar 1/4", "bar 2/4", "bar 3/4", "bar 4/4"}));
  EXPECT_TRUE(run.Has("progress 4001 \"Setup is copying file(s)...\""));
  // The hint is built from shortname=Widget in [data]. AMissingShortNameLeavesAGapInTheHint shows
  // the same line without it.
  EXPECT_TRUE(run.Has("progress 4004 \"To exit Setup without installing Widget, press F3.\""));
  EXPECT_TRUE(run.Has("progress 4002 \"Program files\""));
  EXPECT_EQ(run["errormode"], "0") << "COPY_END gives the critical-error box back";
}

TEST_F(ComponentCopy, ADirectoryTypedAtTheDiskPromptServesTheRestOfTheDisk) {
  // No disk is inserted here. The tools can only be found through the directory typed at the
  // prompt.
  for (const char* name : {"TOOL1.EXE", "TOOL2.EXE", "TOOL3.EXE"}) dist.pc.WriteFile(std::string("A:\\TOOLS\\") + name, name);
  Outcome run = dist.Run(Section("twodisks", 4), "wait dialog 13\nset 11 \"A:\\TOOLS\"\nclick 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_EQ(run["copied"], "1");
  for (const char* name : {"TOOL1.EXE", "TOOL2.EXE", "TOOL3.EXE"}) EXPECT_EQ(dist.pc.ReadFile(Dest(name)), name);
  // One prompt for three files: the typed directory is reused for TOOL2 and TOOL3. InfDir keeps it
  // as typed, without a trailing backslash.
  EXPECT_EQ(run.Count("dialog 13 shown"), 1);
  EXPECT_EQ(run["infdir"], "A:\\TOOLS");
}

// Dialog 13 given up (Cancel or Esc) brings dialog 15 for the file; its three
// answers, and a Retry at a path that still does not exist.
TEST_F(ComponentCopy, TheMissingFilePromptRetriesIgnoresOrAborts) {
  // GONE.DLL exists only under A:\EXTRA, which [missing] never names. Only a Retry pointed there
  // can copy it.
  dist.pc.WriteFile("A:\\EXTRA\\GONE.DLL", "found");
  struct Case {
    const char* name;
    const char* script;
    const char* copied;
    bool gone;   // GONE.DLL copied
    bool last;   // LAST.EXE copied
    int prompts; // dialogs 13 shown
    const char* infDir;
  };
  // Ignore skips GONE.DLL and goes on to LAST.EXE. Abort, and Esc on dialog 15, fail the component
  // before LAST.EXE. A Retry sets InfDir to the directory part of the typed path, even when
  // nothing is there. "retry in vain" therefore brings dialog 13 a second time and leaves
  // "A:\NONE\".
  const Case cases[] = {
      {"ignore", "wait dialog 13\nclick 2\nwait dialog 15\nclick 6\n", "1", false, true, 1, "A:\\"},
      {"abort", "wait dialog 13\nkey Esc\nwait dialog 15\nclick 4\n", "0", false, false, 1, "A:\\"},
      {"esc aborts", "wait dialog 13\nclick 2\nwait dialog 15\nkey Esc\n", "0", false, false, 1, "A:\\"},
      {"retry elsewhere", "wait dialog 13\nclick 2\nwait dialog 15\nset 11 \"A:\\EXTRA\\GONE.DLL\"\nclick 5\n", "1", true, true,
       1, "A:\\EXTRA\\"},
      {"retry in vain", "wait dialog 13\nclick 2\nwait dialog 15\nset 11 \"A:\\NONE\\GONE.DLL\"\nclick 5\n"
                        "wait dialog 13\nclick 2\nwait dialog 15\nclick 6\n", "1", false, true, 2, "A:\\NONE\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same Distribution and PC carry over from case to case, so the destination is emptied
    // before each run.
    std::filesystem::remove_all(dist.pc.HostPath("C:\\APP"));
    std::filesystem::create_directories(dist.pc.HostPath("C:\\APP"));
    Outcome run = dist.Run(Section("missing", 3), c.script);
    ASSERT_EQ(run.exitCode, 0) << run.run.trace;
    EXPECT_EQ(run["copied"], c.copied);
    // MAIN.EXE comes first in [missing], so every case copies it before the trouble starts.
    EXPECT_TRUE(Copied("MAIN.EXE"));
    EXPECT_EQ(Copied("GONE.DLL"), c.gone);
    EXPECT_EQ(Copied("LAST.EXE"), c.last);
    EXPECT_EQ(run.Count("dialog 13 shown"), c.prompts);
    EXPECT_EQ(run["infdir"], c.infDir);
    // A file given up still moves the bar.
    if (std::string(c.copied) == "1") {
      // For ignore, the given-up GONE.DLL still counts as step 2, so LAST.EXE ends at 3/3. Aborted
      // runs have no 3/3 and are not checked.
      EXPECT_EQ(BarSteps(run, 3).back(), "bar 3/3");
    }
  }
}

// While copying, an empty drive fails the DOS call instead of bringing up the
// system's "not ready" box: the file goes the way of any missing file.
TEST_F(ComponentCopy, AnEmptyDriveWhileCopyingBringsTheDiskPromptNotTheSystemBox) {
  dist.pc.WriteFile("B:\\FILE.DAT", "file");
  Job job = Section("drive", 2);
  // The child empties B: just before CopyComponent, so FILE.DAT is on a disk that is no longer
  // there.
  job.emptyDrive = 'B';
  Outcome run = dist.Run(job, "wait dialog 13\nclick 2\nwait dialog 15\nclick 6\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  // There is no message line of any kind: neither a system box nor an error box, only dialogs 13
  // and 15.
  EXPECT_TRUE(run.run.LinesStartingWith("message ").empty()) << run.run.trace;
  EXPECT_EQ(run["copied"], "1");
  EXPECT_TRUE(Copied("LAST.EXE"));
}

// A destination that cannot be made ends the component whatever the answer;
// Retry still keeps the directory it showed.
TEST_F(ComponentCopy, ADestinationThatCannotBeMadeFailsTheComponent) {
  Job job = Section("plain", 1);
  // C:\APP\NO does not exist, so the destination cannot be made.
  job.destination = "C:\\APP\\NO\\SUB";
  // The script presses Retry on dialog 15. The component still fails, and InfDir keeps the
  // directory part of the path the dialog showed.
  Outcome run = dist.Run(job, "wait dialog 15\nclick 5\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_EQ(run["copied"], "0");
  EXPECT_EQ(run["infdir"], "C:\\APP\\NO\\");
  EXPECT_FALSE(Copied("MAIN.EXE"));
}

// ---------------------------------------------------------------------------
// Error reports

TEST_F(ComponentCopy, ErrorsAreReportedWithTheirTextAndTheFreeSpace) {
  // An SZDD header, then a reference whose second byte never comes.
  const std::string damaged = std::string("SZDD\x88\xF0\x27\x33" "A_\x10\x00\x00\x00", 14) + std::string("\x00\x01", 2);
  // 50,000 bytes against the 40,000 that the quota leaves free on C:.
  dist.pc.WriteFile("A:\\BIG.DAT", std::string(50000, 'x'));
  dist.pc.WriteFile("A:\\BAD.DAT", damaged);
  struct Case {
    const char* name;
    const char* section;
    std::vector<std::string> options;
    std::vector<Fault> faults;
    const char* text;
    int answer;
    const char* copied;
  };
  // A box shows the error text, an "Out of disk space" line that depends only on the free space,
  // and the source path including InfDir's ".\". OK lets the component succeed, while Cancel fails
  // it. An error number without a text of its own is shown as "DOS Error #" followed by the
  // number.
  const Case cases[] = {
      {"disk full", "single", {"--quota", "C=40000"}, {}, "Write error\nOut of disk space\nA:\\.\\BIG.DAT", IDOK, "1"},
      // A damaged file fails with 29 too; the free space alone decides the line.
      {"damaged, 40,000 free", "damaged", {"--quota", "C=40000"}, {}, "Write error\nOut of disk space\nA:\\.\\BAD.DAT",
       IDOK, "1"},
      {"damaged, 60,000 free", "damaged", {"--quota", "C=60000"}, {}, "Write error\nA:\\.\\BAD.DAT", IDCANCEL, "0"},
      {"read-only destination", "plain", {"--readonly", "C"}, {}, "Access denied\nA:\\.\\MAIN.EXE", IDOK, "1"},
      {"no text of its own", "plain", {}, {Fault{FileOp::Create, 1, 19}}, "DOS Error #19\nA:\\.\\MAIN.EXE", IDCANCEL, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Job job = Section(c.section, 1);
    job.faults = c.faults;
    // The first ten characters of the text are enough to pick out the box before the scripted
    // answer.
    std::string script = "wait message \"" + std::string(c.text).substr(0, 10) + "\"\n" + Answer(c.answer);
    Outcome run = dist.Run(job, script, c.options);
    ASSERT_EQ(run.exitCode, 0) << run.run.trace;
    // No title of its own: the box shows "Error".
    EXPECT_TRUE(run.Has(MessageLine("Error", c.text, 0x1131, c.answer))) << run.run.trace;
    EXPECT_EQ(run["copied"], c.copied);
  }
}

// The missing section gets the program's own box with kCaption. The child still exits with 0 after
// CopyComponent returns FALSE, so ending Setup is left to the caller despite the text.
TEST_F(ComponentCopy, AMissingSectionIsReportedAndFailsTheComponent) {
  Outcome run = dist.Run(Section("nosuch", 1), "wait message \"nosuch\"\n" + Answer(IDOK));
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_TRUE(run.Has(MessageLine(kCaption,
                                  "Error: Cannot copy the [nosuch] section of setup.inf.  Setup.inf file or setup "
                                  "disks may be damaged.  Terminating Setup.",
                                  0x1030, IDOK)));
  EXPECT_EQ(run["copied"], "0");
}

// ---------------------------------------------------------------------------
// Progress and the exit request

TEST_F(ComponentCopy, TheDescriptionIsShownAsWrittenAndTheBarCountsFiles) {
  Outcome run = dist.Run(Section("missing", 3), "wait dialog 13\nclick 2\nwait dialog 15\nclick 6\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  // The '%' in the description reaches the progress line unchanged.
  EXPECT_TRUE(run.Has("progress 4002 \"100% sure\""));
  // GONE.DLL, which is ignored, still takes step 2 of 3.
  EXPECT_EQ(BarSteps(run, 3), (std::vector<std::string>{"bar 1/3", "bar 2/3", "bar 3/3"}));
}

TEST_F(ComponentCopy, F3BetweenFilesAsksWhetherToLeave) {
  const std::string question = "Installation is not complete.  Are you sure you want to exit Setup?";
  {
    // F3 comes after the first file. No resumes the copy, so the question falls between bar 1/2
    // and bar 2/2, and LAST.EXE is still copied.
    Outcome run = dist.Run(Section("pair", 2), "wait bar 1\nkey F3\nwait message \"not complete\"\n" + Answer(IDNO));
    ASSERT_EQ(run.exitCode, 0) << run.run.trace;
    const size_t asked = run.Find(MessageLine(kCaption, question, 0x1034, IDNO));
    ASSERT_NE(asked, setup_test::RunResult::npos) << run.run.trace;
    EXPECT_LT(run.Find("bar 1/2"), asked);
    EXPECT_LT(asked, run.Find("bar 2/2"));
    EXPECT_EQ(run["copied"], "1");
  }
  {
    // Removes the LAST.EXE left by the first run, so its absence after Yes proves that the run
    // stopped before it.
    std::filesystem::remove(dist.pc.HostPath(Dest("LAST.EXE")));
    Outcome run = dist.Run(Section("pair", 2), "wait bar 1\nkey F3\nwait message \"not complete\"\n" + Answer(IDYES));
    // Yes ends the whole child with 255, not just the component.
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_TRUE(run.Has(MessageLine(kCaption, question, 0x1034, IDYES)));
    EXPECT_FALSE(Copied("LAST.EXE"));
  }
}

// ---------------------------------------------------------------------------
// Saved copies

TEST_F(ComponentCopy, SaveOffersTheCopyOnlyWhenTheFileIsThere) {
  dist.pc.WriteFile("A:\\WIN.INI", "new");
  {
    // With no C:\APP\WIN.INI yet, nothing needs saving, so dialog 21 never shows and the file is
    // copied directly.
    Outcome run = dist.Run(Section("save", 2), "");
    ASSERT_EQ(run.exitCode, 0) << run.run.trace;
    EXPECT_FALSE(run.Has("dialog 21 shown"));
    EXPECT_EQ(dist.pc.ReadFile(Dest("WIN.INI")), "new");
  }
  dist.pc.WriteFile(Dest("WIN.INI"), "old");
  dist.pc.WriteFile(Dest("WIN.OLD"), "older");  // replaced by the saved copy
  // Save (button 1) renames the old WIN.INI to the proposed WIN.OLD and replaces the earlier
  // WIN.OLD before the new file is copied.
  Outcome run = dist.Run(Section("save", 2), "wait dialog 21\nclick 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_TRUE(run.Has("dialog 21 ended 1"));
  EXPECT_EQ(dist.pc.ReadFile(Dest("WIN.OLD")), "old");
  EXPECT_EQ(dist.pc.ReadFile(Dest("WIN.INI")), "new");
  EXPECT_TRUE(Copied("LAST.EXE"));
}

TEST_F(ComponentCopy, AFailedRenameKeepsTheDialogOpen) {
  dist.pc.WriteFile("A:\\WIN.INI", "new");
  dist.pc.WriteFile(Dest("WIN.INI"), "old");
  // Z: cannot take the rename. After the error box, the same dialog 21 comes back, not a new one,
  // and button 2 leaves without saving.
  Outcome run = dist.Run(Section("save", 2),
                         "wait dialog 21\nset 11 \"Z:\\WIN.OLD\"\nclick 1\nwait message \"cannot be renamed\"\n" +
                             Answer(IDOK) + "wait dialog 21\nclick 2\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_TRUE(run.Has(MessageLine(kCaption, "Error: The file C:\\APP\\WIN.INI cannot be renamed to Z:\\WIN.OLD.", 0x2030, IDOK)));
  EXPECT_EQ(run.Count("dialog 21 shown"), 1);
  // Ending with 0 means no copy was kept. WIN.INI is still overwritten, and the component
  // succeeds.
  EXPECT_TRUE(run.Has("dialog 21 ended 0"));
  EXPECT_EQ(dist.pc.ReadFile(Dest("WIN.INI")), "new");
  EXPECT_EQ(run["copied"], "1");
}

// Saving a file under its own name would delete it before the rename fails;
// here the copy then fails too, and the user's file must still be there.
TEST_F(ComponentCopy, SavingAFileUnderItsOwnNameLeavesItAlone) {
  dist.pc.WriteFile(Dest("USER.INI"), "mine");
  // The rename to the file's own name fails and the save is skipped. USER.INI is then not on the
  // distribution, so the copy goes through dialogs 13 and 15 and is ignored.
  Outcome run = dist.Run(Section("savegone", 1),
                         "wait dialog 21\nset 11 \"C:\\APP\\USER.INI\"\nclick 1\nwait message \"cannot be renamed\"\n" +
                             Answer(IDOK) + "wait dialog 21\nclick 2\nwait dialog 13\nclick 2\nwait dialog 15\nclick 6\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_EQ(dist.pc.ReadFile(Dest("USER.INI")), "mine");
}

// ---------------------------------------------------------------------------
// Appends

TEST_F(ComponentCopy, AnAppendedFileIsAddedToItsTargetAndRemoved) {
  dist.pc.WriteFile("A:\\PART.TXT", "part\r\n");
  dist.pc.WriteFile(Dest("TARGET.TXT"), "head\r\n");
  // PART.TXT is copied to C:\APP, appended to C:\APP\TARGET.TXT, then deleted, and the copy goes
  // on with LAST.EXE.
  Outcome run = dist.Run(Section("append", 2), "");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_EQ(run["copied"], "1");
  EXPECT_EQ(dist.pc.ReadFile(Dest("TARGET.TXT")), "head\r\npart\r\n");
  EXPECT_FALSE(Copied("PART.TXT"));
  EXPECT_TRUE(Copied("LAST.EXE"));
}

TEST_F(ComponentCopy, AnAppendToAMissingTargetFailsTheComponent) {
  dist.pc.WriteFile("A:\\PART.TXT", "part\r\n");
  // TARGET.TXT was never written, so the append fails after the copy. The component stops before
  // LAST.EXE.
  Outcome run = dist.Run(Section("append", 2), "wait message \"cannot be appended\"\n" + Answer(IDOK));
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_TRUE(run.Has(MessageLine(kCaption, "Error: The file C:\\APP\\PART.TXT cannot be appended to 0:TARGET.TXT.", 0x2030, IDOK)));
  EXPECT_EQ(run["copied"], "0");
  EXPECT_TRUE(Copied("PART.TXT")) << "the copy stays when the append fails";
  EXPECT_FALSE(Copied("TARGET.TXT"));
  EXPECT_FALSE(Copied("LAST.EXE"));
}

TEST_F(ComponentCopy, AnEmptyAppendTargetAppendsNothingAndRemovesTheCopy) {
  dist.pc.WriteFile("A:\\PART.TXT", "part\r\n");
  // With an empty fourth field the line still counts as an append: nothing is appended, but the
  // copied PART.TXT is removed.
  Outcome run = dist.Run(Section("appendempty", 1), "");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_EQ(run["copied"], "1");
  EXPECT_FALSE(Copied("PART.TXT"));
}

// An append sends COPY_BEGIN without COPY_END: the critical-error box stays
// off after it until the next copy ends.
TEST_F(ComponentCopy, AfterAnAppendTheCriticalErrorBoxStaysOff) {
  dist.pc.WriteFile("A:\\PART.TXT", "part\r\n");
  dist.pc.WriteFile(Dest("TARGET.TXT"), "");
  // [appendonly] ends on the append, so the error mode is left at 1.
  EXPECT_EQ(dist.Run(Section("appendonly", 1), "")["errormode"], "1");
  // Resets TARGET.TXT so that the second run starts from the same empty target. Its LAST.EXE copy
  // then ends with the mode back at 0.
  dist.pc.WriteFile(Dest("TARGET.TXT"), "");
  EXPECT_EQ(dist.Run(Section("append", 2), "")["errormode"], "0");
}

// Without a destination nothing of the component is copied; its saved-copy
// and append lines must not work on files of the current directory either.
TEST_F(ComponentCopy, WithoutADestinationNothingIsTouched) {
  dist.pc.WriteFile("A:\\PART.TXT", "part\r\n");
  dist.pc.WriteFile(Dest("PART.TXT"), "not ours");
  dist.pc.WriteFile(Dest("TARGET.TXT"), "head");
  dist.pc.WriteFile(Dest("WIN.INI"), "old");
  for (const char* section : {"append", "save"}) {
    Job job = Section(section, 2);
    // The destination is empty. CopyComponent still reports success, yet the checks below show
    // that no file in C:\APP changed and none was added.
    job.destination = "";
    Outcome run = dist.Run(job, "");
    ASSERT_EQ(run.exitCode, 0) << run.run.trace;
    EXPECT_EQ(run["copied"], "1");
    EXPECT_FALSE(run.Has("dialog 21 shown"));
  }
  EXPECT_EQ(dist.pc.ReadFile(Dest("PART.TXT")), "not ours");
  EXPECT_EQ(dist.pc.ReadFile(Dest("TARGET.TXT")), "head");
  EXPECT_EQ(dist.pc.ReadFile(Dest("WIN.INI")), "old");
  EXPECT_FALSE(Copied("LAST.EXE"));
}

TEST(ComponentCopyTexts, AMissingShortNameLeavesAGapInTheHint) {
  // No [dialog] or [data] section, and disk 1 has no label: only the disk line and the section
  // that is copied.
  Distribution dist(setup_test::Inf({"[disks]", "1=.", "[plain]", "1:MAIN.EXE"}));
  dist.pc.WriteFile("A:\\MAIN.EXE", "main");
  Outcome run = dist.Run(Section("plain", 1), "");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;
  EXPECT_TRUE(run.Has("progress 4004 \"To exit Setup without installing , press F3.\""));
  EXPECT_EQ(run["copied"], "1");
}

}  // namespace
