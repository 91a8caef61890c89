// wsprintf, the bounded string helpers, letter case and code pages.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "dos/codepage.h"
#include "windows.h"

namespace {

// What one wvsprintf call gave: the count it returned and the text it wrote.
struct Formatted {
  int n;
  std::string text;
};

// wvsprintf gets no buffer size, so every case below must format to fewer than 64 bytes.
Formatted F(const char* format, ...) {
  char b[64];
  va_list args;
  va_start(args, format);
  int n = wvsprintf(b, format, args);
  va_end(args);
  return {n, b};
}

// %ld and %lu take 32-bit LONG and DWORD; zero padding goes after the sign, as in -0042; precision
// cuts a %s and pads a %d with zeros to that many digits; a null string prints (null).
TEST(Wsprintf, Conversions) {
  struct {
    Formatted got;
    const char* want;
  } cases[] = {
      {F("%d|%i|%u", -42, 7, 3000000000u), "-42|7|3000000000"},
      {F("%x|%X|%lx|%lX", 0xbeef, 0xbeef, 0xDEADBEEFu, 0xDEADBEEFu), "beef|BEEF|deadbeef|DEADBEEF"},
      {F("%ld|%lu|%ld", static_cast<LONG>(INT32_MIN), static_cast<DWORD>(UINT32_MAX), static_cast<LONG>(123456789)),
       "-2147483648|4294967295|123456789"},
      {F("[%5d][%-5d][%05d][%05d]", 42, 42, 42, -42), "[   42][42   ][00042][-0042]"},
      {F("[%8s][%-8s][%.2s]", "ab", "ab", "abcdef"), "[      ab][ab      ][ab]"},
      {F("%c%c%%%s", 'O', 'K', static_cast<LPCSTR>(nullptr)), "OK%(null)"},
      {F("An additional %ldK is required.", static_cast<LONG>(123456) / 1024), "An additional 120K is required."},
      {F("%y%"), "y"},  // an unknown conversion shows its letter
      {F("%.3d|%04x", 5, 0xA), "005|000a"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.got.text, k.want);
    // The returned count must equal the text's length without its zero.
    EXPECT_EQ(k.got.n, static_cast<int>(std::strlen(k.want))) << k.want;
  }
}

// wsprintfn takes the buffer size, writes at most size - 1 characters and a zero, and returns the
// number of characters written.
TEST(Wsprintf, OutputIsCutToTheBuffer) {
  char guard[32];
  std::memset(guard, '#', sizeof guard);
  // Format into the first 8 bytes only; the rest must stay untouched.
  int n = wsprintfn(guard, 8, "%s and %d", "a long text", 12345);
  // 8 bytes hold "a long " (7 characters) and its zero.
  EXPECT_EQ(n, 7);
  EXPECT_STREQ(guard, "a long ");
  EXPECT_EQ(guard[8], '#');
  std::memset(guard, '#', sizeof guard);
  n = wsprintfn(guard, 4, "%1000d", 5);  // a wide field is cut as well
  EXPECT_EQ(n, 3);
  EXPECT_STREQ(guard, "   ");
  EXPECT_EQ(guard[4], '#');
  std::memset(guard, '#', sizeof guard);
  // Size 1 leaves room for the zero alone; with size 0, guard[0] is still '\0' from the call
  // before, so that call shows only that 0 is returned.
  EXPECT_EQ(wsprintfn(guard, 1, "abc"), 0);
  EXPECT_EQ(guard[0], '\0');
  EXPECT_EQ(guard[1], '#');
  EXPECT_EQ(wsprintfn(guard, 0, "abc"), 0);
  EXPECT_EQ(guard[0], '\0');
}

// A count of 5 copies 4 characters and the zero, leaving big[5] as it was; the two-argument calls
// below stay within b's 8 bytes, as the results show.
TEST(BoundedStrings, CopyAndAppendNeverOverflow) {
  char b[8];
  std::memset(b, '#', sizeof b);
  char big[16];
  std::memset(big, '#', sizeof big);
  lstrcpyn(big, "0123456789", 5);
  EXPECT_STREQ(big, "0123");
  EXPECT_EQ(big[5], '#');
  lstrcpyn(b, "abc");
  lstrcatn(b, "defgh");
  EXPECT_STREQ(b, "abcdefg");
  // With 7 characters already in b, no room is left, and the append changes nothing.
  lstrcatn(b, "xyz");
  EXPECT_STREQ(b, "abcdefg");
  // A null source gives an empty string.
  lstrcpyn(b, nullptr);
  EXPECT_STREQ(b, "");
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("four"), 4);
}

TEST(BoundedStrings, Comparisons) {
  EXPECT_EQ(lstrcmp("abc", "abc"), 0);
  EXPECT_LT(lstrcmp("abc", "abd"), 0);
  EXPECT_GT(lstrcmp("abc", "ab"), 0);
  EXPECT_NE(lstrcmp("abc", "ABC"), 0);
  EXPECT_EQ(lstrcmpi("Filters", "FILTERS"), 0);
  EXPECT_EQ(lstrcmpi("\xE9t\xE9", "\xC9T\xC9"), 0);  // été, ÉTÉ
  // The comparison ignores case, so apple sorts before BANANA although 'B' is below 'a' as a byte.
  EXPECT_LT(lstrcmpi("apple", "BANANA"), 0);
  EXPECT_GT(lstrcmpi("b", "A"), 0);
  // Null compares as an empty string.
  EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
}

