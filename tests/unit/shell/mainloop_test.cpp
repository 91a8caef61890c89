// The message pump and the ways out, run in process on the real platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace {

const std::string kConfirmText = "Installation is not complete.  Are you sure you want to exit Setup?";
const std::string kInf = setup_test::Inf({"[dialog]", "caption=Demo", "[data]", "defdir=C:\\DEMO"});

std::vector<UINT> KeysSeen;

LRESULT KeyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) KeysSeen.push_back(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeKeyWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = KeyWindowProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "PumpTestKeys";
  RegisterClass(&wc);
  return CreateWindow("PumpTestKeys", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, hInstance, nullptr);
}

// Esc and F3 become the exit request whatever window they are meant for,
// also while MainDialog is hidden; other keys go on to their window.
int KeysBecomeTheExitRequest(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
  EXPECT_TRUE(StartSetup(instance, prev));
  HWND other = MakeKeyWindow();
  ShowWindow(MainDialog, SW_HIDE);
  for (WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_F3}, WPARAM{'A'}}) PostMessage(other, WM_KEYDOWN, key, 0);
  EXPECT_TRUE(PumpMessages());  // both questions are answered No
  EXPECT_EQ(KeysSeen, std::vector<UINT>{'A'});

  PostQuitMessage(0);
  EXPECT_FALSE(PumpMessages());
  EXPECT_TRUE(PumpMessages()) << "an empty queue lets the loop go on";
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(PumpMessages, CatchesEscAndF3AheadOfEveryWindow) {
  setup_test::SimulatedPc pc;
  pc.Disk('C');
  pc.WriteFile("A:\\SETUP.INF", kInf);
  setup_test::RunOptions options;
  options.script = "answer no\nanswer no\n";
  setup_test::RunResult run = program_test::RunEntryOn(KeysBecomeTheExitRequest, pc, options);
  EXPECT_EQ(run.exitCode, 0);
  const auto& lines = run.traceLines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), setup_test::MessageLine("Demo", kConfirmText, 0x1034, IDNO)), 2);
}

// After the installation the close request ends Setup with 0 and asks
// nothing; before it, an exit request confirmed with Yes ends it with 255.
int CloseAfterInstall(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
  StartSetup(instance, prev);
  InstallFinished = 1;
  PostMessage(MainDialog, WM_CLOSE, 0, 0);
  while (PumpMessages()) WaitMessage();
  return 99;
}

int ExitRequestConfirmed(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
  StartSetup(instance, prev);
  PostMessage(MainDialog, WM_COMMAND, kExitRequest, 0);
  while (PumpMessages()) WaitMessage();
  return 99;
}

TEST(ConfirmExit, EndsWithTheCodeOfHowFarSetupGot) {
  struct Case {
    program_test::Entry entry;
    const char* script;
    int exitCode;
    bool asked;
  };
  const Case cases[] = {{CloseAfterInstall, "", 0, false}, {ExitRequestConfirmed, "answer yes\n", 255, true}};
  for (const auto& c : cases) {
    setup_test::SimulatedPc pc;
    pc.Disk('C');
    pc.WriteFile("A:\\SETUP.INF", kInf);
    setup_test::RunOptions options;
    options.script = c.script;
    setup_test::RunResult run = program_test::RunEntryOn(c.entry, pc, options);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const auto& lines = run.traceLines;
    bool asked = std::find(lines.begin(), lines.end(), setup_test::MessageLine("Demo", kConfirmText, 0x1034, IDYES)) !=
                 lines.end();
    EXPECT_EQ(asked, c.asked) << run.trace;
    EXPECT_EQ(lines.back(), "exit " + std::to_string(c.exitCode));
  }
}

}  // namespace
