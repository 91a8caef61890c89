// Building the INF's Program Manager groups, run in the real platform with
// the Program Manager stand-in; and finding a component's destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/grp_reader.h"
#include "inf/inf.h"
#include "progman/progman.h"
#include "progress/progress.h"
#include "run.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"

namespace {

using progman_test::DdeLine;
using progman_test::Outcome;
using progman_test::PlatformRun;

// One character longer than kMaxGroupNameChars, so the second group in the list is too long for
// the commands; the first test expects it to be skipped while the progress bar still counts it
// ("bar 2/3" arrives with no DDE line before it).
const std::string kLongName(kMaxGroupNameChars + 1, 'L');

// Without groups, the INF holds only the caption and the executable's entry. With groups it adds a
// list of three group names and one section per group. Each line of a group's section gives the
// title, the component, the file, the icon path and the icon index, and later fields may be left
// out.
std::string TheInf(bool withGroups) {
  std::string inf = setup_test::Inf({
      "[dialog]",
      "caption=Mirastel Setup",
      "[data]",
      "executable=app,MIRA.EXE",
  });
  // NoGroupSectionBuildsNothing relies on this form of the INF to show that no conversation
  // starts.
  if (!withGroups) return inf;
  return inf + setup_test::Inf({
                   "[progman.groups]",
                   "Mirastel",
                   kLongName,
                   "\"Mirastel Extras\"",  // blanks outside quotes do not survive the INF's compaction
                   "[Mirastel]",
                   "Mirastel,app,MIRA.EXE,ICONS\\MIRA.ICO,2",  // the executable's own component
                   "\"Read Me\",docs,README.TXT",             // another component: opened with the executable
                   "Help,docs,HELP.TXT,,4",
                   "Sample,samples,SAMPLE.DAT",  // component not chosen
                   "Missing,docs,NOTHERE.TXT",   // file not there
                   "Folder,docs",                // the directory itself is no file
                   "Lonely",                     // no component at all
                   "[" + kLongName + "]",
                   "Lost,app,MIRA.EXE",
                   "[\"Mirastel Extras\"]",
                   "Tool,samples,TOOL.EXE",
               });
}

// Writes the files a finished install would leave. NOTHERE.TXT and every file of the "samples"
// component are absent, so their lines in the INF must give no item.
void InstallFiles(PlatformRun& run) {
  run.pc.WriteFile("A:\\SETUP.INF", TheInf(true));
  run.pc.WriteFile("C:\\MIRA\\MIRA.EXE", "MZ");
  run.pc.WriteFile("C:\\MIRA\\DOCS\\README.TXT", "read me");
  run.pc.WriteFile("C:\\MIRA\\DOCS\\HELP.TXT", "help");
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// What the install sequence has done before it builds the groups: the
// program's windows, the INF, the destination and an open progress dialog.
void PrepareInstall(HINSTANCE instance) {
  // The global is set before the progress classes and the DDE window are registered with it.
  hInstance = instance;
  EXPECT_TRUE(RegisterProgressClasses(0, instance));
  EXPECT_NE(CreateDdeWindow(instance, 0), 0);
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.lpszClassName = "GroupsTestMain";
  RegisterClass(&wc);
  // The progress dialog opened below takes this window as its owner, so the window must exist
  // first.
  MainDialog = CreateWindow("GroupsTestMain", "", WS_POPUP, 0, 0, 10, 10, 0, 0, instance, nullptr);
  EXPECT_NE(InfLoad("A:\\SETUP.INF"), nullptr);
  // DestDir is set here directly; each entry in g_entries still carries its own destination for
  // its component.
  lstrcpyn(DestDir, "C:\\MIRA");
  EXPECT_NE(ProgressOpen(MainDialog, 0), 0);
}

// "APP" differs in case from the INF's "app", so it is found only through the case-blind lookup.
// With no "samples" entry, the Sample and Tool lines are left out. The array is global so the
// child process inherits it.
ComponentEntry g_entries[] = {{"APP", "C:\\MIRA"}, {"docs", "C:\\MIRA\\DOCS"}};
BOOL g_result;

// Returns 10 on failure, so a test that expects Run to give 0 also checks that BuildGroups
// succeeded.
int Build(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  PrepareInstall(instance);
  g_result = BuildGroups(2, g_entries);
  return g_result ? 0 : 10;
}

TEST(BuildGroups, ItemsForWhatWasInstalledOneConversationPerGroup) {
  PlatformRun run;
  InstallFiles(run);
  ASSERT_EQ(run.Run([](HINSTANCE instance, HINSTANCE, LPSTR, int) {
              PrepareInstall(instance);
              EXPECT_TRUE(BuildGroups(2, g_entries));
              // By the end the progress dialog is closed and no atom named PROGMAN is left in the
              // global atom table.
              EXPECT_EQ(ProgressWindow, 0) << "closed at the end";
              EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
              return Outcome();
            }),
            0)
      << run.TraceText();

  // For each group the delete is answered no because the group does not exist yet, and the bare
  // showgroup is also answered no. The items of the Mirastel group open the documents with
  // MIRA.EXE because the executable is present. The Sample, Missing, Folder and Lonely lines give
  // nothing.
  const std::vector<std::string> expected = {
      DdeLine("[deletegroup(Mirastel)]", false),
      DdeLine("[creategroup(Mirastel)]", true),
      DdeLine("[showgroup(SW_SHOWNORMAL)]", false),
      DdeLine("[additem(C:\\MIRA\\MIRA.EXE,\"Mirastel\",C:\\MIRA\\ICONS\\MIRA.ICO,2)]", true),
      DdeLine("[additem(C:\\MIRA\\MIRA.EXE C:\\MIRA\\DOCS\\README.TXT,\"Read Me\",,0)]", true),
      DdeLine("[additem(C:\\MIRA\\MIRA.EXE C:\\MIRA\\DOCS\\HELP.TXT,\"Help\",,4)]", true),
      "bar 1/3",
      "bar 2/3",  // the name too long for the commands is skipped, and counted
      DdeLine("[deletegroup(Mirastel Extras)]", false),
      DdeLine("[creategroup(Mirastel Extras)]", true),
      DdeLine("[showgroup(SW_SHOWNORMAL)]", false),
      "bar 3/3",
  };
  auto lines = run.Lines({"dde ", "bar ", "exec "});
  // Only the lines after "bar 0/3" are compared, so trace lines from before the first group do not
  // matter.
  auto from = std::find(lines.begin(), lines.end(), "bar 0/3");
  ASSERT_NE(from, lines.end()) << run.TraceText();
  EXPECT_EQ(std::vector<std::string>(from + 1, lines.end()), expected);
  EXPECT_EQ(run.Lines({"dialog 100 shown"}).size(), 1u) << "the progress dialog stays hidden";
  // The last caption given to control 4001 names the first group, not the groups built after it.
  EXPECT_EQ(run.Lines({"progress 4001"}).back(), "progress 4001 \"Building Mirastel Group\"");

  // What Program Manager made of it.
  auto mirastel = progman_test::ReadGrp(run.pc.ReadFile("C:\\WINDOWS\\MIRASTEL.GRP"));
  ASSERT_EQ(mirastel.error, "");
  ASSERT_EQ(mirastel.items.size(), 3u);
  EXPECT_EQ(mirastel.items[0].iconPath, "C:\\MIRA\\ICONS\\MIRA.ICO");
  EXPECT_EQ(mirastel.items[0].iconIndex, 2);
  EXPECT_EQ(mirastel.items[1].title, "Read Me");
  // The icon path of the "Read Me" item is the executable, which is where its command starts.
  EXPECT_EQ(mirastel.items[1].iconPath, "C:\\MIRA\\MIRA.EXE");
  // The file is MIRASTE1.GRP because MIRASTEL.GRP already holds the first group, which shares the
  // same eight letters.
  auto extras = progman_test::ReadGrp(run.pc.ReadFile("C:\\WINDOWS\\MIRASTE1.GRP"));
  EXPECT_EQ(extras.name, "Mirastel Extras");
  // The only line in this group uses "samples", a component missing from g_entries.
  EXPECT_TRUE(extras.items.empty()) << "a group whose items are all left out is still made";
}

TEST(BuildGroups, WithoutTheExecutableDocumentsRunThemselves) {
  PlatformRun run;
  InstallFiles(run);
  run.pc.WriteFile("A:\\SETUP.INF", TheInf(true));
  // With the executable gone, each document becomes its own command and Mirastel's own item is
  // dropped, leaving two additem lines.
  std::filesystem::remove(run.pc.HostPath("C:\\MIRA\\MIRA.EXE"));
  ASSERT_EQ(run.Run(Build), 0) << run.TraceText();
  auto items = run.Lines({"dde \"[additem"});
  EXPECT_EQ(items, (std::vector<std::string>{DdeLine("[additem(C:\\MIRA\\DOCS\\README.TXT,\"Read Me\",,0)]", true),
                                             DdeLine("[additem(C:\\MIRA\\DOCS\\HELP.TXT,\"Help\",,4)]", true)}));
}

// On failure the progress dialog stays open and hidden, and the caller must close it.
int BuildWithoutAnswer(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  PrepareInstall(instance);
  EXPECT_FALSE(BuildGroups(2, g_entries));
  EXPECT_NE(ProgressWindow, 0) << "left open for the caller";
  EXPECT_FALSE(IsWindowVisible(ProgressWindow));
  return Outcome();
}

TEST(BuildGroups, NoProgramManagerStopsAtTheFirstGroup) {
  PlatformRun run;
  InstallFiles(run);
  run.options = {"--progman", "missing"};
  ASSERT_EQ(run.Run(BuildWithoutAnswer), 0) << run.TraceText();
  // PROGMAN is started and gives 2, no DDE line follows, and no "bar 1/" appears, so the first
  // group is never finished.
  EXPECT_EQ(run.Lines({"dde ", "exec "}), std::vector<std::string>{"exec \"PROGMAN\" -> 2"});
  EXPECT_TRUE(run.Lines({"bar 1/"}).empty());
}

TEST(BuildGroups, NoGroupSectionBuildsNothing) {
  PlatformRun run;
  InstallFiles(run);
  run.pc.WriteFile("A:\\SETUP.INF", TheInf(false));
  ASSERT_EQ(run.Run(BuildWithoutAnswer), 0) << run.TraceText();
  // Without a group section BuildGroups returns FALSE, and it neither starts Program Manager nor
  // sets a "Building" caption.
  EXPECT_TRUE(run.Lines({"dde ", "exec ", "progress 4001 \"Building"}).empty());
}

int PaintedBehindTheProgram(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  PrepareInstall(instance);
  EXPECT_TRUE(BuildGroups(2, g_entries));
  MSG msg;
  PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);  // Program Manager paints when the program waits
  HWND progman = FindWindow("Progman", nullptr);
  EXPECT_NE(progman, 0);
  HDC dc = GetDC(progman);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // Group windows tile from (4, 4): "Mirastel" on the left, inactive, and
  // "Mirastel Extras", made last and in front, on the right.
  EXPECT_EQ(GetPixel(dc, 150, 7), GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(GetPixel(dc, 458, 7), GetSysColor(COLOR_ACTIVECAPTION));
  int ink = 0;
  const int iconTop = 4 + 1 + tm.tmHeight + 4 + 4;  // frame, caption, grid margin
  // The window scans the 32×32 cell of the first icon, 24 pixels in from the group's inner edge,
  // and counts its black pixels.
  for (int y = iconTop; y < iconTop + 32; ++y)
    for (int x = 4 + 1 + 24; x < 4 + 1 + 24 + 32; ++x) ink += GetPixel(dc, x, y) == RGB(0, 0, 0);
  EXPECT_GT(ink, 20) << "the first item's icon is drawn";
  ReleaseDC(progman, dc);
  return Outcome();
}

TEST(BuildGroups, ProgramManagerShowsTheGroups) {
  PlatformRun run;
  InstallFiles(run);
  ASSERT_EQ(run.Run(PaintedBehindTheProgram), 0) << run.TraceText();
}

TEST(FindComponentDestination, FirstMatchWithoutRegardToCase) {
  // "Docs" and "DOCS" both match "docs"; the first one wins, which gives C:\APP\DOCS.
  ComponentEntry entries[] = {{"app", "C:\\APP"}, {"Docs", "C:\\APP\\DOCS"}, {"DOCS", "D:\\OTHER"}, {"empty", ""}};
  struct Case {
    const char* component;
    BOOL found;
    const char* result;
  };
  // "ap" is only a prefix, so it does not match. When nothing matches, the call returns 0 and
  // leaves the buffer as it was. An empty destination still counts as found and copies "".
  const Case kCases[] = {
      {"APP", 1, "C:\\APP"}, {"docs", 1, "C:\\APP\\DOCS"}, {"empty", 1, ""}, {"none", 0, "unchanged"}, {"ap", 0, "unchanged"},
  };
  for (const Case& c : kCases) {
    char result[kTextBytes] = "unchanged";
    EXPECT_EQ(FindComponentDestination(result, kTextBytes, c.component, 4, entries), c.found) << c.component;
    EXPECT_STREQ(result, c.result) << c.component;
  }
  // A 5-byte buffer keeps 4 characters and the terminator, "C:\A", and the call still reports a
  // match.
  char small[5];
  EXPECT_TRUE(FindComponentDestination(small, sizeof small, "docs", 4, entries));
  EXPECT_STREQ(small, "C:\\A") << "cut to the buffer";
}

}  // namespace
