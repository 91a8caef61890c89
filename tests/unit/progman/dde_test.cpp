// The program's DDE conversation with Program Manager, run in the real
// platform: with the stand-in running, stopped, missing or mute, and with
// scripted servers that answer late, with data, negatively or by ending the
// conversation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/grp_reader.h"
#include "kernel/memory.h"
#include "progman/progman.h"
#include "run.h"
#include "shell/shell.h"
#include "user/standin.h"

namespace {

using progman_test::DdeLine;
using progman_test::Outcome;
using progman_test::PlatformRun;

// Item title for CreateGroupAndItem, set by each test before the run, since the entry point takes
// nothing of its own.
std::string g_itemTitle;

// Entry point run inside the platform: creating the group opens the conversation and adding the
// item uses it; DdeDisconnect ends it once and fails the second time; afterwards no PROGMAN atom
// and no command block may remain.
int CreateGroupAndItem(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  EXPECT_NE(CreateDdeWindow(instance, 0), 0);
  const int blocks = win::kernel::LiveGlobalBlocks();
  EXPECT_TRUE(ProgmanCreateGroup("Mirastel"));
  EXPECT_NE(ProgmanAddItem(g_itemTitle.c_str(), "C:\\MIRA\\README.TXT", nullptr, 0), 0);
  EXPECT_NE(DdeServerWindow, 0);
  EXPECT_TRUE(DdeDisconnect());
  EXPECT_EQ(DdeServerWindow, 0);
  EXPECT_FALSE(DdeDisconnect());
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0) << "every reference to the names is given back";
  EXPECT_EQ(win::kernel::LiveGlobalBlocks(), blocks) << "every command block is freed";
  return Outcome();
}

// The three commands sent for one group; the second argument of each DdeLine is the expected
// answer: the delete's depends on whether the group existed, creategroup's is true and showgroup's
// false.
std::vector<std::string> GroupCommands(const std::string& group, bool existed) {
  return {DdeLine("[deletegroup(" + group + ")]", existed), DdeLine("[creategroup(" + group + ")]", true),
          DdeLine("[showgroup(SW_SHOWNORMAL)]", false)};
}

TEST(DdeConversation, RunningProgramManagerGetsDeleteCreateShowThenTheItem) {
  PlatformRun run;
  g_itemTitle = "Read Me";
  ASSERT_EQ(run.Run(CreateGroupAndItem), 0) << run.TraceText();
  auto expected = GroupCommands("Mirastel", false);
  expected.push_back(DdeLine("[additem(C:\\MIRA\\README.TXT,\"Read Me\",,0)]", true));
  // With Program Manager already running, no exec line appears, only the four commands.
  EXPECT_EQ(run.Lines({"dde ", "exec "}), expected);
  EXPECT_NE(run.pc.ReadFile("C:\\WINDOWS\\PROGMAN.INI").find("Group1=C:\\WINDOWS\\MIRASTEL.GRP\r\n"), std::string::npos);

  // A second installation replaces the group.
  g_itemTitle = "Read Me Again";
  ASSERT_EQ(run.Run(CreateGroupAndItem), 0) << run.TraceText();
  // In the second run the delete finds the group made by the first.
  EXPECT_EQ(run.Lines({"dde "})[0], DdeLine("[deletegroup(Mirastel)]", true));
  const std::string ini = run.pc.ReadFile("C:\\WINDOWS\\PROGMAN.INI");
  EXPECT_NE(ini.find("Group1=C:\\WINDOWS\\MIRASTEL.GRP\r\n"), std::string::npos) << ini;
  // Replacing the group reuses Group1 instead of adding Group2, and the group file holds only the
  // new item.
  EXPECT_EQ(ini.find("Group2"), std::string::npos) << ini;
  auto grp = progman_test::ReadGrp(run.pc.ReadFile("C:\\WINDOWS\\MIRASTEL.GRP"));
  ASSERT_EQ(grp.error, "");
  EXPECT_EQ(grp.name, "Mirastel");
  ASSERT_EQ(grp.items.size(), 1u);
  EXPECT_EQ(grp.items[0].title, "Read Me Again");
  EXPECT_EQ(grp.items[0].command, "C:\\MIRA\\README.TXT");
}

