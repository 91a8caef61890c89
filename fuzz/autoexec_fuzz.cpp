// The AUTOEXEC.BAT proposal on any file text and destination: the first line
// of the input is the destination, the rest the held file.
#include <cstring>
#include <string>

#include "harness.h"
#include "setupdlg/setupdlg.h"
#include "sysedit/sysedit.h"

namespace {

std::string Held() {
  std::string text = static_cast<const char*>(GlobalLock(AutoexecText));
  GlobalUnlock(AutoexecText);
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  std::string dest = in.Text();
  std::string file = in.Rest();
  if (dest.find('\0') != std::string::npos) return 0;
  // The destination is a fully qualified path the checks let through: it
  // fits its buffer.
  if (dest.size() >= static_cast<size_t>(kFullPathBytes)) dest.resize(kFullPathBytes - 1);
  lstrcpyn(DestDir, dest.c_str(), kFullPathBytes);

  AutoexecText = GlobalAlloc(GPTR, static_cast<DWORD>(file.size() + 1));
  FUZZ_CHECK(AutoexecText != 0, "no memory for the held text");
  std::memcpy(GlobalLock(AutoexecText), file.data(), file.size());
  GlobalUnlock(AutoexecText);
  std::string before = Held();  // up to a zero byte, as the program reads it

  BOOL changed = ProposeAutoexecChanges();
  std::string after = Held();
  bool blankOnly = before.find_first_not_of(" \t\r\n") == std::string::npos;
  if (dest.empty() || blankOnly) {
    FUZZ_CHECK(!changed && after == before, "nothing to propose, yet the text changed");
  } else if (changed) {
    // Every change names the destination: at the front of a PATH, as a new
    // PATH line, or in the SET TEMP line.
    FUZZ_CHECK(Upper(after).find(Upper(DestDir)) != std::string::npos, "a change that does not name the destination");
  }
  // Nothing of the user's file is lost: every non-blank byte of each line
  // that is not a PATH line is still there, in order.
  size_t at = 0;
  for (size_t start = before.find_first_not_of(" \t\r\n"); start != std::string::npos;) {
    size_t end = before.find('\n', start);
    std::string line = before.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!IsPathLine(line.c_str()) && !line.empty()) {
      size_t found = after.find(line, at);
      FUZZ_CHECK(found != std::string::npos, "a line of the user's file is missing from the proposal");
      at = found + line.size();
    }
    if (end == std::string::npos) break;
    start = before.find_first_not_of(" \t\r\n", end);
  }

  GlobalFree(AutoexecText);
  AutoexecText = 0;
  return 0;
}
