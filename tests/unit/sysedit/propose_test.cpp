// The proposed AUTOEXEC.BAT text, computed from the held text alone (no
// drive is mapped here; the TEMP directory is the file tests' business).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setupdlg/setupdlg.h"
#include "sysedit/sysedit.h"

namespace {

void SetDestDir(const char* dir) { std::snprintf(DestDir, sizeof DestDir, "%s", dir); }

// Replaces the held text with a fixed, zeroed block holding a copy of text and its terminating
// zero, freeing any block held before.
void Hold(const std::string& text) {
  if (AutoexecText) GlobalFree(AutoexecText);
  AutoexecText = GlobalAlloc(GPTR, static_cast<DWORD>(text.size() + 1));
  ASSERT_NE(AutoexecText, 0);
  std::memcpy(GlobalLock(AutoexecText), text.c_str(), text.size() + 1);
  GlobalUnlock(AutoexecText);
}

// Copies the held text up to its zero and releases the lock before returning.
std::string Held() {
  std::string text = static_cast<const char*>(GlobalLock(AutoexecText));
  GlobalUnlock(AutoexecText);
  return text;
}

class Proposal : public ::testing::Test {
 protected:
  void SetUp() override { SetDestDir("C:\\MIRASTEL"); }
  // The held block is freed and the handle zeroed, so no test starts with text that another test
  // left behind.
  void TearDown() override {
    if (AutoexecText) GlobalFree(AutoexecText);
    AutoexecText = 0;
  }
};

// Every added TEMP line names the TEMP directory under the destination and ends with CR LF,
// whatever line ends the file itself uses.
#define TEMP_LINE "SET TEMP=C:\\MIRASTEL\\TEMP\r\n"

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST_F(Proposal, RewritesPathLinesAndAddsWhatIsMissing) {
  // Here the added lines go in before the file's last line, or after it when that last line is a
  // PATH line. Rewritten PATH lines are upper-cased, lose trailing blanks and end with CR LF.
  // Other lines keep their text and line ends, while blank lines and indentation are dropped.
  const Case cases[] = {
      {"PATH=", "PATH=C:\\DOS;C:\\WINDOWS\r\nWIN\r\n",
       "PATH=C:\\MIRASTEL;C:\\DOS;C:\\WINDOWS\r\n" TEMP_LINE "WIN\r\n"},
      {"SET PATH = in lower case", "set path = c:\\dos\r\nWIN\r\n",
       "SET PATH = C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE "WIN\r\n"},
      {"PATH with a blank, trailing blanks", "PATH c:\\dos  \r\nWIN\r\n",
       "PATH C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE "WIN\r\n"},
      {"destination as a prefix of another directory", "PATH=C:\\MIRASTEL\\BIN\r\nWIN\r\n",
       "PATH=C:\\MIRASTEL;C:\\MIRASTEL\\BIN\r\n" TEMP_LINE "WIN\r\n"},
      {"every PATH line", "PATH=C:\\DOS\r\nSET PATH=%PATH%;D:\\\r\nWIN\r\n",
       "PATH=C:\\MIRASTEL;C:\\DOS\r\nSET PATH=C:\\MIRASTEL;%PATH%;D:\\\r\n" TEMP_LINE "WIN\r\n"},
      {"no PATH", "PROMPT $P$G\r\nWIN\r\n", "PROMPT $P$G\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN\r\n"},
      {"a single line", "WIN", "PATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN"},
      {"PATHS is another command", "PATHS=X\r\nWIN\r\n", "PATHS=X\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN\r\n"},
      {"a bare PATH", "PATH\r\nWIN\r\n", "PATH=C:\\MIRASTEL;\r\n" TEMP_LINE "WIN\r\n"},
      {"PATH; (the empty path)", "PATH;\r\nWIN\r\n", "PATH=C:\\MIRASTEL;\r\n" TEMP_LINE "WIN\r\n"},
      {"SET alone on a line", "SET\r\nPATH=C:\\DOS\r\nWIN\r\n",
       "SET\r\nPATH=C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE "WIN\r\n"},
      {"a PATH line last, with its line end", "PROMPT $P$G\r\nPATH=C:\\DOS\r\n",
       "PROMPT $P$G\r\nPATH=C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE},
      {"a PATH line last, without a line end", "PROMPT $P$G\r\nPATH=C:\\DOS",
       "PROMPT $P$G\r\nPATH=C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE},
      {"a PATH line with the destination last, without a line end", "PROMPT $P$G\r\nPATH=C:\\MIRASTEL",
       "PROMPT $P$G\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE},
      {"LF-only lines keep their ends", "PROMPT $P$G\nPATH=C:\\DOS\nWIN\n",
       "PROMPT $P$G\nPATH=C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE "WIN\n"},
      {"blank and indented lines", "  PROMPT $P$G\r\n\r\n   \r\n\tPATH=C:\\DOS\r\n\r\n  WIN\r\n\r\n",
       "PROMPT $P$G\r\nPATH=C:\\MIRASTEL;C:\\DOS\r\n" TEMP_LINE "WIN\r\n"},
      {"SET TEMP with two blanks does not count", "SET  TEMP=C:\\TMP\r\nPATH=C:\\MIRASTEL\r\nWIN\r\n",
       "SET  TEMP=C:\\TMP\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN\r\n"},
      {"SET TEMPDIR does not count", "SET TEMPDIR=X\r\nPATH=C:\\MIRASTEL\r\nWIN\r\n",
       "SET TEMPDIR=X\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN\r\n"},
      {"SET as the last line", "WIN\r\nSET", "WIN\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "SET"},
      // A 0x16 byte is kept with the rest of its line.
      {"a 0x16 byte", "ECHO A\x16" "B\r\nWIN\r\n", "ECHO A\x16" "B\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN\r\n"},
      {"a lone CR inside a line", "REM A\rB\r\nWIN\r\n", "REM A\rB\r\nPATH=C:\\MIRASTEL\r\n" TEMP_LINE "WIN\r\n"},
  };
  for (const auto& c : cases) {
    // Each case starts from the same destination, whatever an earlier call did to DestDir.
    SetDestDir("C:\\MIRASTEL");
    Hold(c.in);
    EXPECT_TRUE(ProposeAutoexecChanges()) << c.name;
    EXPECT_EQ(Held(), c.out) << c.name;
  }
}

TEST_F(Proposal, LeavesAFileThatHasEverythingUnchanged) {
  const Case cases[] = {
      {"destination first", "PATH=C:\\MIRASTEL;C:\\DOS\r\nSET TEMP=C:\\TMP\r\nWIN\r\n", ""},
      {"destination in lower case", "path=c:\\dos;c:\\mirastel;d:\\\r\nset temp =x\r\nWIN\r\n", ""},
      {"destination last, trailing blanks", "SET TEMP\t=x\r\nPATH C:\\DOS;C:\\Mirastel  \r\nWIN\r\n", ""},
      {"PATHS stands for no PATH but SET TEMP counts", "SET TEMP=X\r\nPATH=C:\\MIRASTEL\r\n", ""},
  };
  for (const auto& c : cases) {
    SetDestDir("C:\\MIRASTEL");
    Hold(c.in);
    EXPECT_FALSE(ProposeAutoexecChanges()) << c.name;
    EXPECT_EQ(Held(), c.in) << c.name;
  }
}

TEST_F(Proposal, NothingForAnEmptyOrBlankFile) {
  // An empty text and a text of only blanks and line ends both give false and stay as they were.
  for (const char* text : {"", " \r\n\t\r\n\n"}) {
    Hold(text);
    EXPECT_FALSE(ProposeAutoexecChanges());
    EXPECT_EQ(Held(), text);
  }
}

TEST_F(Proposal, DriveRootDestination) {
  SetDestDir("C:\\");
  Hold("PATH=C:\\DOS\r\nWIN\r\n");
  EXPECT_TRUE(ProposeAutoexecChanges());
  // The root keeps its one backslash before TEMP.
  EXPECT_EQ(Held(), "PATH=C:\\;C:\\DOS\r\nSET TEMP=C:\\TEMP\r\nWIN\r\n");

  SetDestDir("C:\\");
  Hold("PATH=D:\\;C:\\\r\nSET TEMP=X\r\nWIN\r\n");
  EXPECT_FALSE(ProposeAutoexecChanges());
}

TEST_F(Proposal, TurnsTheDestinationToUpperCaseForTheRun) {
  SetDestDir("c:\\mirastel");
  Hold("PATH=C:\\DOS\r\nSET TEMP=X\r\nWIN\r\n");
  EXPECT_TRUE(ProposeAutoexecChanges());
  // The rewritten line comes out upper-cased, and so does DestDir itself.
  EXPECT_EQ(Held(), "PATH=C:\\MIRASTEL;C:\\DOS\r\nSET TEMP=X\r\nWIN\r\n");
  EXPECT_STREQ(DestDir, "C:\\MIRASTEL");
}

TEST_F(Proposal, KeepsAPathLineTooLongForTheDestination) {
  // The line is 5 + 245 = 250 characters, and 250 + 12 = 262, past the 255 that InsertDestInPath
  // accepts. Only the TEMP line is added, and the call still returns true.
  std::string longPath = "PATH=" + std::string(245, 'D') + "\r\n";
  Hold(longPath + "WIN\r\n");
  EXPECT_TRUE(ProposeAutoexecChanges());
  // Kept whole, and no second PATH line that would replace it.
  EXPECT_EQ(Held(), longPath + TEMP_LINE "WIN\r\n");

  std::string hugePath = "PATH=" + std::string(400, 'D');  // longer than the line buffer
  Hold(hugePath);
  EXPECT_TRUE(ProposeAutoexecChanges());
  // The 405-character line without a line end is kept whole, ended with CR LF and followed by the
  // TEMP line.
  EXPECT_EQ(Held(), hugePath + "\r\n" TEMP_LINE);
}

TEST_F(Proposal, GrowsPastItsFirstMarginForManyPathLines) {
  // Each rewritten line takes the destination and ';' more than it had;
  // forty of them are far beyond the first allocation's margin.
  std::string dir = "C:\\" + std::string(60, 'M');
  SetDestDir(dir.c_str());
  std::string in, out;
  for (int i = 0; i < 40; ++i) {
    in += "PATH=C:\\DOS" + std::to_string(i) + "\r\n";
    out += "PATH=" + dir + ";C:\\DOS" + std::to_string(i) + "\r\n";
  }
  in += "SET TEMP=X\r\nWIN\r\n";
  out += "SET TEMP=X\r\nWIN\r\n";
  Hold(in);
  EXPECT_TRUE(ProposeAutoexecChanges());
  EXPECT_EQ(Held(), out);
}

TEST_F(Proposal, ComposedTextNeedsNoChange) {
  // The new block from NewAutoexecText becomes the held text. ProposeAutoexecChanges finds nothing
  // to add to it, so the composed forms "SET TEMP =" and "PATH " followed by the destination both
  // count.
  AutoexecText = NewAutoexecText();
  ASSERT_NE(AutoexecText, 0);
  const std::string composed = "SET TEMP =C:\\MIRASTEL\\TEMP\r\nPATH C:\\MIRASTEL\r\n";
  EXPECT_EQ(Held(), composed);
  EXPECT_FALSE(ProposeAutoexecChanges());
  EXPECT_EQ(Held(), composed);

  // The first block is freed before the second one is made; TearDown frees the second.
  GlobalFree(AutoexecText);
  SetDestDir("D:\\");
  AutoexecText = NewAutoexecText();
  // With a drive root as the destination, the TEMP path keeps a single backslash, as in the
  // proposal.
  EXPECT_EQ(Held(), "SET TEMP =D:\\TEMP\r\nPATH D:\\\r\n");
}

}  // namespace
