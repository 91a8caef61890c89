/*
 * Splits initialization-file text into lines that keep their exact bytes and line ends, and sorts
 * each line into blank, comment, section header or key. Read, Sections and Keys split the text
 * afresh on each call and only scan it; nothing is kept between calls. Write checks its request
 * first, then rebuilds the text line by line, copying each untouched line's content and line end
 * unchanged, so only the replaced, removed or inserted lines differ. FindSection finds a section
 * and SectionEnd bounds it; SectionEnd stops at the next header of any name.
 */
#include "kernel/inifile.h"

#include "dos/codepage.h"

namespace win::kernel::ini {
namespace {

enum class Kind { Blank, Comment, Header, Key, Other };

struct Line {
  std::string_view content;  // without its line end
  std::string_view end;      // "\r\n", "\n" or "" (last line)
  Kind kind = Kind::Other;
  std::string_view name;     // section or key name, trimmed
  size_t equals = 0;         // position of '=' in content (keys)
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Compares byte by byte after dos::cp::AnsiUpper, so names of different length never match and
// "Fonts" matches "FONTS".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (dos::cp::AnsiUpper(static_cast<unsigned char>(a[i])) != dos::cp::AnsiUpper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The tests run in order, so a trimmed line starting with ';' is a comment even if it holds '[' or
// '='; a '[' line without ']' falls through to the key test, so "[a=b" becomes a key named "[a".
// The header name is the trimmed text between '[' and the first ']'.
Line Classify(std::string_view content, std::string_view end) {
  Line line;
  line.content = content;
  line.end = end;
  std::string_view t = Trim(content);
  if (t.empty()) {
    line.kind = Kind::Blank;
  } else if (t.front() == ';') {
    line.kind = Kind::Comment;
  } else if (t.front() == '[' && t.find(']') != std::string_view::npos) {
    line.kind = Kind::Header;
    line.name = Trim(t.substr(1, t.find(']') - 1));
  } else if (size_t eq = content.find('='); eq != std::string_view::npos && !Trim(content.substr(0, eq)).empty()) {
    line.kind = Kind::Key;
    line.name = Trim(content.substr(0, eq));
    line.equals = eq;
  }
  return line;
}

// Each line keeps its own end: "a\r\nb" gives content "a" with end "\r\n", then "b" with end "". A
// final line end adds no empty line, and an empty text gives no lines.
std::vector<Line> Split(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back(Classify(text.substr(pos), {}));
      break;
    }
    // Only a '\r' right before the '\n' belongs to the end; nl > pos covers an empty line, so
    // "\r\n" alone gives empty content.
    size_t contentEnd = nl > pos && text[nl - 1] == '\r' ? nl - 1 : nl;
    lines.push_back(Classify(text.substr(pos, contentEnd - pos), text.substr(contentEnd, nl + 1 - contentEnd)));
    pos = nl + 1;
  }
  return lines;
}

// Index of the first header named section, or lines.size().
size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Kind::Header && SameName(lines[i].name, section)) return i;
  }
  return lines.size();
}

// One past the last line of the section that starts at header.
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != Kind::Header) ++i;
  return i;
}

bool HasAny(std::string_view text, std::string_view chars) { return text.find_first_of(chars) != std::string_view::npos; }

}  // namespace