// Opens a visible window of its own before Program Manager exists, runs the group and item steps,
// then checks that Program Manager was started behind it: last in the window order and not active.
int StartedBehindTheProgram(HINSTANCE instance, HINSTANCE prev, LPSTR cmd, int show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "DdeTestMain";
  RegisterClass(&wc);
  HWND main = CreateWindow("DdeTestMain", "Setup", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, 0, 0, instance, nullptr);
  EXPECT_EQ(FindWindow("Progman", nullptr), 0) << "not running yet";
  g_itemTitle = "Read Me";
  CreateGroupAndItem(instance, prev, cmd, show);
  HWND progman = FindWindow("Progman", nullptr);
  EXPECT_NE(progman, 0);
  EXPECT_TRUE(IsWindowVisible(progman));
  EXPECT_EQ(GetWindow(progman, GW_HWNDNEXT), 0) << "Program Manager lies behind every window";
  EXPECT_NE(GetActiveWindow(), progman);
  // Walking GW_HWNDNEXT from the program's window must reach Program Manager before running out of
  // windows.
  for (HWND w = main; w && w != progman; w = GetWindow(w, GW_HWNDNEXT)) {
    EXPECT_NE(GetWindow(w, GW_HWNDNEXT), 0) << "the program's window is in front of Program Manager";
  }
  return Outcome();
}

TEST(DdeConversation, StoppedProgramManagerIsStartedAndAskedAgain) {
  PlatformRun run;
  run.options = {"--progman", "stopped"};
  ASSERT_EQ(run.Run(StartedBehindTheProgram), 0) << run.TraceText();
  auto lines = run.Lines({"dde ", "exec "});
  // Five lines: the exec of PROGMAN, the three group commands and the item.
  ASSERT_EQ(lines.size(), 5u) << run.TraceText();
  EXPECT_EQ(lines[0].rfind("exec \"PROGMAN\" -> ", 0), 0u);
  // The exec result, the number after the last space, is at least 32, a successful start.
  EXPECT_GE(std::stoi(lines[0].substr(lines[0].rfind(' ') + 1)), 32);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4), GroupCommands("Mirastel", false));
}

