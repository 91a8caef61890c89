// The line primitives of the AUTOEXEC.BAT rewrite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setupdlg/setupdlg.h"
#include "sysedit/sysedit.h"

namespace {

// snprintf bounds the copy by the size of DestDir and always ends it with a zero.
void SetDestDir(const char* dir) { std::snprintf(DestDir, sizeof DestDir, "%s", dir); }

TEST(AutoexecLines, LineLengthAndNextLineStartAgree) {
  struct Case {
    const char* text;
    int length;
    int next;  // offset of NextLineStart
  };
  // LineLength counts through the line end (CR LF, or LF alone) or up to the end of the text.
  // NextLineStart goes on past blank and blank-only lines and past the indentation of the next
  // line: 8 + 2 + 5 = 15 in the fourth case.
  const Case cases[] = {
      {"PATH=X\r\nWIN", 8, 8},
      {"PATH=X\nWIN", 7, 7},
      {"PATH=X", 6, 6},
      {"PATH=X\r\n\r\n  \t\r\nWIN", 8, 15},  // blank lines and indentation skipped
      {"A\x16" "B\r\nC", 5, 5},              // 0x16 is an ordinary byte
      {"A\rB\r\nC", 5, 5},                   // a lone CR does not end the line
      {"A\x1A\r\nC", 4, 4},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineLength(c.text), c.length) << c.text;
    EXPECT_EQ(NextLineStart(c.text) - c.text, c.next) << c.text;
  }
}

TEST(AutoexecLines, KeywordMatchFoldsCaseAndStopsAtTheTextsEnd) {
  // Only the first n characters are compared, without regard to case, so "path=x" matches on its
  // first four.
  EXPECT_TRUE(KeywordMatch("PATH", "path=x", 4));
  EXPECT_TRUE(KeywordMatch("PATH", "PaTh", 4));
  EXPECT_FALSE(KeywordMatch("PATH", "PAT", 4));
  // With bit 0x20 set, a zero would match a blank: the end of the text must
  // not count as the blank of "SET TEMP".
  EXPECT_FALSE(KeywordMatch("SET ", "SET", 4));
  EXPECT_FALSE(KeywordMatch("SET TEMP", "SET", 8));
}

TEST(AutoexecLines, PathAndSetTempLines) {
  struct Case {
    const char* line;
    bool path;
    bool setTemp;
  };
  // PATH counts when followed by '=', a blank, a tab, ';', the line end or the end of the text,
  // also after SET with any blanks or none. SET TEMP needs exactly one blank between the words and
  // then '=' after optional blanks, so a bare "SET TEMP" does not count.
  const Case cases[] = {
      {"PATH=C:\\DOS", true, false},
      {"path c:\\dos", true, false},
      {"PATH\tC:\\DOS", true, false},
      {"PATH;", true, false},
      {"PATH", true, false},
      {"PATH\r\n", true, false},
      {"SET PATH=C:\\DOS", true, false},
      {"set  \t path = x", true, false},
      {"SETPATH=X", true, false},
      {"PATHS=X", false, false},     // another command, not PATH
      {"PATHCHK C:", false, false},
      {"SET PATHEXT=X", false, false},
      {"SET\r\nPATH=X", false, false},  // blanks after SET stay on its line
      {"SET", false, false},
      {"ECHO PATH", false, false},
      {"SET TEMP=C:\\TMP", false, true},
      {"set temp =x", false, true},
      {"SET TEMP\t=x", false, true},
      {"SET  TEMP=x", false, false},
      {"SET TEMPDIR=x", false, false},
      {"SET TEMP", false, false},
      {"SET TMP=x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPathLine(c.line) != 0, c.path) << c.line;
    EXPECT_EQ(IsSetTempLine(c.line) != 0, c.setTemp) << c.line;
  }
}

TEST(AutoexecLines, TrimLineEndDropsTheLineEndAndTrailingBlanks) {
  // The line end goes, along with every blank or tab before it; a line of blanks only becomes
  // empty.
  const std::pair<const char*, const char*> cases[] = {
      {"PATH=X  \t\r\n", "PATH=X"},
      {"PATH=X\n", "PATH=X"},
      {"PATH=X", "PATH=X"},
      {" \r\n", ""},
  };
  for (const auto& [in, out] : cases) {
    char line[kPathLineBytes];
    std::snprintf(line, sizeof line, "%s", in);
    TrimLineEnd(line);
    EXPECT_STREQ(line, out) << in;
  }
}

TEST(AutoexecLines, InsertDestInPathPutsTheDestinationFirst) {
  SetDestDir("C:\\MIRASTEL");
  // The destination and a ';' go right after the separator, which is kept with its blanks. A ';'
  // directly after the keyword is replaced by '='.
  const std::pair<const char*, const char*> cases[] = {
      {"PATH=C:\\DOS;C:\\WINDOWS", "PATH=C:\\MIRASTEL;C:\\DOS;C:\\WINDOWS"},
      {"SET PATH = C:\\DOS", "SET PATH = C:\\MIRASTEL;C:\\DOS"},
      {"PATH C:\\DOS", "PATH C:\\MIRASTEL;C:\\DOS"},
      {"PATH\tC:\\DOS", "PATH\tC:\\MIRASTEL;C:\\DOS"},
      {"PATH=", "PATH=C:\\MIRASTEL;"},
      // Without a separator the keyword would swallow the directory.
      {"PATH", "PATH=C:\\MIRASTEL;"},
      {"PATH;", "PATH=C:\\MIRASTEL;"},
  };
  for (const auto& [in, out] : cases) {
    char line[kPathLineBytes];
    std::snprintf(line, sizeof line, "%s", in);
    EXPECT_TRUE(InsertDestInPath(line, sizeof line)) << in;
    EXPECT_STREQ(line, out) << in;
  }
}

TEST(AutoexecLines, InsertDestInPathLeavesALineThatWouldNotFit) {
  SetDestDir("C:\\MIRASTEL");  // 11 characters, and the ';'
  // The line is 5 + 238 = 243 characters. Inserting 12 makes 255, the longest result accepted
  // here.
  std::string fits = "PATH=" + std::string(255 - 5 - 12, 'D');
  std::string tooLong = fits + "D";
  char line[kPathLineBytes];

  std::snprintf(line, sizeof line, "%s", fits.c_str());
  ASSERT_TRUE(InsertDestInPath(line, sizeof line));
  EXPECT_EQ(std::strlen(line), 255u);
  EXPECT_EQ(std::string(line), "PATH=C:\\MIRASTEL;" + fits.substr(5));

  std::snprintf(line, sizeof line, "%s", tooLong.c_str());
  // One character more and the insertion is refused: the call returns false and the line is left
  // byte for byte.
  EXPECT_FALSE(InsertDestInPath(line, sizeof line));
  EXPECT_EQ(std::string(line), tooLong);
}

}  // namespace
