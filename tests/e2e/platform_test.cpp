// The platform end to end: the test program (tests/testprog) run headless by
// scripts, checked by its exit code, its exact trace and the pixels of a
// screenshot; and the host's exit codes 2 and 3.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <map>
#include <sstream>

#include "display/display.h"
#include "gdi/surface.h"
#include "support/setup_run.h"

namespace {

using setup_test::TempDir;
namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::vector<std::string> trace;
  std::string err;
};

// Runs the test program headless in dir with the script and options; kills
// it only if it hangs.
ProgramRun RunTestProgram(const TempDir& dir, const std::string& script, std::vector<std::string> options = {},
                   bool withTrace = true) {
  fs::path traceFile = dir.path() / "trace.txt";
  fs::path errFile = dir.path() / "stderr.txt";
  fs::path scriptFile = dir.path() / "script.txt";
  fs::create_directories(dir.path() / "c");
  // No Program Manager: the test program's screen is the desktop and its own windows.
  std::vector<std::string> args = {TESTPROG_BIN, "--ui",    "headless", "--progman",
                                   "stopped",    "--drive", "C=" + (dir.path() / "c").string()};
  if (withTrace) args.insert(args.end(), {"--trace", traceFile.string()});
  if (!script.empty()) {
    setup_test::WriteHostFile(scriptFile, script);
    args.insert(args.end(), {"--script", scriptFile.string()});
  }
  args.insert(args.end(), options.begin(), options.end());
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    setenv("TESTPROG_GEOMETRY", (dir.path() / "geometry.txt").c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ProgramRun run;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the test program hangs";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.trace = setup_test::SplitLines(setup_test::ReadHostFile(traceFile));
  run.err = setup_test::ReadHostFile(errFile);
  return run;
}

// Control rectangles (screen pixels) as the program wrote them: "dialog" and
// the control ids.
std::map<std::string, RECT> ReadGeometry(const TempDir& dir) {
  std::map<std::string, RECT> rects;
  std::ifstream in(dir.path() / "geometry.txt");
  std::string name;
  RECT r;
  while (in >> name >> r.left >> r.top >> r.right >> r.bottom) rects[name] = r;
  return rects;
}

using Lines = std::vector<std::string>;

TEST(PlatformRun, ScriptDrivesEveryKindOfControlAndTheTraceIsExact) {
  TempDir dir("platform");
  ProgramRun run = RunTestProgram(dir,
                           "wait dialog 10\n"
                           "type \"Ann\"\n"
                           "key Tab\n"
                           "type \"one\"\n"
                           "key Ctrl+Enter\n"
                           "type \"two\"\n"
                           "key Tab\n"
                           "select 103 0 2\n"
                           "key Tab\n"
                           "key Down            # onto Large: the program checks it\n"
                           "click 106\n"
                           "wait dialog 20\n"
                           "set 201 \"forty \"\"two\"\"\"\n"
                           "key Enter\n"
                           "wait message \"forty\"\n"
                           "answer ok\n"
                           "click 107\n"
                           "wait bar 30\n"
                           "wait dialog 10\n"
                           "click 1\n"
                           "wait message \"Name=Ann\"\n"
                           "answer ok\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.trace, (Lines{
                           "dialog 10 shown",
                           "dialog 20 shown",
                           "dialog 20 ended 1",
                           R"(message "Modal" "Result 1, value ""forty ""two""""" 0x0000 -> 1)",
                           "bar 0/100",
                           "bar 0/100",
                           "dialog 100 shown",
                           "progress 4001 \"Working\"",
                           "bar 10/100",
                           "bar 20/100",
                           "bar 30/100",
                           R"(message "Summary" "Name=Ann; notes=one\ntwo; items=0,2; size=large" 0x0041 -> 1)",
                           "exit 0",
                       }));
}

// Keys as in Windows 3.0 dialogs: Esc is Cancel, Enter the default button
// (here the box's second button), a letter a mnemonic, a label's letter
// takes the focus to its field with the text selected.
TEST(PlatformRun, DialogKeysAndMessageBoxDefaults) {
  TempDir dir("platform");
  ProgramRun run = RunTestProgram(dir,
                           "wait dialog 10\n"
                           "type \"Bob\"\n"
                           "key Esc\n"
                           "wait message \"Leave\"\n"
                           "key Enter          # MB_DEFBUTTON2: No\n"
                           "wait dialog 10\n"
                           "key Tab\n"
                           "key Tab\n"
                           "key Tab            # radio buttons: letters are mnemonics here\n"
                           "key n              # the label Name: -> its edit, text selected\n"
                           "type \"Cy\"\n"
                           "key Shift+Tab      # back past the label to the Cancel button (wraps)\n"
                           "key Space\n"
                           "wait message \"Leave\"\n"
                           "answer yes\n");
  EXPECT_EQ(run.exitCode, 7) << run.err;
  const std::string leave = R"(message "Error" "Leave the test program?" 0x0124 -> )";
  EXPECT_EQ(run.trace, (Lines{"dialog 10 shown", leave + "7", leave + "6", "exit 7"}));
}

TEST(PlatformRun, MnemonicPressesAButtonAndEscEndsTheModalDialog) {
  TempDir dir("platform");
  ProgramRun run = RunTestProgram(dir,
                           "wait dialog 10\n"
                           "key Tab\n"
                           "key Tab\n"
                           "key Tab\n"
                           "key m              # Modal...\n"
                           "wait dialog 20\n"
                           "key Esc\n"
                           "wait message \"Result 2\"\n"
                           "answer ok\n"
                           "wait dialog 10\n"
                           "key Esc\n"
                           "answer yes\n");
  EXPECT_EQ(run.exitCode, 7) << run.err;
  EXPECT_EQ(run.trace, (Lines{"dialog 10 shown", "dialog 20 shown", "dialog 20 ended 2",
                              R"(message "Modal" "Result 2, value """"" 0x0000 -> 1)",
                              R"(message "Error" "Leave the test program?" 0x0124 -> 6)", "exit 7"}));
}

