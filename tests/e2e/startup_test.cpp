// Start-up and leaving Setup, run as a user runs build/setup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/setup_run.h"

namespace {

using setup_test::Inf;
using setup_test::MessageLine;
using setup_test::RunOptions;
using setup_test::RunResult;
using setup_test::RunSetup;
using setup_test::SimulatedPc;

constexpr unsigned kStartupFlags = 0x1030;  // system-modal, exclamation, OK
constexpr unsigned kConfirmFlags = 0x1034;  // the same with Yes and No
constexpr int kOk = 1, kYes = 6, kNo = 7;

const std::string kConfirmText = "Installation is not complete.  Are you sure you want to exit Setup?";

std::string DemoInf(const std::string& extraData = "") {
  return Inf({"[dialog]", "caption=\"Demo Setup\"", "line0=Welcome", "[data]", "defdir=C:\\DEMO", extraData});
}

RunOptions Program(const std::string& program, const std::string& script) {
  RunOptions options;
  options.args = {"--program", program};
  options.script = script;
  return options;
}

// The INF is the program's own name with ".INF", in the program's directory.
TEST(Startup, ReadsTheInfNamedAfterTheProgram) {
  struct Case {
    const char* program;
    const char* inf;
  };
  const Case cases[] = {
      {"B:\\DISK1\\SETUP.EXE", "B:\\DISK1\\SETUP.INF"},
      {"B:\\DISK1\\INSTALL.EXE", "B:\\DISK1\\INSTALL.INF"},
      {"A:\\SETUP", "A:\\SETUP.INF"},  // no extension: ".INF" is appended
  };
  for (const auto& c : cases) {
    SimulatedPc pc;
    pc.Disk('C');
    pc.WriteFile(c.inf, DemoInf());
    RunResult r = RunSetup(pc, Program(c.program, "wait dialog 12\nkey Esc\nanswer yes\n"));
    EXPECT_EQ(r.exitCode, 255) << c.program << "\n" << r.trace << r.stderrText;
    EXPECT_TRUE(r.HasLine("dialog 12 shown")) << c.program << "\n" << r.trace;
  }
}

TEST(Startup, MissingInfIsNamedInFullAndEndsWithZero) {
  SimulatedPc pc;
  pc.Disk('C');
  pc.WriteFile("B:\\DISK1\\INSTALL.INF", DemoInf());  // not the one SETUP.EXE reads
  RunResult r = RunSetup(pc, Program("B:\\DISK1\\SETUP.EXE", "answer ok\n"));
  EXPECT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
  const std::string text =
      "Error: Cannot find information file B:\\DISK1\\SETUP.INF.  Please make sure this file exists and run Setup again.";
  EXPECT_TRUE(r.HasLine(MessageLine("", text, kStartupFlags, kOk))) << r.trace;
  EXPECT_TRUE(r.LinesStartingWith("dialog ").empty()) << r.trace;
}

// SourceDir holds 65 characters: a deeper directory is refused rather than
// cut to a directory that is not the one the INF lies in.
TEST(Startup, InfDirectoryLongerThanSixtyFiveCharactersIsRefused) {
  SimulatedPc pc;
  pc.Disk('C');
  const std::string dir = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\";  // 66 characters
  ASSERT_EQ(dir.size(), 66u);
  pc.WriteFile(dir + "SETUP.INF", DemoInf());
  RunResult r = RunSetup(pc, Program(dir + "SETUP.EXE", "answer ok\n"));
  EXPECT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
  const std::string text = "Error: Cannot find information file " + dir +
                           "SETUP.INF.  Please make sure this file exists and run Setup again.";
  EXPECT_TRUE(r.HasLine(MessageLine("", text, kStartupFlags, kOk))) << r.trace;
  EXPECT_TRUE(r.LinesStartingWith("dialog ").empty()) << r.trace;

  // One character less is still accepted.
  SimulatedPc fits;
  fits.Disk('C');
  const std::string shorter = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG\\";
  fits.WriteFile(shorter + "SETUP.INF", DemoInf());
  RunResult ok = RunSetup(fits, Program(shorter + "SETUP.EXE", "wait dialog 12\nkey Esc\nanswer yes\n"));
  EXPECT_EQ(ok.exitCode, 255) << ok.trace << ok.stderrText;
  EXPECT_TRUE(ok.HasLine("dialog 12 shown")) << ok.trace;
}

TEST(Startup, RealModeIsRefusedWith255) {
  SimulatedPc pc;
  pc.Disk('C');
  pc.WriteFile("A:\\SETUP.INF", DemoInf());
  RunOptions options = Program("A:\\SETUP.EXE", "answer ok\n");
  options.args.push_back("--real-mode");
  RunResult r = RunSetup(pc, options);
  EXPECT_EQ(r.exitCode, 255) << r.trace << r.stderrText;
  const std::string text =
      "Error: Cannot run Setup because Windows is in real mode. Please restart Windows in standard or 386 enhanced mode.";
  EXPECT_TRUE(r.HasLine(MessageLine("", text, kStartupFlags, kOk))) << r.trace;
  EXPECT_TRUE(r.LinesStartingWith("dialog ").empty()) << r.trace;
}

TEST(Startup, SecondInstanceIsRefusedBeforeReadingTheInf) {
  SimulatedPc pc;
  pc.Disk('C');
  pc.WriteFile("A:\\SETUP.INF", DemoInf());
  // The first run stops in its screenshot step, writing into a pipe that
  // nobody reads: it stays up, holding its instance, until it is killed.
  setup_test::TempDir files("setup-instance");
  std::string pipe = (files.path() / "hold.png").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  setup_test::SetupProcess first(pc, Program("A:\\SETUP.EXE", "wait dialog 12\nscreenshot " + pipe + "\n"));
  ASSERT_TRUE(first.WaitForTraceLine("dialog 12 shown"));

  RunResult second = RunSetup(pc, Program("A:\\SETUP.EXE", "answer ok\n"));
  ASSERT_TRUE(first.Running()) << "the first run ended before the second one was done";
  EXPECT_EQ(second.exitCode, 255) << second.trace << second.stderrText;
  const std::string text = "Error: Only one instance of Setup may be run at the same time.";
  // The caption is still empty: the INF has not been read.
  EXPECT_TRUE(second.HasLine(MessageLine("", text, kStartupFlags, kOk))) << second.trace;
  EXPECT_TRUE(second.LinesStartingWith("dialog ").empty()) << second.trace;
  first.Kill();

  // Once the first has gone, the next start is a first instance again.
  RunResult again = RunSetup(pc, Program("A:\\SETUP.EXE", "wait dialog 12\nkey Esc\nanswer yes\n"));
  EXPECT_EQ(again.exitCode, 255) << again.trace << again.stderrText;
  EXPECT_TRUE(again.HasLine("dialog 12 shown")) << again.trace;
}

// An INF that is there but cannot be loaded (its image would pass 60000
// bytes) is refused as a missing one is: run on as an empty INF, Setup would
// install nothing under the key names of its templates and end as if it had.
TEST(Startup, InfThatCannotBeLoadedIsRefused) {
  SimulatedPc pc;
  pc.Disk('C');
  std::string inf = DemoInf("listbox=yes");
  for (int i = 0; inf.size() < 65000; ++i) inf += "key" + std::to_string(i) + "=value" + std::to_string(i) + "\r\n";
  pc.WriteFile("A:\\SETUP.INF", inf);
  RunResult r = RunSetup(pc, Program("A:\\SETUP.EXE", "answer ok\n"));
  EXPECT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
  const std::string text =
      "Error: Cannot find information file A:\\SETUP.INF.  Please make sure this file exists and run Setup again.";
  EXPECT_TRUE(r.HasLine(MessageLine("", text, kStartupFlags, kOk))) << r.trace;
  EXPECT_TRUE(r.LinesStartingWith("dialog ").empty()) << r.trace;
}

// A value that is there and does not begin with n or N asks for the list form.
TEST(Startup, ListboxKeyChoosesTheMainDialog) {
  struct Case {
    const char* line;  // in [data]
    int dialog;
  };
  const Case cases[] = {
      {"listbox=y", 23}, {"listbox=Yes", 23}, {"listbox=1", 23}, {"listbox=n", 12},
      {"listbox=No", 12}, {"listbox=", 12}, {"", 12},
  };
  for (const auto& c : cases) {
    SimulatedPc pc;
    pc.Disk('C');
    pc.WriteFile("A:\\SETUP.INF", DemoInf(c.line));
    std::string wait = "wait dialog " + std::to_string(c.dialog) + "\n";
    RunResult r = RunSetup(pc, Program("A:\\SETUP.EXE", wait + "key Esc\nanswer yes\n"));
    EXPECT_EQ(r.exitCode, 255) << c.line << "\n" << r.trace << r.stderrText;
    EXPECT_TRUE(r.HasLine("dialog " + std::to_string(c.dialog) + " shown")) << c.line << "\n" << r.trace;
  }
}

// Esc, F3 and Cancel all ask 314; No leaves Setup where it was, Yes ends it
// with 255. The question's title is the INF's caption, empty without one.
TEST(Startup, EveryWayOutAsksBeforeLeaving) {
  struct Case {
    const char* action;
    bool withCaption;
  };
  const Case cases[] = {{"key Esc", true}, {"key F3", true}, {"click 2", true}, {"key F3", false}};
  for (const auto& c : cases) {
    SimulatedPc pc;
    pc.Disk('C');
    pc.WriteFile("A:\\SETUP.INF", c.withCaption ? DemoInf() : Inf({"[data]", "defdir=C:\\DEMO"}));
    std::string action = std::string(c.action) + "\n";
    std::string script = "wait dialog 12\n" + action + "answer no\nwait dialog 12\n" + action + "answer yes\n";
    RunResult r = RunSetup(pc, Program("A:\\SETUP.EXE", script));
    std::string caption = c.withCaption ? "Demo Setup" : "";
    EXPECT_EQ(r.exitCode, 255) << c.action << "\n" << r.trace << r.stderrText;
    size_t no = r.Find(MessageLine(caption, kConfirmText, kConfirmFlags, kNo));
    ASSERT_NE(no, RunResult::npos) << c.action << "\n" << r.trace;
    EXPECT_NE(r.Find(MessageLine(caption, kConfirmText, kConfirmFlags, kYes), no), RunResult::npos) << r.trace;
    EXPECT_EQ(r.traceLines.back(), "exit 255") << r.trace;
  }
}

}  // namespace
