/*
 * Links DOS 8.3 names to host directory entries. FindEntry first tries the exact spelling of the
 * DOS name, then scans the folder for any host name whose upper-cased DOS form equals it;
 * ListFolder groups a whole folder by DOS form. Both admit an entry only through Accept, which
 * follows a symbolic link only when its canonical target stays inside the drive root, and accepts
 * only regular files and folders.
 */
#include "dos/mapper.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "dos/codepage.h"
#include "dos/dospath.h"

namespace win::dos {
namespace {

std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  // The separator is added only when missing, so root "/" and name "A" give "/A".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string UpperOem(std::string_view oem) {
  std::string out(oem);
  // Upper-cases byte by byte through the code page's own mapping.
  for (char& c : out) c = static_cast<char>(cp::OemUpper(static_cast<unsigned char>(c)));
  return out;
}

// Checks the host entry hostName of dir; fills out when DOS may see it.
bool Accept(const std::string& root, const std::string& dir, const std::string& hostName, HostEntry& out) {
  std::string path = Join(dir, hostName);
  struct stat st {};
  // lstat so that a link is seen as a link and not as its target.
  if (lstat(path.c_str(), &st) != 0) return false;
  std::string target = path;
  if (S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    // An unresolvable link is invisible, as is one leading outside root.
    if (!realpath(path.c_str(), resolved)) return false;  // dangling
    target = resolved;
    if (!IsInside(root, target)) return false;
    if (stat(target.c_str(), &st) != 0) return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  out.entry = path;
  out.target = target;
  out.isDir = S_ISDIR(st.st_mode);
  return true;
}

// The DOS form of a host name, if DOS can see that name at all.
std::optional<std::string> DosFormOf(std::string_view hostName) {
  auto oem = cp::Utf8ToOem(hostName);
  // A name with no code page 437 form, or not a valid 8.3 name, is invisible to DOS.
  if (!oem || !IsValid83(*oem)) return std::nullopt;
  return UpperOem(*oem);
}

}  // namespace

bool IsInside(const std::string& root, const std::string& path) {
  // Root "/" contains every absolute path.
  if (root == "/") return !path.empty() && path[0] == '/';
  if (path.size() < root.size() || path.compare(0, root.size(), root) != 0) return false;
  // The boundary check keeps root "/d" from containing "/dx" while admitting "/d" and "/d/x".
  return path.size() == root.size() || path[root.size()] == '/';
}

// The DOS form is used as spelled, so files DOS creates get upper-case host names.
std::string NewEntryPath(const std::string& dir, std::string_view name) { return Join(dir, cp::OemToUtf8(name)); }

// name must already be the upper-case DOS form, since the scan compares it exactly with each host
// name's upper-cased form.
std::optional<HostEntry> FindEntry(const std::string& root, const std::string& dir, std::string_view name) {
  HostEntry found;
  found.name = std::string(name);
  // The exact spelling first: the common case needs no folder scan.
  std::string exact = cp::OemToUtf8(name);
  if (Accept(root, dir, exact, found)) return found;

  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string hostName = e->d_name;
    auto form = DosFormOf(hostName);
    if (!form || *form != name) continue;
    HostEntry candidate;
    if (!Accept(root, dir, hostName, candidate)) continue;
    // Among several matching spellings the smallest in byte order wins, whatever order readdir
    // returns them in.
    if (best.empty() || hostName < best) {
      best = hostName;
      found.entry = candidate.entry;
      found.target = candidate.target;
      found.isDir = candidate.isDir;
    }
  }
  closedir(d);
  // An unreadable folder or no accepted match gives nullopt.
  if (best.empty()) return std::nullopt;
  return found;
}

std::vector<HostEntry> ListFolder(const std::string& root, const std::string& dir) {
  // An ordered map, so the output comes out sorted by DOS name.
  std::map<std::string, std::vector<std::string>> names;  // DOS form -> host names
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  while (dirent* e = readdir(d)) {
    std::string hostName = e->d_name;
    if (auto form = DosFormOf(hostName)) names[*form].push_back(hostName);
  }
  closedir(d);
  std::vector<HostEntry> out;
  for (auto& [form, hostNames] : names) {
    // Same preference as FindEntry: the exact spelling, then byte order.
    std::string exact = cp::OemToUtf8(form);
    std::sort(hostNames.begin(), hostNames.end(), [&](const std::string& a, const std::string& b) {
      // Example: "Readme.txt" and "README.TXT" share the form README.TXT; the exact spelling sorts
      // first, and "Readme.txt" is tried only if it fails Accept.
      if ((a == exact) != (b == exact)) return a == exact;
      return a < b;
    });
    for (const auto& hostName : hostNames) {
      HostEntry entry;
      if (!Accept(root, dir, hostName, entry)) continue;
      entry.name = form;
      out.push_back(std::move(entry));
      break;
    }
  }
  return out;
}

}  // namespace win::dos
