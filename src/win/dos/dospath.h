// DOS path text: parsing, 8.3 names, the fully qualified form. Pure: no
// host access; the mapping onto host folders is in mapper.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::dos {

// Longest fully qualified path DOS or OpenFile hands back ("C:\...").
constexpr size_t kMaxPathText = 127;
// Longest current directory DOS keeps (without "C:\").
constexpr size_t kMaxCurDirText = 63;

// Which letter case rules apply: DOS folds OEM names; OpenFile's parse works
// on Windows (ANSI) text.
enum class Folding { Oem, Ansi };

enum class NameCheck { Ok, Invalid, Device };

// Checks one path component and writes its DOS form: upper case, the name
// cut to 8 characters and the extension to 3 (DOS cuts longer names
// silently), a lone trailing '.' dropped. "." and ".." are returned as they
// are. Device names (CON, NUL, AUX, PRN, COM1-4, LPT1-3, CLOCK$, with or
// without an extension) give Device. Wildcards '?' and '*' count as valid
// characters only when allowed.
NameCheck CheckComponent(std::string_view raw, Folding folding, bool allowWildcards, std::string& out);

// True when name is already a DOS 8.3 name as DOS stores it (any case, no
// cutting needed, no wildcard, not "." or ".."): the test a host file name
// passes to be visible to DOS.
bool IsValid83(std::string_view name);

struct DosPath {
  int drive = 0;                    // 0 = A
  std::vector<std::string> parts;   // from the root, DOS forms
  bool trailingSeparator = false;   // the text ended in '\' or '/' after a name
  // "C:\DIR\FILE.EXT", or "C:\" for the root.
  std::string Text() const;
};

// The current directory of a drive, or nullopt when there is no such drive.
using CurDirLookup = std::function<std::optional<std::vector<std::string>>(int drive)>;

struct ParseOptions {
  Folding folding = Folding::Oem;
  bool wildcardsInLast = false;  // a find pattern
  unsigned badLastError = 2;     // error for an invalid last component
};

// Parses text against the current drive and the drives' current
// directories. Returns 0 or a DOS error: 15 unknown drive; 3 for an empty
// text, a bad or device directory component, an empty component, ".." past
// the root or a result longer than kMaxPathText; options.badLastError for a
// bad last component and 5 for a device name in the last place.
unsigned ParseDosPath(std::string_view text, int currentDrive, const CurDirLookup& curDir,
                      const ParseOptions& options, DosPath& out);

}  // namespace win::dos
