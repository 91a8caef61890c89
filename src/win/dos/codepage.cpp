/*
 * Maps single bytes of the Windows character set 1252 (the Ansi functions) and of the OEM code
 * page held in kOemHigh to Unicode and back, converts between the two code pages, changes letter
 * case and converts OEM text to and from UTF-8. Bytes below 0x80 stand for themselves in both code
 * pages. Each byte from 0x80 up is looked up in a 128-entry table, and the reverse direction
 * searches that same table. Ansi and OEM are converted through Unicode, and a best-fit table is
 * read only when the target code page lacks the character. Utf8ToOem is all or nothing, so one bad
 * or unmappable character rejects the whole string.
 */
#include "dos/codepage.h"

#include <array>

namespace win::dos::cp {
namespace {

// Code points of bytes 0x80..0xFF. 1252's five holes are 0.
constexpr std::array<char16_t, 128> kAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Every entry is non-zero, so OemToUnicode needs no fallback for any byte.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Best fit for the bytes whose character the other code page lacks; read only
// when the exact lookup fails.
constexpr char kAnsiToOemFit[129] =
    "__,f\".++^%S<O_Z_"
    "_''\"\"\xF9--~Ts>o_zY"
    "______|_\"c___-r-"
    "___3'___,1______"
    "AAAA____E_EEIIII"
    "D_OOOO_xOUUU_Y__"
    "___a____________"
    "d____o__o____y__";

// Indexed by c - 0x80 like kAnsiToOemFit; 128 characters plus the literal's terminating NUL make
// the 129.
constexpr char kOemToAnsiFit[129] =
    "________________"
    "______________P_"
    "_________-______"
    "___|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++_____"
    "a_GpSs_tFTOd_fen"
    "=_><___~_\xB7_vn___";

// Bytes below 0x80 map to themselves. Otherwise the table is searched linearly and index i yields
// byte 0x80 + i, so a match at index 0x29 gives 0xA9. Code point 0 returns before the search, so
// the zero holes can never match.
std::optional<unsigned char> Find(const std::array<char16_t, 128>& table, char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}


// Decodes one UTF-8 character at text[i]; advances i. 0 on malformed input.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // The caller must ensure i < text.size(). The lead byte is consumed first, so i always advances.
  unsigned char c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int extra;
  char32_t cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  for (int k = 0; k < extra; ++k) {
    // A sequence cut off by the end of the text is malformed.
    if (i >= text.size()) return 0;
    unsigned char n = static_cast<unsigned char>(text[i++]);
    if ((n & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (n & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects over-long forms (kMin is indexed by the count of continuation bytes), values beyond
  // U+10FFFF and surrogates.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return cp;
}

}  // namespace

// Writes at most three bytes, which covers every value the char16_t tables can produce. For
// example, 0xE9 becomes 0xC0|3 = C3, then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The holes of 1252 come back as U+FFFD.
char32_t AnsiToUnicode(unsigned char c) {
  if (c < 0x80) return c;
  char16_t cp = kAnsiHigh[c - 0x80];
  return cp ? cp : 0xFFFD;
}

char32_t OemToUnicode(unsigned char c) { return c < 0x80 ? c : kOemHigh[c - 0x80]; }

std::optional<unsigned char> UnicodeToAnsi(char32_t cp) {
  if (cp == 0xFFFD) return std::nullopt;
  return Find(kAnsiHigh, cp);
}

std::optional<unsigned char> UnicodeToOem(char32_t cp) { return Find(kOemHigh, cp); }

// For example, a hole byte gives U+FFFD, which the OEM table lacks, so the best-fit table supplies
// the result.
unsigned char AnsiToOem(unsigned char c) {
  if (c < 0x80) return c;
  if (auto oem = UnicodeToOem(AnsiToUnicode(c))) return *oem;
  return static_cast<unsigned char>(kAnsiToOemFit[c - 0x80]);
}

unsigned char OemToAnsi(unsigned char c) {
  if (c < 0x80) return c;
  // A character that 1252 lacks makes UnicodeToAnsi fail, and the best-fit table is used instead.
  if (auto ansi = UnicodeToAnsi(OemToUnicode(c))) return *ansi;
  return static_cast<unsigned char>(kOemToAnsiFit[c - 0x80]);
}

// Lower-case letters from 0xE0 up sit 0x20 above their capitals, so 0xE9 gives 0xC9. 0xF7 is
// skipped, matching 0xD7 in AnsiLower; the four letters that are not 0x20 apart are listed.
unsigned char AnsiUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

unsigned char AnsiLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

// Only a..z and the listed lower-case letters change; every other byte comes back as it is.
unsigned char OemUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  switch (c) {
    case 0x87: return 0x80;  // ç
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x84: return 0x8E;  // ä
    case 0x86: return 0x8F;  // å
    case 0x91: return 0x92;  // æ
    case 0x94: return 0x99;  // ö
    case 0xA4: return 0xA5;  // ñ
    default: return c;
  }
}

// Every byte has a code point, so this never fails. The reserve is a lower bound, since bytes from
// 0x80 up take two or three UTF-8 bytes.
std::string OemToUtf8(std::string_view oem) {
  std::string out;
  out.reserve(oem.size());
  for (unsigned char c : oem) AppendUtf8(out, OemToUnicode(c));
  return out;
}

// Unlike Utf8ToAnsi, which drops characters, the first malformed or unmappable character makes the
// whole result empty.
std::optional<std::string> Utf8ToOem(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = DecodeUtf8(utf8, i);
    if (cp == 0) return std::nullopt;
    auto oem = UnicodeToOem(cp);
    if (!oem) return std::nullopt;
    out += static_cast<char>(*oem);
  }
  return out;
}

}  // namespace win::dos::cp
