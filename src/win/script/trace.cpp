#include "script/trace.h"

#include <cstdio>

namespace win::trace {
namespace {

FILE* g_out = nullptr;

// Code points of 0x80..0x9F in Windows 1252; 0 where the code page has no
// character (shown as U+FFFD).
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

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

char32_t CodePoint(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) {
    char16_t cp = kHigh1252[c - 0x80];
    return cp ? cp : 0xFFFD;
  }
  return c;
}

}  // namespace

bool Open(const std::string& path) {
  if (g_out && g_out != stdout) fclose(g_out);
  g_out = path == "-" ? stdout : fopen(path.c_str(), "w");
  return g_out != nullptr;
}

bool Enabled() { return g_out != nullptr; }

void Event(std::string_view line) {
  if (!g_out) return;
  fwrite(line.data(), 1, line.size(), g_out);
  fputc('\n', g_out);
  fflush(g_out);
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) AppendUtf8(out, CodePoint(c));
  return out;
}

std::string Quote(std::string_view ansi) {
  std::string out = "\"";
  for (size_t i = 0; i < ansi.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(ansi[i]);
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      AppendUtf8(out, CodePoint(c));
    }
  }
  out += '"';
  return out;
}

}  // namespace win::trace
