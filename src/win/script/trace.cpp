/*
 * The trace goes through one shared file handle: Open sets it, Event writes and flushes one line
 * while it is set, and Quote formats program texts for those lines.
 */
#include "script/trace.h"

#include <cstdio>

#include "dos/codepage.h"

namespace win::trace {
namespace {

FILE* g_out = nullptr;

}  // namespace

bool Open(const std::string& path) {
  // Reopening closes the previous file unless it is standard output; if fopen fails, tracing stays
  // off.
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
      // Other bytes pass through 1252 to Unicode and then to UTF-8.
      dos::cp::AppendUtf8(out, dos::cp::AnsiToUnicode(c));
    }
  }
  out += '"';
  return out;
}

}  // namespace win::trace
