// The read-me offer at the end of an installation, and Notepad showing it.
#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "gdi/surface.h"
#include "unit/component/scenario.h"

namespace {

using component_test::Distribution;
using component_test::Job;
using component_test::Outcome;
using setup_test::MessageLine;

// The read-me question text, with the path that OfferReadme resolved.
std::string Question(const std::string& path) {
  return "The file " + path + " contains important information about this release.  Would you like to view the file now?";
}

constexpr unsigned kQuestionFlags = 0x1044;  // system-modal, information icon, Yes and No

Distribution WithReadme(const std::string& value) {
  // The one value under test is the only line in [data].
  return Distribution(setup_test::Inf({"[dialog]", "caption=Widget", "[data]", value}));
}

Job ReadmeOnly() {
  Job job;
  // With an empty section, the child skips CopyComponent and only calls OfferReadme.
  job.section = "";
  job.readme = true;
  return job;
}

TEST(OfferReadme, AsksOnlyAboutAFileThatIsThere) {
  struct Case {
    const char* name;
    const char* value;
    const char* file;   // written before the run, "" for none
    const char* asked;  // the path in the question, "" for no question
  };
  // A bare name is looked up in C:\APP. A path is taken as written, up to the first comma. A path
  // elsewhere never falls back to the destination, and a missing file or key asks nothing.
  const Case cases[] = {
      {"in the destination", "readme=README.TXT", "C:\\APP\\README.TXT", "C:\\APP\\README.TXT"},
      {"path as written", "readme=C:\\DOCS\\README.TXT,extra", "C:\\DOCS\\README.TXT", "C:\\DOCS\\README.TXT"},
      {"missing file", "readme=README.TXT", "", ""},
      {"path not in the destination", "readme=C:\\DOCS\\README.TXT", "C:\\APP\\README.TXT", ""},
      {"no value", "other=README.TXT", "C:\\APP\\README.TXT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Distribution dist = WithReadme(c.value);
    if (*c.file) dist.pc.WriteFile(c.file, "read me\r\n");
    const bool asks = *c.asked != '\0';
    Outcome run = dist.Run(ReadmeOnly(), asks ? "wait message \"important\"\nanswer no\n" : "");
    ASSERT_EQ(run.exitCode, 0) << run.run.trace;
    if (asks) {
      EXPECT_TRUE(run.Has(MessageLine("Widget", Question(c.asked), kQuestionFlags, IDNO))) << run.run.trace;
      // OfferReadme returns the answer's id, here IDNO. When nothing was asked it returns 0.
      EXPECT_EQ(run["readme"], "7");
    } else {
      EXPECT_TRUE(run.run.LinesStartingWith("message ").empty()) << run.run.trace;
      EXPECT_EQ(run["readme"], "0");
    }
    EXPECT_TRUE(run.run.LinesStartingWith("exec ").empty());
  }
}

TEST(OfferReadme, YesShowsTheFileInNotepad) {
  // The value is in lower case, yet the question and the command show the upper-case name.
  Distribution dist = WithReadme("readme=readme.txt");
  dist.pc.WriteFile("C:\\APP\\README.TXT", "Widget 1.0\r\n\r\nRead this first.\r\n");
  setup_test::TempDir shots("component-shot");
  Job job = ReadmeOnly();
  job.screenshot = (shots.path() / "notepad.png").string();
  Outcome run = dist.Run(job, "wait message \"important\"\nanswer yes\n");
  ASSERT_EQ(run.exitCode, 0) << run.run.trace;

  // OpenFile's fully qualified name goes into the question and the command.
  EXPECT_TRUE(run.Has(MessageLine("Widget", Question("C:\\APP\\README.TXT"), kQuestionFlags, IDYES))) << run.run.trace;
  const auto execs = run.run.LinesStartingWith("exec \"NOTEPAD C:\\\\APP\\\\README.TXT\" -> ");
  ASSERT_EQ(execs.size(), 1u) << run.run.trace;
  const int result = std::stoi(execs[0].substr(execs[0].rfind(' ') + 1));
  // A Notepad start above 31 is the success range for WinExec, and OfferReadme passes that value
  // straight back.
  EXPECT_GT(result, 31);
  EXPECT_EQ(run["readme"], std::to_string(result));
  EXPECT_EQ(run["notepad"], "Notepad - README.TXT");
  EXPECT_EQ(run["notepadtext"], setup_test::TraceQuote("Widget 1.0\r\n\r\nRead this first.\r\n"));

  // The screen shows the file's first line inside the edit, and white below
  // the text.
  win::gdi::Surface screen(1, 1);
  ASSERT_TRUE(win::display::LoadPng(job.screenshot, &screen));
  int left, top, right, bottom;
  ASSERT_EQ(sscanf(run["edit"].c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom), 4);
  int ink = 0;
  // Counts black pixels in a 15-row strip along the top of the edit. Twenty or more means that the
  // first line of text was drawn.
  for (int y = top + 1; y < top + 16; ++y)
    for (int x = left + 1; x < left + 100; ++x) ink += screen.At(x, y) == 0x000000;
  EXPECT_GT(ink, 20) << "no text in the first line";
  // Row 80 lies below the three lines of text and must be plain white across the edit.
  for (int x = left + 4; x < left + 100; ++x) EXPECT_EQ(screen.At(x, top + 80), 0xFFFFFFu) << x;
}

}  // namespace
