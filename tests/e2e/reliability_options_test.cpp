// Bad command lines and bad scripts: build/setup and build/szdd stop with one
// clear line on stderr and their exit code (2 for options, 3 for a script
// that cannot run), never with a crash or a sanitizer report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/setup_run.h"

namespace {

using setup_test::RunOptions;
using setup_test::RunSetup;
using setup_test::SimulatedPc;
using setup_test::TempDir;

// Counts newline characters, so "one line" means exactly one '\n'. For example, "x\n" gives 1,
// text with no newline gives 0, and two lines give 2.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// One bad command line: the options to pass and a fragment that must appear in the error text.
struct OptionCase {
  std::vector<std::string> args;  // after --ui headless --trace FILE and the drives
  std::string says;               // part of the one line
};

// Each case runs against its own SimulatedPc and must give exit code 2, one stderr line containing
// the fragment, and no trace at all.
TEST(BadOptions, SetupStopsWithOneLineAndExitCode2) {
  TempDir dir("bad-options");
  // The path names a plain file, not a folder, so file + "/shots" lies under a non-directory and
  // can never be created.
  std::string file = (dir.path() / "plain.txt").string();
  setup_test::WriteHostFile(file, "not a folder");
  // The folder exists, so "1=" + folder and "CD=" + folder can only fail on the drive letter, not
  // on the folder.
  std::string folder = dir.path().string();
  // Fragments are matched as substrings. A loose one such as "Q" or "--drive" leaves the wording
  // around it open, and "--quota C=9" accepts any amount of the long number being echoed.
  // {"--drive=", ""} passes two arguments, the second one empty.
  const OptionCase cases[] = {
      // Every option that takes a value, given none.
      {{"--drive"}, "--drive needs a value"},
      {{"--quota"}, "--quota needs a value"},
      {{"--removable"}, "--removable needs a value"},
      {{"--fixed"}, "--fixed needs a value"},
      {{"--remote"}, "--remote needs a value"},
      {{"--readonly"}, "--readonly needs a value"},
      {{"--program"}, "--program needs a value"},
      {{"--windows-dir"}, "--windows-dir needs a value"},
      {{"--ui"}, "--ui needs a value"},
      {{"--screen"}, "--screen needs a value"},
      {{"--scale"}, "--scale needs a value"},
      {{"--script"}, "--script needs a value"},
      {{"--screenshots"}, "--screenshots needs a value"},
      {{"--trace"}, "--trace needs a value"},
      {{"--progman"}, "--progman needs a value"},
      {{"--dde-timeout"}, "--dde-timeout needs a value"},
      {{"--fault"}, "--fault needs a value"},
      // Bad values.
      {{"--drive", "C"}, "--drive C"},
      {{"--drive", "1=" + folder}, "--drive 1="},
      {{"--drive", "CD=" + folder}, "--drive CD="},
      {{"--drive", "C="}, "--drive C="},
      {{"--drive", "C=" + folder + "/missing"}, "--drive C="},
      {{"--drive=", ""}, "--drive"},
      {{"--quota", "C=lots"}, "--quota C=lots"},
      {{"--quota", "C=-1"}, "--quota C=-1"},
      {{"--quota", "C=99999999999999999999999"}, "--quota C=9"},
      {{"--quota", "Q=512"}, "--quota Q"},  // no such drive
      {{"--removable", "AB"}, "--removable AB"},
      {{"--fixed", "Q"}, "Q"},
      {{"--remote", "?"}, "--remote ?"},
      {{"--readonly", "Q"}, "--readonly Q"},
      {{"--program", "SETUP.EXE"}, "--program SETUP.EXE"},
      {{"--program", "/tmp/SETUP.EXE"}, "--program /tmp/SETUP.EXE"},
      {{"--windows-dir", "WINDOWS"}, "--windows-dir WINDOWS"},
      {{"--ui", "tv"}, "--ui tv"},
      {{"--ui="}, "--ui"},
      {{"--screen", "640"}, "--screen 640"},
      {{"--screen", "100x100"}, "--screen 100x100"},
      {{"--screen", "99999x480"}, "--screen 99999x480"},
      {{"--screen", "-640x480"}, "--screen -640x480"},
      {{"--scale", "0"}, "--scale 0"},
      {{"--scale", "9"}, "--scale 9"},
      {{"--scale", "two"}, "--scale two"},
      {{"--script="}, "--script"},
      {{"--trace", folder + "/no/such/folder/trace.txt"}, "--trace"},
      {{"--screenshots", file + "/shots"}, "--screenshots"},
      {{"--progman", "asleep"}, "--progman asleep"},
      {{"--dde-timeout", "-1"}, "--dde-timeout -1"},
      {{"--dde-timeout", "nan"}, "--dde-timeout nan"},
      {{"--dde-timeout", "1e99"}, "--dde-timeout 1e99"},
      {{"--dde-timeout", "soon"}, "--dde-timeout soon"},
      {{"--fault", "bogus:1"}, "--fault bogus:1"},
      {{"--fault", "write"}, "--fault write"},
      {{"--fault", "write:0"}, "--fault write:0"},
      {{"--fault", "open:1:0"}, "--fault open:1:0"},  // only a write can fill the disk
      {{"--fault", "read:1:256"}, "--fault read:1:256"},
      // What is no option at all.
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"SETUP.INF"}, "unknown option SETUP.INF"},
      {{"-x"}, "unknown option -x"},
  };
  // A fresh SimulatedPc and RunOptions for every case means no drive, file or option carries over
  // from the previous case.
  for (const auto& c : cases) {
    SimulatedPc pc;
    RunOptions run;
    run.args = c.args;
    auto r = RunSetup(pc, run);
    // Labels a failure with the first one or two arguments. {"--drive", "C"} gives "--drive C" and
    // {"--drive"} gives "--drive". c.args[0] needs a non-empty list, which every case here has.
    std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.stderrText;
    EXPECT_EQ(Lines(r.stderrText), 1) << what << "\n" << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << what << "\n" << r.stderrText;
    // An empty trace means rejection happened before anything was recorded. The script test below
    // expects a single "exit 3" line instead, so options are checked earlier than the script.
    EXPECT_TRUE(r.traceLines.empty()) << what << ": the program must not start\n" << r.trace;
  }
}

