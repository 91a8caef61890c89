// Initialization-file text (WIN.INI, PROGMAN.INI) read and edited in memory,
// byte for byte everywhere the edit does not reach.
//
// Rules: "[section]" and "key=value" lines; section and key names match
// without regard to case (Windows 1252), blanks around names do not count,
// text after ']' is ignored; only a line whose first non-blank character is
// ';' is a comment. The first section of a name is the one read and written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::kernel::ini {

// The value of key in section: blanks around it removed, and one pair of
// double quotes around the whole value too. nullopt when absent.
std::optional<std::string> Read(std::string_view text, std::string_view section, std::string_view key);
// Names of every section, and of every key of one section, in file order.
std::vector<std::string> Sections(std::string_view text);
std::vector<std::string> Keys(std::string_view text, std::string_view section);

// The text after writing value to key in section:
// - an existing key keeps its line, its spelling and what stands before its
//   '=', and gets the new value;
// - a new key goes after the last key of its section (after the header when
//   it has none); a new section goes at the end, after a blank line when the
//   text does not end in one;
// - a null value removes the key's line, a null key the whole section (its
//   header and every line up to the next header).
// New lines end like the text's first line (CR LF when it has none); a text
// whose last line lacks its line end gets one before anything is added.
// nullopt when the request would break the file: a line end in any of the
// texts, '=' in the key, ']' in the section, an empty section or key name,
// or a key name that begins with ';' or '[' (its line would read as a
// comment or a header).
std::optional<std::string> Write(std::string_view text, std::string_view section, const char* key, const char* value);

}  // namespace win::kernel::ini
