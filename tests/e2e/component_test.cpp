// Whole installations with build/setup over a two-disk distribution: the disk
// prompt, the progress bar, the exit request between files, and the read-me
// shown in Notepad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/setup_run.h"

namespace {

using setup_test::MessageLine;
using setup_test::RunOptions;
using setup_test::RunResult;
using setup_test::SimulatedPc;

// The question the engine asks before opening the read-me, built from the INF's defdir and readme
// values; the test checks it word for word.
const std::string kReadmeQuestion =
    "The file C:\\WIDGET\\README.TXT contains important information about this release.  Would you like to view the "
    "file now?";

// README.TXT and TOOL.EXE lie on disk 2; the component lists a disk-2 file
// before the last disk-1 file, and the engine copies disk by disk.
void MakeDistribution(SimulatedPc& pc) {
  // Four files in all, so the progress bar counts to 4: MAIN.EXE from [app], then [tools] through
  // the #tools line, where two disk-2 files come before HELP.HLP on disk 1.
  pc.WriteFile("A:\\SETUP.INF", setup_test::Inf({
                                    "[dialog]",
                                    "caption=\"Widget Setup\"",
                                    "complete=\"Widget is installed.\"",
                                    "[data]",
                                    "defdir=C:\\WIDGET",
                                    "shortname=Widget",
                                    "readme=README.TXT",
                                    "[disks]",
                                    "1=.,\"Widget Disk 1\"",
                                    "2=.,\"Widget Disk 2\"",
                                    "[sections]",
                                    "app,\"Widget program\"",
                                    "[destinations]",
                                    "app,0:",
                                    "[app]",
                                    "1:MAIN.EXE,Program",
                                    "#tools,Tools",
                                    "[tools]",
                                    "2:TOOL.EXE",
                                    "2:README.TXT",
                                    "1:HELP.HLP",
                                }));
  // Called only for its effect on the simulated PC; the returned path is not used.
  pc.Disk('C');
  pc.WriteFile("A:\\MAIN.EXE", "main");
  pc.WriteFile("A:\\HELP.HLP", "help");
  // The last argument places the file on disk 2 of A:; without it the file lands on disk 1.
  pc.WriteFile("A:\\TOOL.EXE", "tool", 2);
  pc.WriteFile("A:\\README.TXT", "Widget 1.0\r\n\r\nRead this first.\r\n", 2);
}

// Keeps the bar lines that count over four files, skipping the starting "bar 0/4"; the size check
// drops a bare "bar /4".
std::vector<std::string> Bars(const RunResult& run) {
  std::vector<std::string> bars;
  for (const auto& line : run.LinesStartingWith("bar ")) {
    if (line.size() > 6 && line.substr(line.size() - 2) == "/4" && line != "bar 0/4") bars.push_back(line);
  }
  return bars;
}

// Dialog 12 is confirmed, disk 2 goes in at the dialog 13 prompt, the read-me question gets Yes,
// and a screenshot is taken while the closing message is up.
TEST(ComponentInstall, AsksForDiskTwoOnceAndShowsTheReadmeInNotepad) {
  SimulatedPc pc;
  MakeDistribution(pc);
  setup_test::TempDir shots("component-e2e");
  const std::string shot = (shots.path() / "notepad.png").string();
  RunOptions options;
  options.args = {"--progman", "missing"};
  options.script =
      "wait dialog 12\nclick 1\n"
      "wait dialog 13\ninsert A 2\nclick 1\n"
      "wait message \"important\"\nanswer yes\n"
      "wait message \"installed\"\nscreenshot \"" + shot + "\"\nanswer ok\n";
  RunResult run = setup_test::RunSetup(pc, options);
  ASSERT_EQ(run.exitCode, 0) << run.trace << run.stderrText;

  for (const char* name : {"MAIN.EXE", "HELP.HLP", "TOOL.EXE", "README.TXT"})
    EXPECT_TRUE(pc.Exists(std::string("C:\\WIDGET\\") + name)) << name;
  // The prompt comes once, though disk-1 HELP.HLP is listed between disk-2 files, because each
  // disk's files are copied together.
  EXPECT_EQ(run.LinesStartingWith("dialog 13 shown").size(), 1u);
  // Disk 1's files of the section first, then the prompt, then disk 2's.
  EXPECT_EQ(Bars(run), (std::vector<std::string>{"bar 1/4", "bar 2/4", "bar 3/4", "bar 4/4"}));
  // Bars 1 and 2 are MAIN.EXE and HELP.HLP from disk 1, so the prompt must come after bar 2; the
  // disk swap then comes before TOOL.EXE at bar 3.
  EXPECT_LT(run.Find("bar 2/4"), run.Find("dialog 13 shown"));
  EXPECT_LT(run.Find("disk A 2"), run.Find("bar 3/4"));
  EXPECT_TRUE(run.HasLine("progress 4002 \"Tools\""));
  // The final 6 is the Yes the script gave.
  EXPECT_TRUE(run.HasLine(MessageLine("Widget Setup", kReadmeQuestion, 0x1044, 6)));
  const auto execs = run.LinesStartingWith("exec \"NOTEPAD C:\\\\WIDGET\\\\README.TXT\" -> ");
  ASSERT_EQ(execs.size(), 1u) << run.trace;
  // The number after the last space is the exec call's result; a value above 31 is how WinExec
  // reports that Notepad started.
  EXPECT_GT(std::stoi(execs[0].substr(execs[0].rfind(' ') + 1)), 31);
  EXPECT_TRUE(setup_test::fs::exists(shot));
}

// Unattended: the next disk goes in at the disk prompt and every question
// gets its default answer, the read-me's Yes included.
TEST(ComponentInstall, UnattendedRunsThroughBothDisks) {
  SimulatedPc pc;
  MakeDistribution(pc);
  RunOptions options;
  options.args = {"--progman", "missing"};
  options.unattended = true;
  RunResult run = setup_test::RunSetup(pc, options);
  ASSERT_EQ(run.exitCode, 0) << run.trace << run.stderrText;
  EXPECT_TRUE(run.HasLine("disk A 2"));
  EXPECT_EQ(pc.ReadFile("C:\\WIDGET\\TOOL.EXE"), "tool");
  EXPECT_EQ(run.LinesStartingWith("exec \"NOTEPAD C:\\\\WIDGET\\\\README.TXT\"").size(), 1u);
}

TEST(ComponentInstall, F3BetweenFilesEndsSetupWhenConfirmed) {
  SimulatedPc pc;
  MakeDistribution(pc);
  RunOptions options;
  options.args = {"--progman", "missing"};
  // F3 comes once bar 1 is reached, so MAIN.EXE is in place and HELP.HLP has not yet been copied;
  // Yes confirms the exit.
  options.script = "wait dialog 12\nclick 1\nwait bar 1\nkey F3\nwait message \"not complete\"\nanswer yes\n";
  RunResult run = setup_test::RunSetup(pc, options);
  // A confirmed exit ends with 255, and the disk-2 prompt is never reached.
  EXPECT_EQ(run.exitCode, 255) << run.trace << run.stderrText;
  EXPECT_TRUE(pc.Exists("C:\\WIDGET\\MAIN.EXE"));
  EXPECT_FALSE(pc.Exists("C:\\WIDGET\\HELP.HLP"));
  EXPECT_FALSE(run.HasLine("dialog 13 shown"));
}

}  // namespace