// One script that must be refused, with the error expected after the file name.
struct ScriptCase {
  std::string script;
  std::string says;  // after "script.txt:"
};

// Each script must give exit code 3, one stderr line naming script.txt and the failing line
// number, and a trace holding nothing but the exit.
TEST(BadScripts, SetupStopsWithOneLineNamingTheLineAndExitCode3) {
  const ScriptCase cases[] = {
      {"frobnicate 3\n", "1: unknown command 'frobnicate'"},
      {"# fine\n\nwait\n", "3: wait needs dialog, message or bar"},
      {"wait dialog\n", "1: missing argument for wait"},
      {"wait dialog twelve\n", "1: bad dialog id 'twelve'"},
      {"wait dialog 99999999999\n", "1: bad dialog id"},
      {"wait screen 3\n", "1: wait needs dialog, message or bar"},
      {"wait message complete\n", "1: wait message needs a text in double quotes"},
      {"wait bar x\n", "1: bad bar position 'x'"},
      {"set 11\n", "1: missing argument for set"},
      {"set 11 C:\\DIR\n", "1: set needs a text in double quotes"},
      {"set 11 \"C:\\DIR\n", "1: unterminated text"},
      {"set 11 \"a\"b\n", "1: a text must be followed by a blank"},
      {"setlines\n", "1: missing argument for setlines"},
      {"setlines 21 LINE\n", "1: setlines needs texts in double quotes"},
      {"click\n", "1: missing argument for click"},
      {"click 1 2\n", "1: too many arguments for click"},
      {"select 19 -1\n", "1: bad item number '-1'"},
      {"select x\n", "1: bad control id 'x'"},
      {"key\n", "1: missing argument for key"},
      {"key F13\n", "1: unknown key 'F13'"},
      {"type abc\n", "1: type needs a text in double quotes"},
      {"answer maybe\n", "1: unknown answer 'maybe'"},
      {"insert 1 2\n", "1: bad drive '1'"},
      {"insert A -1\n", "1: bad disk number '-1'"},
      {"insert A\n", "1: missing argument for insert"},
      {"screenshot\n", "1: missing argument for screenshot"},
      {"pause -1\n", "1: bad number of seconds '-1'"},
      {"pause nan\n", "1: bad number of seconds 'nan'"},
      {"pause 1e9\n", "1: bad number of seconds '1e9'"},
      {"pause\n", "1: missing argument for pause"},
      {"\"wait\" dialog 12\n", "1: a line must start with a command"},
      {"wait dialog 12\r\nclick 1\r\nbogus\r\n", "3: unknown command 'bogus'"},
  };
  for (const auto& c : cases) {
    SimulatedPc pc;
    RunOptions run;
    // The script goes in as text rather than through --script, and every expected message names it
    // script.txt.
    run.script = c.script;
    auto r = RunSetup(pc, run);
    EXPECT_EQ(r.exitCode, 3) << c.script << "\n" << r.stderrText;
    EXPECT_EQ(Lines(r.stderrText), 1) << c.script << "\n" << r.stderrText;
    // File name and line number are searched as one string, e.g. "script.txt:3: unknown command
    // 'bogus'", so a right message on the wrong line fails.
    EXPECT_NE(r.stderrText.find("script.txt:" + c.says), std::string::npos) << c.script << "\n" << r.stderrText;
    // Exactly one trace line: the run records its exit code and nothing else, so no dialog or step
    // of the script ran.
    EXPECT_EQ(r.traceLines, std::vector<std::string>{"exit 3"}) << c.script << ": the program must not start";
  }
  // A script that cannot be read at all.
  SimulatedPc pc;
  // The script path under the simulated root does not exist. Here only the file name is checked,
  // since no line can be named, and the trace is left unchecked.
  RunOptions run;
  run.args = {"--script", (pc.root() / "missing.txt").string()};
  auto r = RunSetup(pc, run);
  EXPECT_EQ(r.exitCode, 3) << r.stderrText;
  EXPECT_EQ(Lines(r.stderrText), 1) << r.stderrText;
  EXPECT_NE(r.stderrText.find("missing.txt"), std::string::npos) << r.stderrText;
}

