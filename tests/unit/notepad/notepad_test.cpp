// The Notepad stand-in: started by WinExec, it shows a file of the simulated
// PC in a window of its own and goes with its close box.
#include <gtest/gtest.h>

#include <string>

#include "support/run_in_child.h"
#include "support/setup_run.h"
#include "windows.h"

namespace {

// One Notepad run: the WinExec command line, the title the window must show and the text its edit
// child must hold.
struct Case {
  const char* command;
  const char* title;
  std::string text;
};

// The current case and the failure count before it live in globals, since OpenNotepad is passed to
// RunPlatform as a plain entry point with nothing else to carry them.
Case TheCase;
int FailuresBefore = 0;

// Counts the result parts recorded so far in the current test; comparing with FailuresBefore tells
// whether the current case added any.
int Failures() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

std::string TextOf(HWND window) {
  char text[512];
  GetWindowText(window, text, sizeof text);
  return text;
}

// The edit child must cover the client area exactly: its top-left at the client origin in screen
// coordinates, and its size equal to the client rectangle's right and bottom, which are the width
// and height because a client rectangle starts at 0,0.
void ExpectEditFillsClient(HWND notepad, HWND edit) {
  RECT client;
  RECT box;
  GetClientRect(notepad, &client);
  GetWindowRect(edit, &box);
  POINT origin{0, 0};
  ClientToScreen(notepad, &origin);
  EXPECT_EQ(box.left, origin.x);
  EXPECT_EQ(box.top, origin.y);
  EXPECT_EQ(box.right - box.left, client.right);
  EXPECT_EQ(box.bottom - box.top, client.bottom);
}

int OpenNotepad(HINSTANCE, HINSTANCE, LPSTR, int) {
  // WinExec returns a value above 31 on success.
  EXPECT_GT(WinExec(TheCase.command, SW_SHOWNORMAL), 31u);
  HWND notepad = FindWindow("Notepad", nullptr);
  if (!notepad) {
    ADD_FAILURE() << "no Notepad window";
    return 1;
  }
  EXPECT_EQ(TextOf(notepad), TheCase.title);
  EXPECT_EQ(GetParent(notepad), 0) << "a top-level window of its own";
  EXPECT_TRUE(IsWindowVisible(notepad));

  HWND edit = GetWindow(notepad, GW_CHILD);
  char cls[16] = "";
  GetClassName(edit, cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "EDIT");
  const DWORD style = static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE));
  EXPECT_EQ(style & (ES_MULTILINE | WS_VSCROLL | WS_HSCROLL), static_cast<DWORD>(ES_MULTILINE | WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(TextOf(edit), TheCase.text);
  ExpectEditFillsClient(notepad, edit);
  // After a move and resize, the edit child must still fill the client area.
  MoveWindow(notepad, 10, 20, 300, 200, TRUE);
  ExpectEditFillsClient(notepad, edit);

  // WM_CLOSE, as the close box sends it, must destroy the window.
  SendMessage(notepad, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(notepad));
  // Exits with 1 only when this case added failures; the test expects 0 from RunPlatform.
  return Failures() > FailuresBefore ? 1 : 0;
}

TEST(Notepad, ShowsTheNamedFileAndClosesWithItsCloseBox) {
  setup_test::TempDir drive("notepad-c");
  // OEM 0x82 is e acute, 0xE9 in the Windows character set; a bare LF ends
  // a line as CR LF does.
  setup_test::WriteHostFile(drive.path() / "DOCS" / "OEM.TXT", "caf\x82\nline two\r\n");
  // A second file with a lower-case path in the command checks that names are matched without
  // regard to case.
  setup_test::WriteHostFile(drive.path() / "DOCS" / "LOWER.TXT", "x");
  // The title shows the file name in capitals; spaces around the command are ignored; a missing
  // file shows a message instead of its text; no argument gives an empty untitled window.
  const Case cases[] = {
      {"NOTEPAD C:\\DOCS\\OEM.TXT", "Notepad - OEM.TXT", "caf\xE9\r\nline two\r\n"},
      {"NOTEPAD   c:\\docs\\lower.txt  ", "Notepad - LOWER.TXT", "x"},
      {"NOTEPAD C:\\DOCS\\NOPE.TXT", "Notepad - NOPE.TXT", "Cannot find file NOPE.TXT."},
      {"NOTEPAD", "Notepad - (untitled)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TheCase = c;
    FailuresBefore = Failures();
    const auto trace = drive.path() / "trace.txt";
    EXPECT_EQ(support::RunPlatform({"--ui", "headless", "--drive", "C=" + drive.path().string(), "--trace", trace.string()},
                                   OpenNotepad),
              0);
    const auto lines = setup_test::SplitLines(setup_test::ReadHostFile(trace));
    // The trace's first line must be the exec of this command: "exec ", the quoted command, then "
    // -> ".
    EXPECT_EQ(lines.front().rfind("exec " + setup_test::TraceQuote(c.command) + " -> ", 0), 0u) << lines.front();
  }
}

}  // namespace
