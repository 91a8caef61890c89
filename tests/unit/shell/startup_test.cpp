// Start-up run in process: the main dialog it makes, and the silent ways it
// gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "progman/progman.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace {

using setup_test::Inf;

std::vector<std::string> ChildTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char text[kTextBytes];
    GetWindowText(child, text, kTextBytes);
    texts.push_back(text);
  }
  return texts;
}

LRESULT SendField(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessage(MainDialog, 11, message, wParam, lParam);
}

int RuntimeDialog(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
  EXPECT_TRUE(StartSetup(instance, prev));
  EXPECT_NE(MainDialog, 0);
  EXPECT_TRUE(IsWindowVisible(MainDialog));
  EXPECT_STREQ(SourceDir, "B:\\DISK1\\");
  EXPECT_STREQ(InfDir, "B:\\DISK1\\");
  EXPECT_STREQ(Caption, "Demo Setup");
  EXPECT_STREQ(FiltersName, "filters");
  EXPECT_STREQ(LowMemoryText, "Warning: Insufficient memory to update autoexec.bat.");

  char caption[kTextBytes];
  GetWindowText(MainDialog, caption, kTextBytes);
  EXPECT_STREQ(caption, "Demo Setup");
  // A line whose key is missing keeps its section.key text.
  const std::vector<std::string> want = {"Welcome to Demo", "dialog.line1", "Second line", "", "Copy to:",
                                         "C:\\DEMO", "Continue", "Cancel"};
  EXPECT_EQ(ChildTexts(MainDialog), want);

  // The field has the focus with its whole text selected, and takes at most
  // 65 characters when typed into.
  HWND field = GetDlgItem(MainDialog, 11);
  EXPECT_EQ(GetFocus(), field);
  EXPECT_EQ(SendField(EM_GETSEL), MAKELONG(0, 7));
  for (int i = 0; i < 70; ++i) SendMessage(field, WM_CHAR, 'X', 0);
  EXPECT_EQ(SendField(WM_GETTEXTLENGTH), 65);

  // Continue follows the field: disabled while it is empty.
  HWND continueButton = GetDlgItem(MainDialog, IDOK);
  SetDlgItemText(MainDialog, 11, "");
  EXPECT_FALSE(IsWindowEnabled(continueButton));
  SetDlgItemText(MainDialog, 11, "D");
  EXPECT_TRUE(IsWindowEnabled(continueButton));
  return ::testing::Test::HasFailure() ? 1 : 0;
}

const std::string kRuntimeInf = Inf({"[dialog]", "caption=\"Demo Setup\"", "line0=\"Welcome to Demo\"", "line2=\"Second line\"",
                                     "line3=", "[data]", "defdir=C:\\DEMO"});

TEST(StartSetup, MakesTheRuntimeDialogFromTheInf) {
  setup_test::SimulatedPc pc;
  pc.Disk('C');
  pc.WriteFile("B:\\DISK1\\SETUP.INF", kRuntimeInf);
  std::vector<std::string> args = pc.DriveArgs();
  args.insert(args.end(), {"--program", "B:\\DISK1\\SETUP.EXE"});
  EXPECT_EQ(program_test::RunEntry(RuntimeDialog, args), 0);
}

int ListDialog(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
  EXPECT_TRUE(StartSetup(instance, prev));
  HWND list = GetDlgItem(MainDialog, 19);
  EXPECT_NE(list, 0) << "not the list dialog";
  // Field 2 is shown, field 1 when there is none; "select" in field 3, in
  // any case, starts the item selected. The list keeps the INF's order.
  const char* items[] = {"Program files", "Samples", "extras", "", "Zebra"};
  const BOOL selected[] = {TRUE, FALSE, FALSE, TRUE, FALSE};
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) {
    char text[kTextBytes] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, items[i]) << i;
    EXPECT_EQ(SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) != 0, selected[i] != 0) << i;
  }
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(StartSetup, MakesTheListDialogWithTheComponentsOfTheInf) {
  setup_test::SimulatedPc pc;
  pc.Disk('C');
  pc.WriteFile("A:\\SETUP.INF", Inf({"[data]", "listbox=yes", "[sections]", "prog,\"Program files\",select",
                                     "samples,Samples,no", "extras", "empty,,SELECT", "zebra,Zebra,selected"}));
  EXPECT_EQ(program_test::RunEntry(ListDialog, pc.DriveArgs()), 0);
}