// build/szdd with bad usage: exit 2 and one line; the file cases (exit 1)
// are the szdd tests' own.
TEST(BadOptions, SzddStopsWithOneLineAndExitCode2) {
  // Usage errors are checked by running the real binary, so a crash would show as a signal rather
  // than an exit code.
  TempDir dir("bad-szdd");
  // out is never written by any case; the check at the end of the loop proves no output file is
  // created on bad usage.
  std::string in = (dir.path() / "in.txt").string(), out = (dir.path() / "out.tx_").string();
  setup_test::WriteHostFile(in, "data");
  // Each entry is the full argument list after the program name; {} means no arguments at all. The
  // cases cover wrong counts, an unknown command, a command in capitals, and --help with an extra
  // argument.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"compress"},
      {"expand"},
      {"compress", in},
      {"expand", in, out, out},
      {"squeeze", in, out},
      {"--frobnicate"},
      {"-x", in, out},
      {"COMPRESS", in, out},
      {"--help", "compress"},
  };
  for (const auto& args : cases) {
    // The same error file serves every case. O_TRUNC in the child empties it, so one case's text
    // never counts for the next.
    std::string errFile = (dir.path() / "err.txt").string();
    // On failure fork returns -1 and the ASSERT ends the test in the parent.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // Child only: stderr is pointed at the file with dup2 while stdout stays shared with the test.
    if (pid == 0) {
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      // argv[0] is the binary's own path. The arg strings were copied into the child by fork, so
      // their c_str pointers stay valid up to execv.
      std::vector<char*> argv = {const_cast<char*>(SZDD_BIN)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      // execv returns only on failure. _exit then skips the test's atexit handlers and stream
      // flushing, and status 127 fails the exit-code check below.
      execv(SZDD_BIN, argv.data());
      _exit(127);
    }
    int status = 0;
    // Waiting before reading the file ensures the child's whole stderr is in it.
    waitpid(pid, &status, 0);
    std::string what = args.empty() ? "(nothing)" : args[0];
    std::string err = setup_test::ReadHostFile(errFile);
    // A signal death, such as a crash or sanitizer abort, leaves WIFEXITED false, and the ASSERT
    // stops the test there.
    ASSERT_TRUE(WIFEXITED(status)) << what;
    EXPECT_EQ(WEXITSTATUS(status), 2) << what << "\n" << err;
    EXPECT_EQ(Lines(err), 1) << what << "\n" << err;
    EXPECT_FALSE(std::filesystem::exists(out)) << what;
  }
}

}  // namespace
