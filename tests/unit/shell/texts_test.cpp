// The string table as LoadText gives it, and the program's message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/strings.h"
#include "shell/shell.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace {

// Each id in the first list must load, so an id the program asks for but the table lacks fails
// here with that id printed.
int LoadTexts(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Every id the program loads is there.
  const UINT used[] = {300, 304, 305, 306, 308, 309, 310, 311, 312, 313, 314, 317, 323, 324, 325, 326, 327,
                       329, 330, 331, 332, 333, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348,
                       500, 501, 502, 503, 505, 506, 507, 508, 509, 20000, 20029};
  for (UINT id : used) EXPECT_NE(LoadText(id), nullptr) << id;

  struct Case {
    UINT id;
    const char* text;  // nullptr: no such text
  };
  // Ids from 20000 up hold DOS error texts at 20000 plus the DOS error number, such as 20002 for
  // error 2; numbers without a text of their own, and an id like 1 that is not in the table, give
  // nullptr rather than an empty string.
  const Case cases[] = {
      {300, ".INF"},
      {314, "Installation is not complete.  Are you sure you want to exit Setup?"},
      {343, "Setup has detected that some of the files to be copied to the specified directory already exist in that "
            "directory.  Should Setup overwrite them?"},
      {500, "Out of disk space\n"},
      {508, "There is not enough disk space to copy the requested files.  An additional %ldK is required.  Continue "
            "anyway?"},
      {20000, "DOS Error #%d"},
      {20002, "File not found"},
      {20005, "Access denied"},
      {20016, "Attempt to remove the current directory"},
      {20018, "No more files"},
      {20029, "Write error"},
      {20014, nullptr},  // reserved in DOS: no text of its own
      {20001, nullptr},
      {20019, nullptr},
      {1, nullptr},
  };
  for (const auto& c : cases) {
    LPSTR text = LoadText(c.id);
    // A nullptr expectation only checks that the text is absent, so the comparisons below are
    // skipped.
    if (!c.text) {
      EXPECT_EQ(text, nullptr) << c.id;
      continue;
    }
    // A missing text is reported and skipped here, so a null pointer never reaches EXPECT_STREQ.
    if (!text) {
      ADD_FAILURE() << c.id << " is missing";
      continue;
    }
    EXPECT_EQ(text, SharedText) << "without a buffer the text goes to SharedText";
    EXPECT_STREQ(text, c.text);
  }

  // With the caller's buffer the text is written there and that same pointer comes back; passing
  // nullptr falls back to SharedText.
  char own[kTextBytes] = "untouched";
  EXPECT_EQ(LoadText(IDS_FILTERS, own), own);
  EXPECT_STREQ(own, "filters");
  EXPECT_EQ(LoadText(IDS_FILTERS, nullptr), SharedText);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(LoadText, GivesTheTableTextsAndNoneForAnIdWithout) { EXPECT_EQ(program_test::RunEntry(LoadTexts), 0); }

// The three boxes are answered by the script in call order (ok, no, ok); the LONG 70000 needs %ld
// because it does not fit in 16 bits.
int Messages(HINSTANCE, HINSTANCE, LPSTR, int) {
  lstrcpyn(Caption, "Demo Setup");
  EXPECT_EQ(ShowMessage(0, MB_ICONINFORMATION, "Copy %s to %d places, %ldK", "FILE.TXT", 3, static_cast<LONG>(70000)),
            IDOK);
  // 400 characters are passed in, and the trace shows 299 kept; the style MB_YESNO | MB_DEFBUTTON2
  // shows there as 0x0104.
  EXPECT_EQ(ShowMessage(0, MB_YESNO | MB_DEFBUTTON2, "%s", std::string(400, 'x').c_str()), IDNO);
  Caption[0] = '\0';
  EXPECT_EQ(ShowMessage(0, MB_OK, "no title"), IDOK);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

// The title is Caption; an empty Caption gives an empty title, not "Error";
// the text is cut to 299 characters.
TEST(ShowMessage, FormatsTheTextUnderTheInfCaption) {
  setup_test::SimulatedPc pc;
  setup_test::RunOptions options;
  options.script = "answer ok\nanswer no\nanswer ok\n";
  setup_test::RunResult run = program_test::RunEntryOn(Messages, pc, options);
  EXPECT_EQ(run.exitCode, 0);
  auto has = [&](const std::string& line) { return run.HasLine(line); };
  // 0x0040 is MB_ICONINFORMATION, the style passed in the first call.
  EXPECT_TRUE(has(setup_test::MessageLine("Demo Setup", "Copy FILE.TXT to 3 places, 70000K", 0x0040, IDOK)));
  EXPECT_TRUE(has(setup_test::MessageLine("Demo Setup", std::string(299, 'x'), 0x0104, IDNO)));
  EXPECT_TRUE(has(setup_test::MessageLine("", "no title", 0x0000, IDOK)));
}

}  // namespace
