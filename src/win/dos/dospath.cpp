/*
 * Turns DOS path text into a checked, fully qualified DosPath. ParseDosPath takes the drive from a
 * "X:" prefix or the current drive, starts from the root or from the directory the caller's lookup
 * gives, and splits the rest at '\' or '/'. CheckComponent validates each piece and yields its
 * upper-case 8.3 form under OEM or ANSI folding, and "." and ".." are resolved against the parts
 * gathered so far. Text rebuilds the "C:\..." form whose length bounds the parse, and IsValid83
 * reuses CheckComponent to test whether a name is already stored as DOS stores it.
 */
#include "dos/dospath.h"

#include <array>

#include "dos/codepage.h"

namespace win::dos {
namespace {

constexpr size_t kNameChars = 8;
constexpr size_t kExtChars = 3;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsWildcard(unsigned char c) { return c == '?' || c == '*'; }

// Characters DOS refuses in a name ('.' is handled by the caller).
bool IsNameChar(unsigned char c) {
  // Control characters and DEL never belong to a name.
  if (c < 0x20 || c == 0x7F) return false;
  switch (c) {
    case ' ': case '"': case '*': case '+': case ',': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '[': case '\\': case ']': case '|':
      return false;
    default:
      return true;
  }
}

// Called with the folded name already cut to 8 characters and without its extension, so "nul.txt"
// gives "NUL" and counts as a device.
bool IsDeviceName(std::string_view base) {
  static constexpr std::array<std::string_view, 12> kDevices = {
      "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (auto d : kDevices) {
    if (base == d) return true;
  }
  return false;
}

unsigned char Upper(unsigned char c, Folding folding) {
  return folding == Folding::Oem ? cp::OemUpper(c) : cp::AnsiUpper(c);
}

}  // namespace

NameCheck CheckComponent(std::string_view raw, Folding folding, bool allowWildcards, std::string& out) {
  out.clear();
  if (raw == "." || raw == "..") {
    out = raw;
    return NameCheck::Ok;
  }
  // Only the first dot splits name from extension: "A.B.C" leaves "B.C" and is refused, ".X" has
  // an empty name and is refused, and "FILE." has an empty extension, so its dot is dropped.
  size_t dot = raw.find('.');
  std::string_view name = raw.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : raw.substr(dot + 1);
  if (name.empty() || ext.find('.') != std::string_view::npos) return NameCheck::Invalid;
  auto valid = [&](unsigned char c) { return IsNameChar(c) || (allowWildcards && IsWildcard(c)); };
  for (unsigned char c : name) {
    if (!valid(c)) return NameCheck::Invalid;
  }
  for (unsigned char c : ext) {
    if (!valid(c)) return NameCheck::Invalid;
  }
  std::string base;
  // Every character was checked before this cut, so a bad character past the 8th still refuses the
  // name; "LONGFILENAME.TEXT" gives "LONGFILE.TEX".
  for (size_t i = 0; i < name.size() && i < kNameChars; ++i) base += static_cast<char>(Upper(name[i], folding));
  // The device test comes before out is written, so out stays empty on Device.
  if (IsDeviceName(base)) return NameCheck::Device;
  out = base;
  if (!ext.empty()) {
    out += '.';
    for (size_t i = 0; i < ext.size() && i < kExtChars; ++i) out += static_cast<char>(Upper(ext[i], folding));
  }
  return NameCheck::Ok;
}

bool IsValid83(std::string_view name) {
  std::string form;
  // CheckComponent accepts these two, but they are never names stored in a folder.
  if (name == "." || name == "..") return false;
  if (CheckComponent(name, Folding::Oem, false, form) != NameCheck::Ok) return false;
  // No cutting and no dropped trailing dot: the form must spell the same name.
  if (form.size() != name.size()) return false;
  // Equal sizes already rule out cutting and a dropped dot; this loop then allows only a change of
  // case: "readme.txt" matches "README.TXT", while "FILE." has form "FILE" and fails on size.
  for (size_t i = 0; i < name.size(); ++i) {
    if (cp::OemUpper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(form[i])) return false;
  }
  return true;
}

std::string DosPath::Text() const {
  std::string text;
  // Drive 0 is 'A'; with no parts the result is the root, "C:\".
  text += static_cast<char>('A' + drive);
  text += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += '\\';
    text += parts[i];
  }
  return text;
}

unsigned ParseDosPath(std::string_view text, int currentDrive, const CurDirLookup& curDir,
                      const ParseOptions& options, DosPath& out) {
  out = DosPath();
  if (text.empty()) return 3;  // DOS knows no empty name, not even the current directory's
  size_t pos = 0;
  int drive = currentDrive;
  if (text.size() >= 2 && text[1] == ':') {
    // OR-ing 0x20 lower-cases ASCII letters, so "c:" and "C:" both give drive 2; other characters
    // land outside 'a'..'z' and give 15.
    unsigned char letter = static_cast<unsigned char>(text[0]) | 0x20;
    if (letter < 'a' || letter > 'z') return 15;
    drive = letter - 'a';
    pos = 2;
  }
  // Even a named drive is looked up, so an unknown letter gives 15 before the text is split.
  auto current = curDir(drive);
  if (!current) return 15;
  out.drive = drive;
  // A leading separator starts at the root; otherwise the drive's current directory is the base.
  if (pos < text.size() && IsSeparator(text[pos])) {
    ++pos;
  } else {
    out.parts = *current;
  }

  // Split the rest; an empty component is only allowed at the very end.
  std::vector<std::string_view> raw;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    // "A\\B" has an empty component and gives 3; a lone root such as "C:\" never enters the loop.
    if (end == pos) return 3;  // "\\" inside the path
    raw.push_back(text.substr(pos, end - pos));
    if (end == text.size()) break;
    pos = end + 1;
    // After "DIR\" the last piece is treated as a directory: no wildcards, and errors give 3.
    if (pos == text.size()) out.trailingSeparator = true;
  }

  for (size_t i = 0; i < raw.size(); ++i) {
    bool last = i + 1 == raw.size() && !out.trailingSeparator;
    std::string form;
    NameCheck check = CheckComponent(raw[i], options.folding, last && options.wildcardsInLast, form);
    if (check == NameCheck::Device) return last ? 5 : 3;
    if (check == NameCheck::Invalid) return last ? options.badLastError : 3;
    if (form == ".") continue;
    if (form == "..") {
      // ".." at the root gives 3 rather than staying at the root.
      if (out.parts.empty()) return 3;
      out.parts.pop_back();
      continue;
    }
    out.parts.push_back(form);
  }
  // The length is checked after ".." is resolved, so a long text that collapses still passes.
  if (out.Text().size() > kMaxPathText) return 3;
  return 0;
}

}  // namespace win::dos