TEST(PlatformRun, UnattendedPressesTheDefaultButtons) {
  TempDir dir("platform");
  ProgramRun run = RunTestProgram(dir, "", {"--unattended"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.trace, (Lines{"dialog 10 shown", R"(message "Summary" "Name=; notes=; items=; size=small" 0x0041 -> 1)",
                              "exit 0"}));
}

struct StopCase {
  const char* name;
  std::string script;           // empty: no --script
  std::vector<std::string> options;
  int exitCode;
  std::string errorPart;        // what the one stderr line must say
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PlatformStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(PlatformStops, OneClearLineAndItsExitCode) {
  const StopCase& c = GetParam();
  TempDir dir("platform");
  ProgramRun run = RunTestProgram(dir, c.script, c.options);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformStops,
    ::testing::Values(
        StopCase{"UnknownOption", "", {"--frobnicate"}, 2, "unknown option --frobnicate"},
        StopCase{"BadScreen", "", {"--screen", "10x10"}, 2, "--screen 10x10"},
        StopCase{"BadUi", "", {"--ui", "tv"}, 2, "--ui tv"},
        StopCase{"DriveWithoutFolder", "", {"--drive", "D"}, 2, "--drive D"},
        StopCase{"DriveFolderMissing", "", {"--drive", "D=/nonexistent/folder"}, 2, "not a folder"},
        StopCase{"QuotaNotANumber", "", {"--quota", "C=lots"}, 2, "--quota C=lots"},
        StopCase{"ProgmanMode", "", {"--progman", "asleep"}, 2, "--progman asleep"},
        StopCase{"OptionWithoutValue", "", {"--script"}, 2, "--script needs a value"},
        StopCase{"HeadlessWithoutScript", "", {}, 3, "needs --script or --unattended"},
        StopCase{"MalformedScriptLine", "wait dialog 10\nfrobnicate 3\n", {}, 3, "script.txt:2: unknown command"},
        StopCase{"WaitThatNeverHolds", "wait dialog 99\n", {}, 3, "expected dialog 99"},
        StopCase{"ScriptRunsOut", "wait dialog 10\n", {}, 3, "no step left"},
        StopCase{"AnswerWithoutBox", "answer yes\n", {}, 3, "no message box"}),
    [](const auto& info) { return std::string(info.param.name); });

// The screenshot of the main dialog with the focus in the Name field: the
// frame and caption of an active modal frame, the default button's heavier
// border, the selected text of the focused edit, and a static's words inside
// its own rectangle.
TEST(PlatformRun, ScreenshotShowsFrameDefaultButtonFocusAndText) {
  TempDir dir("platform");
  fs::path shot = dir.path() / "shot.png";
  ProgramRun run = RunTestProgram(dir, "wait dialog 10\ntype \"Ann\"\nkey Tab\nkey Shift+Tab\nscreenshot \"" + shot.string() +
                                    "\"\nkey Esc\nanswer yes\n");
  ASSERT_EQ(run.exitCode, 7) << run.err;
  win::gdi::Surface s;
  ASSERT_TRUE(win::display::LoadPng(shot.string(), &s));
  auto g = ReadGeometry(dir);
  ASSERT_TRUE(g.count("dialog") && g.count("1") && g.count("106") && g.count("101") && g.count("109"));
  const win::gdi::Pixel black = 0x000000, navy = 0x000080, white = 0xFFFFFF;

  RECT d = g["dialog"];
  EXPECT_EQ(d.left, 40);
  EXPECT_EQ(d.top, 30);
  EXPECT_EQ(s.At(d.left, d.top), black);           // outer line of the frame
  EXPECT_EQ(s.At(d.right - 1, d.bottom - 1), black);
  EXPECT_EQ(s.At(d.left + 1, d.top + 10), navy);   // the frame of an active dialog
  EXPECT_EQ(s.At(d.left - 1, d.top), win::gdi::ToPixel(GetSysColor(COLOR_BACKGROUND)));
  int captionMid = d.top + 4 + 9;
  EXPECT_EQ(s.At(d.left + 40, captionMid), navy);  // caption bar, left of the title
  int titlePixels = 0;
  for (int x = d.left + 30; x < d.right - 30; ++x) titlePixels += s.At(x, captionMid - 3) == white;
  EXPECT_GT(titlePixels, 0) << "the title is drawn in white on the caption";

  // The default button "Done" has a border two pixels wide, "Modal..." one.
  RECT done = g["1"], modal = g["106"];
  int doneMid = (done.top + done.bottom) / 2, modalMid = (modal.top + modal.bottom) / 2;
  EXPECT_EQ(s.At(done.left + 1, doneMid), black);
  EXPECT_NE(s.At(modal.left + 1, modalMid), black);

  // The focused edit shows its text selected (Shift+Tab back into it).
  RECT name = g["101"];
  int highlighted = 0;
  for (int y = name.top + 1; y < name.bottom - 1; ++y) {
    for (int x = name.left + 1; x < name.right - 1; ++x) highlighted += s.At(x, y) == navy;
  }
  EXPECT_GT(highlighted, 20);

  // The static's words lie inside its rectangle, starting at its left edge.
  RECT text = g["109"];
  int leftmost = text.right;
  for (int y = text.top; y < text.bottom; ++y) {
    for (int x = text.left - 8; x < text.right + 8; ++x) {
      if (s.At(x, y) == black) leftmost = std::min(leftmost, x);
    }
  }
  EXPECT_GE(leftmost, text.left);
  EXPECT_LE(leftmost, text.left + 2);
}

}  // namespace
