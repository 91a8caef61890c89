// Whole installations that end with Program Manager groups, with Program
// Manager running, stopped, missing, or hanging.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/grp_reader.h"
#include "support/setup_run.h"

namespace {

using setup_test::Inf;
using setup_test::RunOptions;
using setup_test::RunResult;
using setup_test::SimulatedPc;
using setup_test::TraceQuote;

// Builds the trace line for one DDE command and Program Manager's answer, so
// DdeLine("[creategroup(Mirastel)]", true) ends in " -> yes".
std::string DdeLine(const std::string& command, bool yes) {
  return "dde " + TraceQuote(command) + (yes ? " -> yes" : " -> no");
}

// The exact command order expected on a first install: deletegroup answers no because no Mirastel
// group exists yet. The second additem passes README.TXT as an argument to MIRA.EXE and takes icon
// 1 from MIRA.EXE, as the "Read Me" line of the INF asks.
const std::vector<std::string> kCommands = {
    DdeLine("[deletegroup(Mirastel)]", false),
    DdeLine("[creategroup(Mirastel)]", true),
    DdeLine("[showgroup(SW_SHOWNORMAL)]", false),
    DdeLine("[additem(C:\\MIRA\\MIRA.EXE,\"Mirastel\",,0)]", true),
    DdeLine("[additem(C:\\MIRA\\MIRA.EXE C:\\MIRA\\DOCS\\README.TXT,\"Read Me\",C:\\MIRA\\MIRA.EXE,1)]", true),
};

// A one-disk product of two components whose group has an item of each.
void MakeDistribution(SimulatedPc& pc) {
  // "0:" destinations resolve under defdir, so app files land in C:\MIRA and docs in C:\MIRA\DOCS.
  // Those are the paths that kCommands expects.
  pc.WriteFile("A:\\SETUP.INF", Inf({
                                    "[dialog]",
                                    "caption=\"Mirastel Setup\"",
                                    "complete=\"Mirastel is installed.\"",
                                    "[data]",
                                    "defdir=C:\\MIRA",
                                    "executable=app,MIRA.EXE",
                                    "modifyautoexec=no",
                                    "[disks]",
                                    "1=.,\"Mirastel Disk 1\"",
                                    "[sections]",
                                    "app,\"Program\"",
                                    "docs,\"Documents\"",
                                    "[destinations]",
                                    "app,0:,\"the program\"",
                                    "docs,0:\\DOCS,\"the documents\"",
                                    "[needed.space]",
                                    "app=1024",
                                    "[app]",
                                    "1:MIRA.EXE,\"Program\"",
                                    "[docs]",
                                    "1:README.TXT,\"Read me\"",
                                    "[progman.groups]",
                                    "Mirastel",
                                    "[Mirastel]",
                                    "Mirastel,app,MIRA.EXE",
                                    "\"Read Me\",docs,README.TXT,MIRA.EXE,1",
                                }));
  // Disk 1 is the root of A: ("1=."), so the files named in [app] and [docs] are written there.
  pc.WriteFile("A:\\MIRA.EXE", "MZ program");
  pc.WriteFile("A:\\README.TXT", "Read me.\r\n");
  pc.Disk('C');
}

// setenv changes the whole test process, so the switch is unset after the run to keep it from
// leaking into later tests.
RunResult Install(SimulatedPc& pc, std::vector<std::string> args, const char* progmanSwitch = nullptr) {
  RunOptions options;
  options.unattended = true;
  options.args = std::move(args);
  if (progmanSwitch) setenv("MIRASTEL_PROGMAN", progmanSwitch, 1);
  RunResult result = setup_test::RunSetup(pc, options);
  unsetenv("MIRASTEL_PROGMAN");
  return result;
}

// Appends stderr to the trace so a failed assertion shows both.
std::string Explain(const RunResult& r) { return r.trace + r.stderrText; }

TEST(ProgmanInstall, RunningProgramManagerGetsTheGroup) {
  SimulatedPc pc;
  MakeDistribution(pc);
  RunResult r = Install(pc, {});
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  // Checks the order and the answers of all five commands, not just their presence.
  std::vector<std::string> commands = r.LinesStartingWith("dde ");
  EXPECT_EQ(commands, kCommands) << Explain(r);
  // Program Manager is already running here, so setup must not start it.
  EXPECT_TRUE(r.LinesStartingWith("exec \"PROGMAN\"").empty());
  // The group must be complete before setup reports its exit.
  EXPECT_LT(r.Find(kCommands.back()), r.Find("exit 0"));

  const std::string ini = pc.ReadFile("C:\\WINDOWS\\PROGMAN.INI");
  // The group file is registered as Group1 with DOS line endings.
  EXPECT_NE(ini.find("[Groups]\r\nGroup1=C:\\WINDOWS\\MIRASTEL.GRP\r\n"), std::string::npos) << ini;
  const progman_test::GrpFile grp = progman_test::ReadGrp(pc.ReadFile("C:\\WINDOWS\\MIRASTEL.GRP"));
  ASSERT_EQ(grp.error, "");
  EXPECT_EQ(grp.checksumSum, 0u);
  ASSERT_EQ(grp.items.size(), 2u);
  // The document item's command is the executable and the document's full path joined by one
  // space.
  EXPECT_EQ(grp.items[1].command, "C:\\MIRA\\MIRA.EXE C:\\MIRA\\DOCS\\README.TXT");

  // Installing again replaces the group rather than adding a second one.
  RunResult again = Install(pc, {});
  ASSERT_EQ(again.exitCode, 0) << Explain(again);
  // The group now exists, so deletegroup succeeds on the second run. The INI and the item count
  // staying the same show the group was replaced.
  EXPECT_EQ(again.LinesStartingWith("dde ")[0], DdeLine("[deletegroup(Mirastel)]", true));
  EXPECT_EQ(pc.ReadFile("C:\\WINDOWS\\PROGMAN.INI"), ini);
  EXPECT_EQ(progman_test::ReadGrp(pc.ReadFile("C:\\WINDOWS\\MIRASTEL.GRP")).items.size(), 2u);
}

TEST(ProgmanInstall, StoppedProgramManagerIsStartedFirst) {
  SimulatedPc pc;
  MakeDistribution(pc);
  RunResult r = Install(pc, {"--progman", "stopped"});
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  std::vector<std::string> execs = r.LinesStartingWith("exec \"PROGMAN\" -> ");
  ASSERT_EQ(execs.size(), 1u) << Explain(r);
  // Parses the number after the last space. WinExec results of 32 or more mean success, and the
  // start must come before the first DDE command.
  EXPECT_GE(std::stoi(execs[0].substr(execs[0].rfind(' ') + 1)), 32);
  EXPECT_LT(r.Find(execs[0]), r.Find(kCommands[0]));
  EXPECT_EQ(r.LinesStartingWith("dde "), kCommands);
}

TEST(ProgmanInstall, MissingProgramManagerLeavesTheInstallationWhole) {
  SimulatedPc pc;
  MakeDistribution(pc);
  RunResult r = Install(pc, {"--progman", "missing"});
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  // One start attempt that fails with 2 (file not found). No DDE is tried, the files are still
  // installed, and no INI is written.
  EXPECT_EQ(r.LinesStartingWith("exec "), std::vector<std::string>{"exec \"PROGMAN\" -> 2"});
  EXPECT_TRUE(r.LinesStartingWith("dde ").empty());
  EXPECT_TRUE(pc.Exists("C:\\MIRA\\DOCS\\README.TXT"));
  EXPECT_FALSE(pc.Exists("C:\\WINDOWS\\PROGMAN.INI"));
}

TEST(ProgmanInstall, ProgramManagerThatNeverAnswersDoesNotHoldSetup) {
  SimulatedPc pc;
  MakeDistribution(pc);
  // A "mute" Program Manager never answers. With a 2-second DDE timeout setup still exits 0, sends
  // no commands and writes no group file.
  RunResult r = Install(pc, {"--dde-timeout", "2"}, "mute");
  ASSERT_EQ(r.exitCode, 0) << Explain(r);
  EXPECT_TRUE(r.LinesStartingWith("dde ").empty());
  EXPECT_NE(r.Find("exit 0"), RunResult::npos);
  EXPECT_FALSE(pc.Exists("C:\\WINDOWS\\MIRASTEL.GRP"));
}

}  // namespace