TEST(AnsiCase, Windows1252Letters) {
  char text[] = "abc xyz \xE0\xE9\xFE\xF7\xDF\xFF\x9A\x9C\x9E";
  // Beyond the offset of 0x20 between cases, 0xFF upper-cases to 0x9F, and 0x9A, 0x9C and 0x9E to
  // 0x8A, 0x8C and 0x8E.
  AnsiUpper(text);
  EXPECT_STREQ(text, "ABC XYZ \xC0\xC9\xDE\xF7\xDF\x9F\x8A\x8C\x8E");  // ÷ and ß stay
  AnsiLower(text);
  EXPECT_STREQ(text, "abc xyz \xE0\xE9\xFE\xF7\xDF\xFF\x9A\x9C\x9E");
  char buff[] = "ABCDEF";
  // The Buff forms convert exactly the given count, return it and leave the rest.
  EXPECT_EQ(AnsiLowerBuff(buff, 3), 3u);
  EXPECT_STREQ(buff, "abcDEF");
  EXPECT_EQ(AnsiUpperBuff(buff, 2), 2u);
  EXPECT_STREQ(buff, "ABcDEF");
  EXPECT_EQ(AnsiUpperChar('\xF1'), '\xD1');
  // 0xD7 sits among the capital letters but has no lower case, so it stays.
  EXPECT_EQ(AnsiLowerChar('\xD7'), '\xD7');
}

// For each non-zero ANSI byte whose Unicode character also exists in the OEM set, the ANSI to OEM
// to ANSI round trip and OEM to Unicode must give back the same character; bytes without one are
// skipped and not counted.
TEST(CodePages, EveryCommonCharacterRoundTrips) {
  int common = 0;
  for (int c = 1; c < 256; ++c) {
    auto ansi = static_cast<unsigned char>(c);
    auto unicode = win::dos::cp::AnsiToUnicode(ansi);
    if (!win::dos::cp::UnicodeToOem(unicode)) continue;
    ++common;
    unsigned char oem = win::dos::cp::AnsiToOem(ansi);
    EXPECT_EQ(win::dos::cp::OemToUnicode(oem), unicode) << c;
    EXPECT_EQ(win::dos::cp::OemToAnsi(oem), ansi) << c;
  }
  EXPECT_EQ(common, 127 + 54);  // ASCII and the 54 letters and signs both sets share
}

// Bytes without an exact match may be mapped to a similar-looking character, but never to '?', '*'
// or a control character below 0x20, in either direction.
TEST(CodePages, BestFitNeverMakesWildcardsOrControls) {
  for (int c = 0x80; c < 256; ++c) {
    unsigned char oem = win::dos::cp::AnsiToOem(static_cast<unsigned char>(c));
    unsigned char ansi = win::dos::cp::OemToAnsi(static_cast<unsigned char>(c));
    for (unsigned char x : {oem, ansi}) {
      EXPECT_NE(x, '?') << c;
      EXPECT_NE(x, '*') << c;
      EXPECT_GE(x, 0x20) << c;
    }
  }
  // Sample best fits: accented capitals lose their accents, 0x80 becomes '_', 0xA9 'c' and 0x96
  // '-'.
  struct {
    unsigned char ansi, oem;
  } fits[] = {{0xC0, 'A'}, {0xD5, 'O'}, {0xFD, 'y'}, {0x80, '_'}, {0xA9, 'c'}, {0x96, '-'}};
  for (auto f : fits) EXPECT_EQ(win::dos::cp::AnsiToOem(f.ansi), f.oem) << int(f.ansi);
  EXPECT_EQ(win::dos::cp::OemToAnsi(0xC4), '-');  // ─
  EXPECT_EQ(win::dos::cp::OemToAnsi(0xB3), '|');  // │
  EXPECT_EQ(win::dos::cp::OemToAnsi(0xDA), '+');  // ┌
}

TEST(CodePages, ConversionCalls) {
  char text[] = "Caf\xE9 \xC0 la cr\xE8me";  // Café À la crème
  char oem[sizeof text];
  AnsiToOem(text, oem);
  // é is 0x82 and è 0x8A in OEM, but À has no OEM form and best-fits to 'A', so the way back gives
  // 'A' instead of 0xC0.
  EXPECT_STREQ(oem, "Caf\x82 A la cr\x8Ame");
  char back[sizeof text];
  OemToAnsi(oem, back);
  EXPECT_STREQ(back, "Caf\xE9 A la cr\xE8me");
  // Source and destination may be the same buffer.
  AnsiToOem(text, text);  // in place
  EXPECT_STREQ(text, oem);
  char buff[4] = {'\xE9', '\0', '\xE8', 'x'};
  AnsiToOemBuff(buff, buff, 4);  // zeros inside do not stop it
  EXPECT_EQ(buff[2], '\x8A');
  OemToAnsiBuff(buff, buff, 4);
  EXPECT_EQ(buff[0], '\xE9');
  EXPECT_EQ(buff[2], '\xE8');
}

TEST(CodePages, HostNamesInUtf8) {
  // OEM 0x90 becomes É, C3 89 in UTF-8; Utf8ToOem gives nullopt for a character outside code page
  // 437, a cut sequence or an overlong form.
  EXPECT_EQ(win::dos::cp::OemToUtf8("CAF\x90.TXT"), "CAF\xC3\x89.TXT");
  EXPECT_EQ(win::dos::cp::Utf8ToOem("caf\xC3\xA9"), std::optional<std::string>("caf\x82"));
  EXPECT_FALSE(win::dos::cp::Utf8ToOem("\xE2\x82\xAC"));  // € is not in 437
  EXPECT_FALSE(win::dos::cp::Utf8ToOem("\xC3"));          // cut short
  EXPECT_FALSE(win::dos::cp::Utf8ToOem("\xC0\xAE"));      // overlong '.'
}

}  // namespace
