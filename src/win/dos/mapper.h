// The one place where DOS names meet host names: finding the host entry of a
// DOS name inside a drive's folder, and listing a folder as DOS sees it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::dos {

struct HostEntry {
  std::string entry;   // the directory entry itself (what delete and rename act on)
  std::string target;  // the canonical path it leads to, inside the drive
  std::string name;    // DOS form, upper case
  bool isDir = false;
};

// True when path (canonical) is root or lies below it.
bool IsInside(const std::string& root, const std::string& path);

// The visible entry of folder dir (canonical, inside root) whose name matches
// the DOS form name without regard to case. Visible: a valid 8.3 name in code
// page 437, a regular file or folder, and, for a symbolic link, one that
// leads to such an entry inside root. When several host names match, the one
// spelled exactly like the DOS form wins, then the first in byte order.
std::optional<HostEntry> FindEntry(const std::string& root, const std::string& dir, std::string_view name);

// Every visible entry of dir, sorted by DOS name, one per DOS name.
std::vector<HostEntry> ListFolder(const std::string& root, const std::string& dir);

// The host path for a new entry of DOS form name in dir.
std::string NewEntryPath(const std::string& dir, std::string_view name);

}  // namespace win::dos
