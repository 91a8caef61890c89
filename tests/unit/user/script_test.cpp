// The script parser: what good lines become and how bad lines are reported.
#include <gtest/gtest.h>

#include <ostream>

#include "script/script.h"
#include "windows.h"

namespace {

using win::script::Command;
using win::script::Parse;
using win::script::Script;

// One bad line, placed second in a script, and the message expected after the "s.txt:2: " prefix.
struct BadLine {
  const char* line;
  const char* error;  // the whole message for script "s.txt", line 2
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << "'" << c.line << "'"; }

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheFileTheLineAndTheReason) {
  Script script;
  std::string error;
  EXPECT_FALSE(Parse(std::string("# first line\n") + GetParam().line + "\nclick 1\n", "s.txt", &script, &error));
  EXPECT_EQ(error, std::string("s.txt:2: ") + GetParam().error);
}

// Messages quote the offending word where there is one; "wait window 3" names 'window', while a
// bare "wait" does not. A quoted first word is text, never a command.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrors,
                         ::testing::Values(BadLine{"frobnicate 3", "unknown command 'frobnicate'"},
                                           BadLine{"wait", "wait needs dialog, message or bar"},
                                           BadLine{"wait window 3", "wait needs dialog, message or bar, not 'window'"},
                                           BadLine{"wait dialog twelve", "bad dialog id 'twelve'"},
                                           BadLine{"wait message Setup", "wait message needs a text in double quotes"},
                                           BadLine{"wait bar", "missing argument for wait"},
                                           BadLine{"set 11 \"C:\\DIR", "unterminated text"},
                                           BadLine{"set 11 \"a\"b", "a text must be followed by a blank"},
                                           BadLine{"set 11", "missing argument for set"},
                                           BadLine{"click 1 2", "too many arguments for click"},
                                           BadLine{"select 19 0 x", "bad item number 'x'"},
                                           BadLine{"key Home", "unknown key 'Home'"},
                                           BadLine{"answer maybe", "unknown answer 'maybe'"},
                                           BadLine{"insert 1 2", "bad drive '1'"},
                                           BadLine{"insert A two", "bad disk number 'two'"},
                                           BadLine{"pause -1", "bad number of seconds '-1'"},
                                           BadLine{"pause soon", "bad number of seconds 'soon'"},
                                           BadLine{"\"click\" 1", "a line must start with a command"}));

// Comment and blank lines make no steps, trailing comments are dropped, and a CRLF ending is
// accepted like LF.
TEST(Script, GoodLinesAndTheirArguments) {
  Script script;
  std::string error;
  ASSERT_TRUE(Parse("  # comment\n"
                    "\n"
                    "wait dialog 12   # trailing comment\n"
                    "set 11 \"C:\\DIR \"\"x\"\"\"\r\n"
                    "setlines 21 \"one\" \"\" \"three\"\n"
                    "select 19\n"
                    "key Ctrl+Enter\n"
                    "key \"#\"\n"
                    "type \"d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC\"\n"
                    "answer Retry\n"
                    "insert b: 2\n"
                    "pause 0.25\n"
                    "wait message \"\"\n",
                    "ok.txt", &script, &error))
      << error;
  // Thirteen physical lines, minus one comment line and one blank line, leave 11 steps.
  ASSERT_EQ(script.steps.size(), 11u);
  const auto& s = script.steps;
  EXPECT_EQ(s[0].command, Command::WaitDialog);
  EXPECT_EQ(s[0].id, 12);
  EXPECT_EQ(s[0].line, 3);
  // Worked example: the source text "C:\DIR ""x""" becomes C:\DIR "x".
  EXPECT_EQ(s[1].texts, std::vector<std::string>{"C:\\DIR \"x\""}) << "backslash literal, quote doubled";
  EXPECT_EQ(s[2].texts, (std::vector<std::string>{"one", "", "three"}));
  EXPECT_TRUE(s[3].numbers.empty()) << "select with no item selects nothing";
  // A chord becomes its virtual keys in the written order: Ctrl first, then Enter.
  EXPECT_EQ(s[4].key.keys, (std::vector<int>{VK_CONTROL, VK_RETURN}));
  EXPECT_EQ(s[5].key.ch, '#') << "a quoted # is a character, not a comment";
  // Each multi-byte UTF-8 sequence becomes one byte: 10 source bytes give the 6 bytes d, E9, j,
  // E0, blank, 80.
  EXPECT_EQ(s[6].texts[0], "d\xE9j\xE0 \x80") << "UTF-8 becomes the Windows character set";
  EXPECT_EQ(s[7].answer, IDRETRY);
  EXPECT_EQ(s[8].drive, 'B');
  EXPECT_EQ(s[8].disk, 2);
  EXPECT_DOUBLE_EQ(s[9].seconds, 0.25);
  // An empty quoted text still counts as one text, unlike the unquoted "wait message Setup", which
  // is an error.
  EXPECT_EQ(s[10].texts, std::vector<std::string>{""});
}

}  // namespace
