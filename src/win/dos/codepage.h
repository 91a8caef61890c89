// Character sets of the simulated PC: Windows "ANSI" (code page 1252) and
// DOS "OEM" (code page 437), their conversions, their letter cases, and the
// UTF-8 that host file names use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::dos::cp {

// Unicode code point of a byte; U+FFFD for the five holes of 1252.
char32_t AnsiToUnicode(unsigned char c);
char32_t OemToUnicode(unsigned char c);
// The byte of a code point, if the code page has it.
std::optional<unsigned char> UnicodeToAnsi(char32_t cp);
std::optional<unsigned char> UnicodeToOem(char32_t cp);

// Byte conversions. A character the other code page lacks becomes a close
// letter (accents dropped: "Ã" -> "A", box lines -> '-', '|' or '+'), or '_'
// when there is none. '_' rather than '?': a converted name must never turn
// into a wildcard when it reaches DOS.
unsigned char AnsiToOem(unsigned char c);
unsigned char OemToAnsi(unsigned char c);

// Letter case in Windows 1252 (accented letters included; "ß" and "ÿ"'s
// partner in 0x9F are handled as Windows 3.1 does).
unsigned char AnsiUpper(unsigned char c);
unsigned char AnsiLower(unsigned char c);
// Letter case as DOS folds names: ASCII letters and the accented pairs that
// code page 437 holds in both cases ("é" -> "É", "ñ" -> "Ñ"...).
unsigned char OemUpper(unsigned char c);

// Appends the UTF-8 form of a code point (up to U+FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// OEM text to UTF-8 (host names) and back; nullopt when the UTF-8 text is
// malformed or holds a character that code page 437 lacks.
std::string OemToUtf8(std::string_view oem);
std::optional<std::string> Utf8ToOem(std::string_view utf8);

}  // namespace win::dos::cp
