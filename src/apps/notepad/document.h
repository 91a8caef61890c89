// Reading the file a Notepad shows: a DOS text file of the simulated PC.
#pragma once

#include <optional>
#include <string>

namespace apps::notepad {

struct Document {
  std::string fullPath;  // as OpenFile qualifies it
  std::string text;      // Windows character set, lines ended by CR LF
};

// Reads the whole file named by the DOS path through OpenFile and _lread,
// converts it from the OEM to the Windows character set and ends every line
// with CR LF (a bare LF, as some files hold, would not break the line in an
// edit control). Nothing when the file cannot be opened or read.
std::optional<Document> LoadDocument(const std::string& dosPath);

// The text between the blanks that surround a command line's argument.
std::string TrimBlanks(const std::string& text);

}  // namespace apps::notepad
