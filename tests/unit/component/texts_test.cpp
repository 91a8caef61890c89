// The texts of the copy callback: the error report built from the string
// table, and the trimming of the directory a disk prompt shows.
#include <gtest/gtest.h>

#include <string>

#include "unit/component/run.h"
#include "transfer/component.h"

namespace {

TEST(TrimDotSlash, CutsATrailingDotBackslashOnlyAfterTwoCharacters) {
  struct Case {
    const char* path;
    const char* want;
  };
  const Case cases[] = {
      {"C:\\SETUP\\.\\", "C:\\SETUP\\"},
      {"A:.\\", "A:"},
      {"X.\\", "X"},
      {".\\", ".\\"},  // two characters are left alone
      {"\\", "\\"},
      {"", ""},
      {"C:\\.\\.\\", "C:\\.\\"},  // one ".\" only
      {"C:\\SETUP\\", "C:\\SETUP\\"},
      {"C:\\SETUP./", "C:\\SETUP./"},
      {"C:\\SETUP\\.", "C:\\SETUP\\."},
  };
  for (const auto& c : cases) {
    char path[kPathBytes];
    lstrcpyn(path, c.path);
    TrimDotSlash(path);
    EXPECT_STREQ(path, c.want) << c.path;
  }
}

std::string ErrorText(WORD code, const char* path, LONG freeBytes) {
  char text[kTextBytes];
  BuildCopyErrorText(code, path, freeBytes, text);
  return text;
}

// Runs inside the platform: the texts come from the program's string table.
int ErrorTextsFromTheStringTable(HINSTANCE, HINSTANCE, LPSTR, int) {
  const char* path = "C:\\APP\\X.DLL";
  struct Case {
    WORD code;
    const char* line;  // the first line of the report
  };
  const Case cases[] = {
      {2, "File not found"},
      {3, "Path not found"},
      {4, "Too many open files"},
      {5, "Access denied"},
      {6, "Invalid handle"},
      {7, "Memory control blocks destroyed"},
      {8, "Insufficient memory"},
      {9, "Invalid memory block address"},
      {10, "Invalid environment"},
      {11, "Invalid format"},
      {12, "Invalid access code"},
      {13, "Invalid data"},
      {14, "DOS Error #14"},  // reserved in DOS: no text of its own
      {15, "Invalid drive"},
      {16, "Attempt to remove the current directory"},
      {17, "Not same device"},
      {18, "No more files"},
      {19, "DOS Error #19"},
      {0, "DOS Error #0"},          // would find the generic format itself
      {45836, "DOS Error #45836"},  // 20000 + code wraps onto string 300
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorText(c.code, path, 0), std::string(c.line) + "\n" + path) << c.code;

  // The out-of-space line comes with a write error only, and only below
  // 50,000 free bytes; an unknown drive (-1) counts as full.
  struct Space {
    WORD code;
    LONG freeBytes;
    bool full;
  };
  const Space spaces[] = {{29, 40000, true},  {29, 49999, true},  {29, -1, true},
                          {29, 50000, false}, {29, 60000, false}, {5, 0, false}};
  for (const auto& s : spaces) {
    std::string first = s.code == 29 ? "Write error\n" : "Access denied\n";
    EXPECT_EQ(ErrorText(s.code, path, s.freeBytes), first + (s.full ? "Out of disk space\n" : "") + path)
        << s.code << " with " << s.freeBytes << " free";
  }
  return component_test::ChildResult();
}

TEST(CopyErrorText, NamesTheErrorTheFullDiskAndThePath) {
  EXPECT_EQ(component_test::RunProgram(ErrorTextsFromTheStringTable, {}), 0);
}

// A path too long for the 150-byte report keeps its end behind "...", so the
// file name stays visible; one that fits is shown whole.
int LongPaths(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string head = "Write error\nOut of disk space\n";
  const std::string tail = "\\LAST\\FILE.DLL";
  const int room = kTextBytes - 1 - static_cast<int>(head.size());

  std::string fits = "C:\\" + std::string(room - 3 - tail.size(), 'D') + tail;
  EXPECT_EQ(ErrorText(29, fits.c_str(), 0), head + fits);

  std::string tooLong = "C:\\" + std::string(200, 'D') + tail;
  std::string text = ErrorText(29, tooLong.c_str(), 0);
  EXPECT_EQ(static_cast<int>(text.size()), kTextBytes - 1);
  EXPECT_EQ(text.substr(0, head.size() + 3), head + "...");
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(tooLong.substr(tooLong.size() - (text.size() - head.size() - 3)), text.substr(head.size() + 3));
  return component_test::ChildResult();
}

TEST(CopyErrorText, CutsALongPathAtItsStart) { EXPECT_EQ(component_test::RunProgram(LongPaths, {}), 0); }

}  // namespace
