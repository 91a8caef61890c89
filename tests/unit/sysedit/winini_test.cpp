// WIN.INI entries of the INF, written through the platform's profile calls in
// a real (headless) run: the `profile` trace events and WIN.INI itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inf/inf.h"
#include "scripted_run.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"
#include "transfer/transfer.h"

namespace {

using sysedit_test::ScriptedRun;

// WriteEntries reads this in the child, which inherits the value set before each run. A null
// pointer and an empty string are separate cases below.
const char* FiltersDir;  // what the install sequence would pass

// Loads the INF from the simulated disk and makes C:\MIRASTEL current, where a relative name such
// as VIEW.DLL below is found. It then writes the entries; the exit code tells whether any
// expectation failed in the child.
int WriteEntries(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  CurrentImage = InfLoad("C:\\SETUP.INF");
  EXPECT_NE(CurrentImage, nullptr);
  DosChangeDir("C:\\MIRASTEL");
  WriteWinIniEntries(FiltersDir);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

// Builds the trace line of one profile write, with each field quoted the way the trace quotes it.
std::string Profile(const std::string& section, const std::string& key, const std::string& value) {
  using setup_test::TraceQuote;
  return "profile " + TraceQuote(section) + " " + TraceQuote(key) + " " + TraceQuote(value);
}

struct Case {
  const char* name;
  const char* filtersDir;
  std::vector<std::string> infLines;  // lines of [win.ini]; none: no such section
  std::vector<std::string> events;    // the profile events, in order
};

TEST(WinIniEntries, WritesEachLineAsItsFieldsSay) {
  const std::string edge(113, 'T');  // 15 + 16 + 113 + 5 = 149: still fits
  // Lines with fewer than three fields, or with an empty section or key, give no event. A
  // "filters:" prefix, in any case, becomes the filters directory, and the file path is
  // lower-cased while the rest of the value is kept. GIF.FLT, the only listed .FLT file missing
  // from the disk, gives no event; neither does Long, one character past Edge. Extensions values
  // are written as given, and a repeated key is written again, in order.
  const Case cases[] = {
      {"mixed lines",
       "C:\\DEST\\FILTERS",
       {"Extensions,xyz,VIEWER.EXE", "Extensions,abc", "Mirastel,Tiff,filters:TIFF.FLT,TIF",
        "Mirastel,Pcx,FILTERS:pcx.flt,PCX", "Mirastel,Gif,filters:GIF.FLT,GIF", "Mirastel,View,C:\\MIRASTEL\\VIEW.DLL,Yes",
        "Mirastel,Rel,VIEW.DLL,Yes", "Mirastel,,X", ",Key,X", "Mirastel,Edge,filters:TIFF.FLT," + edge,
        "Mirastel,Long,filters:TIFF.FLT," + edge + "T", "Extensions,xyz,OTHER.EXE"},
       {Profile("Extensions", "xyz", "VIEWER.EXE"), Profile("Mirastel", "Tiff", "c:\\dest\\filters\\tiff.flt,TIF"),
        Profile("Mirastel", "Pcx", "c:\\dest\\filters\\pcx.flt,PCX"),
        Profile("Mirastel", "View", "c:\\mirastel\\view.dll,Yes"), Profile("Mirastel", "Rel", "view.dll,Yes"),
        Profile("Mirastel", "Edge", "c:\\dest\\filters\\tiff.flt," + edge), Profile("Extensions", "xyz", "OTHER.EXE")}},
      {"no filters directory: the root of the current drive",
       nullptr,
       {"Mirastel,Root,filters:ROOT.FLT,R"},
       {Profile("Mirastel", "Root", "\\root.flt,R")}},
      {"filters directory at a drive root", "D:\\", {"Mirastel,Tiff,filters:TIFF.FLT,TIF"},
       {Profile("Mirastel", "Tiff", "d:\\tiff.flt,TIF")}},
      {"quoted value keeps its blanks", "", {"Extensions,txt,\"notepad.exe ^.txt\""},
       {Profile("Extensions", "txt", "notepad.exe ^.txt")}},
      {"no [win.ini] section", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun run;
    std::string inf = "[data]\r\ndefdir=C:\\MIRASTEL\r\n";
    // The header is added only when there are lines, so the last case has no [win.ini] section at
    // all.
    if (!c.infLines.empty()) inf += "[win.ini]\r\n";
    for (const auto& line : c.infLines) inf += line + "\r\n";
    run.pc.WriteFile("C:\\SETUP.INF", inf);
    for (const char* file : {"C:\\DEST\\FILTERS\\TIFF.FLT", "C:\\DEST\\FILTERS\\PCX.FLT", "C:\\MIRASTEL\\VIEW.DLL",
                             "C:\\ROOT.FLT", "D:\\TIFF.FLT"})
      run.pc.WriteFile(file, "");
    FiltersDir = c.filtersDir;
    ASSERT_EQ(run.Run(WriteEntries), 0) << run.TraceText();
    EXPECT_EQ(run.TracedStartingWith("profile "), c.events) << run.TraceText();
    // When no entries are written, WIN.INI is not even created.
    if (c.events.empty()) {
      EXPECT_FALSE(run.pc.Exists("C:\\WINDOWS\\WIN.INI"));
    }
  }
}

TEST(WinIniEntries, KeepsEverythingElseOfWinIni) {
  const std::vector<std::string> before = {
      "; my settings", "[windows]", "load=", "", "[Extensions]", "txt=notepad.exe ^.txt", "; keep me", "",
      "[Other]", "a=1",
  };
  std::string text;
  for (const auto& line : before) text += line + "\r\n";
  ScriptedRun run;
  run.pc.WriteFile("C:\\WINDOWS\\WIN.INI", text);
  // The INF adds a key to an existing section, creates [Mirastel] and replaces a=1 in [Other].
  run.pc.WriteFile("C:\\SETUP.INF", "[win.ini]\r\nExtensions,xyz,VIEWER.EXE\r\nMirastel,Key,Value\r\nOther,a,2\r\n");
  // This file puts C:\MIRASTEL on the disk for the directory change in WriteEntries.
  run.pc.WriteFile("C:\\MIRASTEL\\README.TXT", "");
  FiltersDir = nullptr;
  ASSERT_EQ(run.Run(WriteEntries), 0) << run.TraceText();

  std::vector<std::string> after = setup_test::SplitLines(run.pc.ReadFile("C:\\WINDOWS\\WIN.INI"));
  // Lines are compared without the CR that the split leaves at their ends.
  for (auto& line : after)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  // Every line that was there is still there, in its order, apart from the
  // value that was replaced where it stood.
  size_t at = 0;
  // Each old line is searched for from where the previous one was found, so a line that is lost or
  // out of order fails.
  for (const auto& line : before) {
    std::string expected = line == "a=1" ? "a=2" : line;
    while (at < after.size() && after[at] != expected) ++at;
    EXPECT_LT(at, after.size()) << "lost: " << expected;
  }
  auto has = [&](const std::string& line) { return std::find(after.begin(), after.end(), line) != after.end(); };
  EXPECT_TRUE(has("xyz=VIEWER.EXE"));
  EXPECT_TRUE(has("[Mirastel]"));
  EXPECT_TRUE(has("Key=Value"));
  EXPECT_FALSE(has("a=1"));
}

}  // namespace