LRESULT RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_CREATE ? -1 : DefWindowProc(hwnd, message, wParam, lParam);
}

// A class that is already there makes a registration fail, and its windows
// refuse to be made.
void Preregister(LPCSTR name) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RefusingProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

int WithoutProgressClasses(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int show) {
  hInstance = instance;
  Preregister("STEXT");
  return WinMain(instance, prev, cmdLine, show);
}

int WithoutDdeWindow(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int show) {
  hInstance = instance;
  Preregister("ddeClass");
  return WinMain(instance, prev, cmdLine, show);
}

// A button class of the program's own hides the system's: the main dialog
// cannot be created.
int WithoutMainDialog(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int show) {
  hInstance = instance;
  Preregister("BUTTON");
  return WinMain(instance, prev, cmdLine, show);
}

int QuitPosted(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int show) {
  PostQuitMessage(0);
  return WinMain(instance, prev, cmdLine, show);
}

// Giving up after the INF was found shows nothing and ends with 0 (also when
// the main dialog cannot be made: there would be nothing to wait for); a
// quit that reaches the main loop ends it with 1.
TEST(WinMain, ExitCodesOfTheSilentEnds) {
  struct Case {
    program_test::Entry entry;
    const char* name;
    int exitCode;
    bool dialogShown;
  };
  const Case cases[] = {
      {WithoutProgressClasses, "progress classes", 0, false},
      {WithoutDdeWindow, "DDE window", 0, false},
      {WithoutMainDialog, "main dialog", 0, false},
      {QuitPosted, "quit", 1, true},
  };
  for (const auto& c : cases) {
    setup_test::SimulatedPc pc;
    pc.Disk('C');
    pc.WriteFile("A:\\SETUP.INF", kRuntimeInf);
    setup_test::RunResult run = program_test::RunEntryOn(c.entry, pc);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    const auto& lines = run.traceLines;
    bool shown = std::find(lines.begin(), lines.end(), "dialog 12 shown") != lines.end();
    EXPECT_EQ(shown, c.dialogShown) << c.name;
    for (const auto& line : lines) EXPECT_NE(line.rfind("message ", 0), 0u) << c.name << ": " << line;
  }
}

// The program's resources without one string.
struct ResourcesWithout {
  explicit ResourcesWithout(unsigned id) : table(ProgramResources()) {
    for (int i = 0; i < table.stringCount; ++i)
      if (table.strings[i].id != id) strings.push_back(table.strings[i]);
    table.strings = strings.data();
    table.stringCount = static_cast<int>(strings.size());
  }
  win::rc::ResourceTable table;
  std::vector<win::rc::StringEntry> strings;
};

// Without string 323 or 337 Setup gives up silently, with 0.
TEST(WinMain, MissingStartupStringsEndWithZero) {
  for (unsigned id : {323u, 337u}) {
    setup_test::SimulatedPc pc;
    pc.Disk('C');
    pc.WriteFile("A:\\SETUP.INF", kRuntimeInf);
    ResourcesWithout resources(id);
    ASSERT_EQ(resources.strings.size() + 1, static_cast<size_t>(ProgramResources().stringCount));
    setup_test::RunResult run = program_test::RunEntryOn(WinMain, pc, {}, &resources.table);
    EXPECT_EQ(run.exitCode, 0) << id;
    EXPECT_EQ(run.trace, "exit 0\n") << id;
  }
}

}  // namespace
