/*
 * Reads a whole DOS file in 4096-byte chunks, converting each chunk from OEM to the Windows
 * character set before appending it, then puts a CR before every bare LF. FileHandle closes the
 * file on every return.
 */
#include "apps/notepad/document.h"

#include "windows.h"

namespace apps::notepad {
namespace {

// Closes the file whatever way the read ends.
class FileHandle {
 public:
  explicit FileHandle(HFILE file) : file_(file) {}
  ~FileHandle() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HFILE get() const { return file_; }

 private:
  HFILE file_;
};

constexpr UINT kChunk = 4096;
// _lread reports failure as all bits set; a failure on any chunk discards what was read and gives
// nothing.
constexpr UINT kReadError = static_cast<UINT>(-1);

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // The check looks at the input, so "a\nb" becomes "a\r\nb" while "a\r\nb" stays as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

std::optional<Document> LoadDocument(const std::string& dosPath) {
  OFSTRUCT of{};
  FileHandle file(OpenFile(dosPath.c_str(), &of, OF_READ));
  if (file.get() == HFILE_ERROR) return std::nullopt;

  std::string raw;
  char chunk[kChunk];
  for (;;) {
    const UINT got = _lread(file.get(), chunk, kChunk);
    if (got == kReadError) return std::nullopt;
    if (got == 0) break;
    // Converts in place with the same byte count, so got still gives the length to append.
    OemToAnsiBuff(chunk, chunk, got);
    raw.append(chunk, got);
  }
  return Document{of.szPathName, WithCrLf(raw)};
}

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // An empty or all-blank text gives an empty string.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace apps::notepad
