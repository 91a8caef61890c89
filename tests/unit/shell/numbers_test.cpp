// Digit strings read as the INF writes them.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace {

struct NumberCase {
  const char* text;
  short asShort;
  LONG asLong;
};

TEST(ParseDecimal, ReadsLeadingDigitsAndWrapsInItsOwnWidth) {
  const NumberCase cases[] = {
      {"0", 0, 0},
      {"12abc", 12, 12},
      {"007", 7, 7},
      {"", 0, 0},
      {" 12", 0, 0},        // no blanks skipped
      {"-5", 0, 0},         // no sign
      {"+5", 0, 0},
      {"32767", 32767, 32767},
      {"32768", -32768, 32768},      // 16 bits wrap, 32 bits do not
      {"65536", 0, 65536},
      {"70000", 4464, 70000},        // 70000 mod 65536
      {"2147483647", -1, 2147483647},
      {"2147483648", 0, static_cast<LONG>(0x80000000u)},  // 32 bits wrap too
      {"4294967296", 0, 0},
      {"12 34", 12, 12},
      {"1.5", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDecimal(c.text), c.asShort) << c.text;
    EXPECT_EQ(ParseDecimalLong(c.text), c.asLong) << c.text;
  }
}

}  // namespace
