// The trace: one event a line, written and flushed as it happens, UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace win::trace {

// Opens the trace file ("-" for standard output). Without it, events go nowhere.
bool Open(const std::string& path);
bool Enabled();
// Writes one event line (without its line end) and flushes it.
void Event(std::string_view line);
// A text of the Windows character set in double quotes, converted to UTF-8:
// '"' doubled, '\' written '\\', a line end (CR LF or LF) '\n', a lone CR '\r',
// any other control byte '\xHH'.
std::string Quote(std::string_view ansi);

}  // namespace win::trace
