// Messages between windows and tasks: WM_PAINT generation and UpdateWindow,
// a stand-in task answering through SendMessage and PostMessage while the
// program waits with a range filter, WinExec, timers, and the trace of the
// progress bar's words.
#include "user_fixture.h"

namespace {

using namespace user_test;

// Windows in the order they got WM_PAINT.
std::vector<HWND> g_painted;

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    g_painted.push_back(hwnd);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers a class whose windows carry extra bytes; the background brush is COLOR_WINDOW + 1.
void RegisterOnce(const char* name, WNDPROC proc, int extra = 0) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = name;
  RegisterClass(&wc);  // a second registration in the same run is refused: fine
}

class PaintTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterOnce("Counting", CountingProc);
    top = CreateWindow("Counting", "top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0, Instance(), nullptr);
    child = CreateWindow("Counting", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, top, 5, Instance(), nullptr);
    // Paints caused by creating the windows are drained and forgotten, so each test sees only its
    // own.
    Pump();
    g_painted.clear();
  }
  HWND top = 0, child = 0;
};

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndOnlyWhenTheQueueIsRead) {
  InvalidateRect(top, nullptr, TRUE);
  EXPECT_TRUE(g_painted.empty()) << "invalidating paints nothing by itself";
  Pump();
  EXPECT_EQ(g_painted, (std::vector<HWND>{top, child})) << "a parent covers its children, which then paint";
  g_painted.clear();
  Pump();
  EXPECT_TRUE(g_painted.empty()) << "valid windows get no WM_PAINT";
}

TEST_F(PaintTest, PaintComesOnlyWhenNothingElseIsQueued) {
  InvalidateRect(child, nullptr, FALSE);
  // The child is invalid and a WM_USER message is queued: the posted message must come out first.
  PostMessage(top, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  EXPECT_EQ(m.hwnd, child);
  // With the range WM_USER..WM_USER the pending paint is not offered, so nothing matches.
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_NOREMOVE)) << "a filter without WM_PAINT makes none";
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhatIsInvalid) {
  // Nothing is invalid yet, so UpdateWindow paints nothing.
  UpdateWindow(top);
  EXPECT_TRUE(g_painted.empty());
  InvalidateRect(child, nullptr, FALSE);
  // Called on top, but only the child is invalid, so only the child paints, at once and without
  // Pump; the later Pump finds nothing left.
  UpdateWindow(top);
  EXPECT_EQ(g_painted, (std::vector<HWND>{child}));
  g_painted.clear();
  Pump();
  EXPECT_TRUE(g_painted.empty());
}

TEST_F(PaintTest, HiddenWindowsWaitUntilShown) {
  // A hidden window's invalid area gets no WM_PAINT until it is shown again, then parent before
  // child.
  ShowWindow(top, SW_HIDE);
  InvalidateRect(top, nullptr, TRUE);
  Pump();
  EXPECT_TRUE(g_painted.empty());
  ShowWindow(top, SW_SHOWNORMAL);
  Pump();
  EXPECT_EQ(g_painted, (std::vector<HWND>{top, child}));
}

// --- two tasks ------------------------------------------------------------------

constexpr UINT kPing = WM_USER + 1;   // posted to the stand-in: answer with a posted ack
constexpr UINT kAsk = WM_USER + 2;    // sent to the stand-in: it asks back by SendMessage
constexpr UINT kAnswer = WM_USER + 3; // sent back to the program's window
// Outside the DDE range, to check that a filtered wait leaves it queued.
constexpr UINT kOther = WM_USER + 9;

HWND g_echo;
HANDLE g_echoTaskSeenInside;

LRESULT EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kPing:
      g_echoTaskSeenInside = win::user::Tasks::Get().Current().handle;
      // The ack goes to the window passed in wParam, with the echo window as its wParam and 0x8000
      // in the low word of lParam.
      PostMessage(static_cast<HWND>(wParam), WM_DDE_ACK, hwnd, MAKELONG(0x8000, 0));
      return 0;
    // Sends kAnswer back to the client while the client's SendMessage to here is still pending;
    // ClientProc answers 7 only when run in the client's own task, so a total of 1007 shows the
    // nested send crossed back.
    case kAsk: return 1000 + SendMessage(static_cast<HWND>(wParam), kAnswer, 0, 0);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // 7 when called in the task that owns hwnd, -1 otherwise.
  if (message == kAnswer) return win::user::Tasks::Get().Current().handle == GetWindowTask(hwnd) ? 7 : -1;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(UserTest, StandInTaskAnswersWhileTheProgramWaitsWithARangeFilter) {
  RegisterOnce("Echo", EchoProc);
  RegisterOnce("Client", ClientProc);
  // WinExec of a program named ECHO runs this in place of loading it, with the command-line
  // arguments as args, here used as the echo window's title.
  win::user::RegisterStandIn("ECHO", [](HINSTANCE instance, const char* args) {
    g_echo = CreateWindow("Echo", args, WS_POPUP, 0, 0, 10, 10, 0, 0, instance, nullptr);
  });
  TraceFile trace;
  HWND client = CreateWindow("Client", "", WS_POPUP, 0, 0, 0, 0, 0, 0, Instance(), nullptr);
  UINT instance = WinExec("C:\\TOOLS\\echo.exe hello there", SW_SHOWNORMAL);
  // WinExec results up to 31 are errors; larger ones are the new instance, matched below against
  // the echo window's.
  EXPECT_GT(instance, 31u);
  ASSERT_EQ(FindWindow("Echo", "hello there"), g_echo);
  EXPECT_NE(GetWindowTask(g_echo), GetWindowTask(client));
  EXPECT_EQ(GetWindowWord(g_echo, GWW_HINSTANCE), instance);

  EXPECT_EQ(SendMessage(g_echo, kAsk, client, 0), 1007) << "a send crosses tasks both ways at once";

  PostMessage(client, kOther, 0, 0);
  PostMessage(g_echo, kPing, client, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, WM_DDE_FIRST, WM_DDE_LAST));
  EXPECT_EQ(m.message, WM_DDE_ACK);
  EXPECT_EQ(m.wParam, g_echo);
  EXPECT_EQ(LOWORD(m.lParam), 0x8000);
  EXPECT_EQ(g_echoTaskSeenInside, GetWindowTask(g_echo)) << "the stand-in ran as its own task";
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kOther) << "the message outside the filter stayed queued";

  // A program that cannot be found gives 2, and the trace records both calls with their results.
  EXPECT_EQ(WinExec("NOSUCH.EXE", SW_SHOWNORMAL), 2u);
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                               "exec \"C:\\\\TOOLS\\\\echo.exe hello there\" -> " + std::to_string(instance),
                               "exec \"NOSUCH.EXE\" -> 2"}));
}