std::optional<std::string> Read(std::string_view text, std::string_view section, std::string_view key) {
  auto lines = Split(text);
  size_t header = FindSection(lines, Trim(section));
  if (header == lines.size()) return std::nullopt;
  for (size_t i = header + 1; i < SectionEnd(lines, header); ++i) {
    const Line& l = lines[i];
    if (l.kind != Kind::Key || !SameName(l.name, Trim(key))) continue;
    std::string_view value = Trim(l.content.substr(l.equals + 1));
    // Strips one pair only: "\"x\"" gives x; a lone quote is kept because the value must be at
    // least 2 long.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

std::vector<std::string> Sections(std::string_view text) {
  std::vector<std::string> names;
  for (const Line& l : Split(text)) {
    if (l.kind == Kind::Header) names.emplace_back(l.name);
  }
  return names;
}

std::vector<std::string> Keys(std::string_view text, std::string_view section) {
  auto lines = Split(text);
  std::vector<std::string> names;
  size_t header = FindSection(lines, Trim(section));
  if (header == lines.size()) return names;
  for (size_t i = header + 1; i < SectionEnd(lines, header); ++i) {
    if (lines[i].kind == Kind::Key) names.emplace_back(lines[i].name);
  }
  return names;
}

std::optional<std::string> Write(std::string_view text, std::string_view section, const char* key, const char* value) {
  section = Trim(section);
  std::string_view keyName = key ? Trim(key) : std::string_view();
  if (section.empty() || HasAny(section, "]\r\n")) return std::nullopt;
  // A key line that began with ';' would read as a comment, and one that
  // began with '[' as a section header (once its value held a ']'): such a
  // key could never be read back.
  if (key && (keyName.empty() || HasAny(keyName, "=\r\n") || keyName.front() == ';' || keyName.front() == '[')) {
    return std::nullopt;
  }
  if (value && HasAny(value, "\r\n")) return std::nullopt;

  auto lines = Split(text);
  std::string_view eol = "\r\n";
  // The first line's own end sets the style of every new line; a text with a single line lacking
  // an end keeps CR LF.
  if (!lines.empty() && !lines.front().end.empty()) eol = lines.front().end;

  // Rebuilds the text from the lines, with line i replaced by replacement
  // (nullopt: removed) for every i in [from, to).
  auto rebuild = [&](size_t from, size_t to, std::optional<std::string> replacement, size_t insertAt,
                     std::string inserted) {
    std::string out;
    // Runs to lines.size() inclusive so an insertion at the very end still happens; kNone for
    // from, to or insertAt matches no real index.
    for (size_t i = 0; i <= lines.size(); ++i) {
      if (i == insertAt && !inserted.empty()) {
        if (!out.empty() && out.back() != '\n') out += eol;  // the old last line had no line end
        out += inserted;
      }
      if (i == lines.size()) break;
      if (i >= from && i < to) {
        if (replacement) out += *replacement;
        continue;
      }
      out += lines[i].content;
      out += lines[i].end;
    }
    return out;
  };
  constexpr size_t kNone = static_cast<size_t>(-1);

  size_t header = FindSection(lines, section);
  if (header == lines.size()) {
    if (!key || !value) return std::string(text);  // nothing to remove
    std::string added;
    // A text whose last line is not blank gets a separating empty line; an empty text gets none,
    // so it becomes "[s]" CR LF "k=v" CR LF.
    if (!lines.empty() && lines.back().kind != Kind::Blank) added += eol;
    added += "[" + std::string(section) + "]" + std::string(eol);
    added += std::string(keyName) + "=" + value + std::string(eol);
    return rebuild(kNone, kNone, std::nullopt, lines.size(), added);
  }
  size_t end = SectionEnd(lines, header);
  // Drops the header and every line up to the next header, comments and blank lines included.
  if (!key) return rebuild(header, end, std::nullopt, kNone, {});

  // Starting at header means a section with no keys gets the new key right after its header.
  size_t lastKey = header;
  for (size_t i = header + 1; i < end; ++i) {
    const Line& l = lines[i];
    if (l.kind != Kind::Key) continue;
    if (SameName(l.name, keyName)) {
      if (!value) return rebuild(i, i + 1, std::nullopt, kNone, {});
      // Keeps everything up to and including '=', so "  Name = old" becomes "  Name =new" with its
      // spacing before '='.
      std::string replaced(l.content.substr(0, l.equals + 1));
      replaced += value;
      replaced += l.end;
      // The last line of a text without a final line end stays without one.
      return rebuild(i, i + 1, replaced, kNone, {});
    }
    lastKey = i;
  }
  // Removing a key that is absent leaves the text as it was.
  if (!value) return std::string(text);
  return rebuild(kNone, kNone, std::nullopt, lastKey + 1, std::string(keyName) + "=" + value + std::string(eol));
}

}  // namespace win::kernel::ini