// With no Program Manager, creating the group fails, no conversation stays open, adding an item
// returns 0 and no atom is left.
int NoProgramManager(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  EXPECT_NE(CreateDdeWindow(instance, 0), 0);
  EXPECT_FALSE(ProgmanCreateGroup("Mirastel"));
  EXPECT_EQ(DdeServerWindow, 0);
  EXPECT_EQ(ProgmanAddItem("Read Me", "C:\\MIRA\\README.TXT", nullptr, 0), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  return Outcome();
}

TEST(DdeConversation, MissingProgramManagerGetsNothing) {
  PlatformRun run;
  run.options = {"--progman", "missing"};
  ASSERT_EQ(run.Run(NoProgramManager), 0) << run.TraceText();
  // The only trace line is the failed exec, which returned 2; no DDE command and no PROGMAN.INI
  // follow.
  EXPECT_EQ(run.Lines({"dde ", "exec "}), std::vector<std::string>{"exec \"PROGMAN\" -> 2"});
  EXPECT_FALSE(run.pc.Exists("C:\\WINDOWS\\PROGMAN.INI"));
}

// Connects to a Program Manager that never answers and times one execute: it must return 0 only
// after the time-out and free its block.
int MuteProgramManager(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  EXPECT_NE(CreateDdeWindow(instance, 0), 0);
  DdeConnect("PROGMAN", "PROGMAN");
  EXPECT_NE(DdeServerWindow, 0);
  const int blocks = win::kernel::LiveGlobalBlocks();
  const DWORD start = GetTickCount();
  EXPECT_EQ(DdeExecute("[creategroup(Mirastel)]"), 0);
  EXPECT_GE(GetTickCount() - start, 500u) << "the wait lasts its time-out";
  EXPECT_EQ(win::kernel::LiveGlobalBlocks(), blocks) << "the unanswered command's block is freed";
  return Outcome();
}

TEST(DdeConversation, UnansweredCommandEndsAfterTheTimeOut) {
  PlatformRun run;
  // A 0.5 s time-out, matching the 500 ms lower bound checked in MuteProgramManager.
  run.options = {"--dde-timeout", "0.5"};
  run.muteProgman = "mute";
  ASSERT_EQ(run.Run(MuteProgramManager), 0) << run.TraceText();
  EXPECT_TRUE(run.Lines({"dde "}).empty());
  EXPECT_FALSE(run.pc.Exists("C:\\WINDOWS\\MIRASTEL.GRP"));
}

// A Program Manager of the test's own, in a task of its own, that answers
// every execute the way the test asks and notes what happens.
namespace scripted {

// LateAck answers with a positive ack after a 200 ms timer; Data, Nack and Terminate at once post
// a WM_DDE_DATA, an ack with status 0, or a WM_DDE_TERMINATE.
enum class Answer { LateAck, Data, Nack, Terminate };
// Shared by the scripted server's window procedure and the test entry points.
Answer g_answer;
std::vector<std::string> g_events;
// The client window and command block of the latest execute, kept for the timer's late ack.
HWND g_client;
HGLOBAL g_block;
constexpr UINT kLateTimer = 7;

LRESULT ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_INITIATE:
      // Any initiate is acknowledged with PROGMAN as both application and topic, the server's own
      // window in wParam.
      SendMessage(wParam, WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      return 0;
    case WM_DDE_EXECUTE: {
      g_client = wParam;
      // The high word of lParam carries the command block, which is locked to read the command
      // text.
      g_block = HIWORD(lParam);
      g_events.push_back(std::string("execute ") + static_cast<const char*>(GlobalLock(g_block)));
      GlobalUnlock(g_block);
      switch (g_answer) {
        case Answer::LateAck: SetTimer(hwnd, kLateTimer, 200, nullptr); break;
        case Answer::Data: PostMessage(g_client, WM_DDE_DATA, hwnd, 0); break;
        case Answer::Nack: PostMessage(g_client, WM_DDE_ACK, hwnd, MAKELONG(0, g_block)); break;
        case Answer::Terminate: PostMessage(g_client, WM_DDE_TERMINATE, hwnd, 0); break;
      }
      return 0;
    }
    case WM_TIMER:
      KillTimer(hwnd, kLateTimer);
      g_events.push_back("ack");
      // The late ack carries status 0x8000 in the low word and gives the block back in the high
      // word.
      PostMessage(g_client, WM_DDE_ACK, hwnd, MAKELONG(0x8000, g_block));
      return 0;
    case WM_DDE_TERMINATE:
      // Noted so that a test can check that the client answers a server's terminate with one of
      // its own.
      g_events.push_back("terminate from the client");
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Starter registered as SCRIPTED: it registers a window class named Progman, which
// FindWindow("Progman", ...) matches, and creates one window of that class with no style bits.
void Start(HINSTANCE instance, const char*) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ServerProc;
  wc.hInstance = instance;
  wc.lpszClassName = "Progman";
  RegisterClass(&wc);
  CreateWindow("Progman", "Scripted", 0, 0, 0, 0, 0, 0, 0, instance, nullptr);
}

// Connects the program to the scripted server, which it starts first.
void Connect(HINSTANCE instance) {
  hInstance = instance;
  EXPECT_NE(CreateDdeWindow(instance, 0), 0);
  win::user::RegisterStandIn("SCRIPTED", Start);
  EXPECT_GT(WinExec("SCRIPTED", SW_SHOWNORMAL), 31u);
  DdeConnect("PROGMAN", "PROGMAN");
  EXPECT_NE(DdeServerWindow, 0);
}

// One turn of the scheduler, so that the server sees what the program posted.
void LetOthersRun() {
  MSG msg;
  // PM_NOREMOVE leaves the queue as it is; the call serves only to yield.
  PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
}

}  // namespace scripted

// The conversation from Connect is closed at once, so ProgmanCreateGroup must open its own; the
// event list shows each execute arriving only after the previous ack.
int EachCommandWaitsForItsAcknowledgement(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  scripted::g_answer = scripted::Answer::LateAck;
  scripted::Connect(instance);
  DdeDisconnect();
  EXPECT_TRUE(ProgmanCreateGroup("Tools"));
  EXPECT_EQ(scripted::g_events, (std::vector<std::string>{"execute [deletegroup(Tools)]", "ack",
                                                          "execute [creategroup(Tools)]", "ack",
                                                          "execute [showgroup(SW_SHOWNORMAL)]", "ack"}));
  // DdeAckStatus holds the status word of the last ack, 0x8000.
  EXPECT_EQ(DdeAckStatus, 0x8000);
  return Outcome();
}

TEST(DdeConversation, EachCommandIsSentAfterThePreviousWasAcknowledged) {
  PlatformRun run;
  // With the platform's Program Manager missing, the scripted server is the only Progman window.
  run.options = {"--progman", "missing"};
  EXPECT_EQ(run.Run(EachCommandWaitsForItsAcknowledgement), 0) << run.TraceText();
}

int AnswersOtherThanAnAck(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  scripted::Connect(instance);
  const int blocks = win::kernel::LiveGlobalBlocks();
  struct Case {
    scripted::Answer answer;
    WORD result;
  };
  // DdeExecute returns 1 for a DATA answer, 0 for a negative ack, the status 0x8000 for a late
  // positive ack and 0 for a terminate; each case must free its command block.
  for (const Case& c : {Case{scripted::Answer::Data, 1}, Case{scripted::Answer::Nack, 0},
                        Case{scripted::Answer::LateAck, 0x8000}, Case{scripted::Answer::Terminate, 0}}) {
    scripted::g_answer = c.answer;
    EXPECT_EQ(DdeExecute("[creategroup(Tools)]"), c.result) << static_cast<int>(c.answer);
    EXPECT_EQ(win::kernel::LiveGlobalBlocks(), blocks) << static_cast<int>(c.answer);
  }
  // After the terminate case, one scheduler turn lets the server receive the client's answering
  // terminate.
  scripted::LetOthersRun();
  EXPECT_EQ(scripted::g_events.back(), "terminate from the client") << "a terminate is answered with one";
  return Outcome();
}

TEST(DdeConversation, DataNegativeAcknowledgementAndTerminateEndTheWait) {
  PlatformRun run;
  run.options = {"--progman", "missing"};
  EXPECT_EQ(run.Run(AnswersOtherThanAnAck), 0) << run.TraceText();
}

// 134 characters is the longest group name accepted; "[creategroup(", the name and ")]" then make
// 149 characters.
const std::string kLongestName(134, 'G');

int CommandsThatDoNotFit(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  EXPECT_NE(CreateDdeWindow(instance, 0), 0);
  // A 135-character name is refused before connecting, so DdeServerWindow stays 0.
  EXPECT_FALSE(ProgmanCreateGroup((kLongestName + "H").c_str()));
  EXPECT_EQ(DdeServerWindow, 0) << "a name too long is refused before connecting";
  EXPECT_TRUE(ProgmanCreateGroup(kLongestName.c_str()));
  // "[additem(" + command + ",\"N\",," + "0)]": 18 characters around the command.
  EXPECT_NE(ProgmanAddItem("N", ("C:\\" + std::string(178, 'A')).c_str(), nullptr, 0), 0);
  EXPECT_EQ(ProgmanAddItem("N", ("C:\\" + std::string(179, 'A')).c_str(), nullptr, 0), 0);
  // A title with quotes is sent as it is inside the quotes; the answer is negative, and
  // ProgmanAddItem returns 0.
  EXPECT_EQ(ProgmanAddItem("Say \"Hi\"", "C:\\X.EXE", nullptr, 0), 0);
  DdeDisconnect();
  return Outcome();
}

TEST(DdeConversation, CommandsThatDoNotFitTheirBuffersAreNotSent) {
  PlatformRun run;
  ASSERT_EQ(run.Run(CommandsThatDoNotFit), 0) << run.TraceText();
  auto expected = GroupCommands(kLongestName, false);
  expected.push_back(DdeLine("[additem(C:\\" + std::string(178, 'A') + ",\"N\",,0)]", true));
  expected.push_back(DdeLine("[additem(C:\\X.EXE,\"Say \"Hi\"\",,0)]", false));
  // The refused group name and the refused long item leave no trace line; the quoted title does.
  EXPECT_EQ(run.Lines({"dde ", "exec "}), expected);
}

}  // namespace