TEST_F(UserTest, QuitIsTakenAfterEveryOtherMessage) {
  RegisterOnce("Client", ClientProc);
  HWND w = CreateWindow("Client", "", WS_POPUP, 0, 0, 0, 0, 0, 0, Instance(), nullptr);
  // Quit is posted first, yet the later kOther is still delivered before it; then GetMessage
  // returns FALSE with the exit code 4 in wParam.
  PostQuitMessage(4);
  PostMessage(w, kOther, 0, 0);
  MSG m;
  EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, kOther);
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.wParam, 4);
}

// A timer ends a wait that nothing else would end; headless, the simulated
// clock jumps to it instead of waiting.
TEST_F(UserTest, TimerEndsAWaitOnTheSimulatedClock) {
  win::user::Clock::Get().SetSimulated(true);
  RegisterOnce("Client", ClientProc);
  HWND w = CreateWindow("Client", "", WS_POPUP, 0, 0, 0, 0, 0, 0, Instance(), nullptr);
  DWORD start = GetTickCount();
  // 30000 ms, far longer than a test could wait on a real clock.
  ASSERT_NE(SetTimer(w, 9, 30000, nullptr), 0u);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, w, WM_TIMER, WM_TIMER));
  EXPECT_EQ(m.wParam, 9);
  // The simulated clock advanced by exactly the timer's interval.
  EXPECT_EQ(GetTickCount() - start, 30000u);
  EXPECT_TRUE(KillTimer(w, 9));
  // The timer is gone after the first KillTimer, so the second fails.
  EXPECT_FALSE(KillTimer(w, 9));
}

// The DDE client's wait: only DDE messages are looked at, a timer bounds the
// wait, and a window waiting for paint must not make WaitMessage return at
// once over and over.
TEST_F(UserTest, FilteredWaitEndsAtItsTimerWithoutSpinning) {
  win::user::Clock::Get().SetSimulated(true);
  RegisterOnce("Client", ClientProc);
  HWND w = CreateWindow("Client", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, Instance(), nullptr);
  // A pending paint on a visible window must not wake WaitMessage each turn, since the filter
  // below never takes WM_PAINT.
  InvalidateRect(w, nullptr, TRUE);
  SetTimer(w, 1, 30000, nullptr);
  DWORD start = GetTickCount();
  int turns = 0;
  MSG m;
  while (!PeekMessage(&m, 0, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
    if (GetTickCount() - start >= 30000) break;
    ++turns;
    WaitMessage();
  }
  KillTimer(w, 1);
  EXPECT_GE(GetTickCount() - start, 30000u);
  // Few turns means WaitMessage blocked until the timer instead of returning at once for the
  // paint.
  EXPECT_LT(turns, 5);
}

// --- words and their trace -------------------------------------------------------

TEST_F(UserTest, WindowWordsOfABarAreTracedAsSigned) {
  // Four extra bytes: words at offsets 0 and 2.
  RegisterOnce("pro", DefWindowProc, 4);
  RegisterOnce("Client", ClientProc);
  HWND holder = CreateWindow("Client", "", WS_POPUP, 0, 0, 50, 50, 0, 0, Instance(), nullptr);
  // The class was registered as "pro" and is found as "PRO".
  HWND bar = CreateWindow("PRO", "", WS_CHILD, 0, 0, 10, 10, holder, 100, Instance(), nullptr);
  TraceFile trace;
  SetWindowWord(bar, 0, 3);
  SetWindowWord(bar, 2, static_cast<WORD>(-5));
  // SetWindowWord returns the word it replaces.
  EXPECT_EQ(SetWindowWord(bar, 2, 40000), static_cast<WORD>(-5));
  EXPECT_EQ(SetWindowWord(bar, 4, 1), 0) << "past the extra bytes nothing is stored";
  EXPECT_EQ(GetWindowWord(bar, 2), 40000);
  EXPECT_EQ(GetWindowWord(bar, GWW_ID), 100);
  EXPECT_EQ(GetWindowWord(bar, GWW_HINSTANCE), Instance());
  EXPECT_EQ(GetWindowWord(bar, GWW_HWNDPARENT), holder);
  // Each trace line shows the word at offset 2, signed, then the word at offset 0; 40000 read as a
  // signed 16-bit value is 40000 - 65536 = -25536. The refused store at offset 4 adds no line.
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"bar 0/3", "bar -5/3", "bar -25536/3"}));
}

}  // namespace
