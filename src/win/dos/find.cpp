// DOS find first / find next over a folder as DOS sees it.
#include <sys/stat.h>

#include <cstring>

#include "dos/machine.h"
#include "windows.h"

namespace win::dos {
namespace {

Machine& M() { return Machine::Get(); }

// Where our search state lives in the record's 21 reserved bytes, in the
// spirit of DOS: the drive number, the 11-character pattern, then the search.
constexpr size_t kDriveByte = 0;
constexpr size_t kPatternByte = 1;
constexpr size_t kIdByte = 13;
constexpr size_t kFcbChars = 11;

// The 11-character form DOS compares: name padded to 8, extension to 3,
// '*' filling the rest of its part with '?'.
std::string FcbForm(const std::string& name) {
  std::string fcb(kFcbChars, ' ');
  if (name == "." || name == "..") {
    fcb.replace(0, name.size(), name);
    return fcb;
  }
  size_t dot = name.find('.');
  auto fill = [&](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t k = i; k < width; ++k) fcb[at + k] = '?';
        return;
      }
      fcb[at + i] = part[i];
    }
  };
  std::string_view view(name);
  fill(view.substr(0, dot), 0, 8);
  if (dot != std::string::npos) fill(view.substr(dot + 1), 8, 3);
  return fcb;
}

// The DOS name that an FCB form without wildcards stands for: "README  TXT"
// gives README.TXT, "README     " gives README.
std::string NameOf(const std::string& fcb) {
  auto trimmed = [&](size_t at, size_t width) {
    std::string part = fcb.substr(at, width);
    part.erase(part.find_last_not_of(' ') + 1);
    return part;
  };
  std::string base = trimmed(0, 8);
  std::string ext = trimmed(8, 3);
  return ext.empty() ? base : base + "." + ext;
}

bool FcbMatch(const std::string& pattern, const std::string& name) {
  for (size_t i = 0; i < kFcbChars; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

void Fill(DOSFINDREC* dta, const HostEntry& entry, uint8_t attributes) {
  struct stat st {};
  stat(entry.target.c_str(), &st);
  dta->attrib = attributes;
  uint16_t date = 0, time = 0;
  ToDosTime(st.st_mtime, date, time);
  dta->wr_date = date;
  dta->wr_time = time;
  dta->size = entry.isDir ? 0 : static_cast<DWORD>(st.st_size);
  std::memset(dta->name, 0, sizeof dta->name);
  std::memcpy(dta->name, entry.name.data(), std::min(entry.name.size(), sizeof dta->name - 1));
}

// The volume label as a search for it alone finds it: in the root only,
// matched against the pattern as a name is.
unsigned FindLabel(DOSFINDREC* dta, const Resolved& r) {
  const fat::ImageDisk* image = r.drive->Image();
  if (!image || image->Label().empty() || r.dir != r.drive->Root()) return DOSERR_NO_MORE_FILES;
  if (!FcbMatch(FcbForm(r.name), FcbForm(image->Label()))) return DOSERR_NO_MORE_FILES;
  dta->attrib = _A_VOLID;
  dta->wr_date = image->LabelDate();
  dta->wr_time = image->LabelTime();
  dta->size = 0;
  std::memset(dta->name, 0, sizeof dta->name);
  std::memcpy(dta->name, image->Label().data(), std::min(image->Label().size(), sizeof dta->name - 1));
  return 0;
}

uint32_t SearchId(const DOSFINDREC* dta) {
  uint32_t id;
  std::memcpy(&id, dta->reserved + kIdByte, sizeof id);
  return id;
}

}  // namespace
}  // namespace win::dos

using namespace win::dos;

UINT Int21FindFirst(DOSFINDREC* dta, LPCSTR pattern, UINT attributes) {
  if (!dta || !pattern) return DOSERR_FILE_NOT_FOUND;
  std::memset(dta->reserved, 0, sizeof dta->reserved);
  Resolved r;
  ResolveOptions o;
  o.find = true;
  o.parse.wildcardsInLast = true;
  if (unsigned err = M().Resolve(pattern, o, r)) return err;
  // A search for the volume label alone: only images have one, in the root.
  if (attributes == _A_VOLID) return FindLabel(dta, r);

  std::string fcb = FcbForm(r.name);
  const std::string& root = r.drive->Root();
  std::vector<HostEntry> listed;
  if (fcb.find('?') == std::string::npos && fcb[0] != '.' && fcb[0] != ' ') {
    // A name without wildcards matches one entry at most: look it up rather
    // than list the folder, since copying from a disk of many files finds
    // each file by its name (a listing each time made that quadratic).
    if (auto e = FindEntry(root, r.dir, NameOf(fcb))) listed.push_back(std::move(*e));
  } else {
    if (r.dir != root) {
      // DOS lists "." and ".." in every folder but the root.
      for (const char* dots : {".", ".."}) {
        HostEntry e;
        e.name = dots;
        e.target = r.dir;
        e.isDir = true;
        listed.push_back(e);
      }
    }
    for (auto& e : ListFolder(root, r.dir)) listed.push_back(std::move(e));
  }

  Search search;
  for (auto& e : listed) {
    if (!FcbMatch(fcb, FcbForm(e.name))) continue;
    uint8_t a = M().attributes.Get(e.target, e.isDir);
    // Normal, read-only and archived entries are always found; hidden,
    // system and folder entries only when asked for.
    if (a & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR) & ~attributes) continue;
    search.matches.push_back(std::move(e));
    search.attributes.push_back(a);
  }
  if (search.matches.empty()) return DOSERR_NO_MORE_FILES;
  Fill(dta, search.matches[0], search.attributes[0]);
  search.next = 1;
  uint32_t id = M().StartSearch(std::move(search));
  dta->reserved[kDriveByte] = static_cast<BYTE>(r.dos.drive + 1);
  std::memcpy(dta->reserved + kPatternByte, fcb.data(), kFcbChars);
  std::memcpy(dta->reserved + kIdByte, &id, sizeof id);
  return 0;
}

UINT Int21FindNext(DOSFINDREC* dta) {
  if (!dta) return DOSERR_NO_MORE_FILES;
  Search* search = M().FindSearch(SearchId(dta));
  if (!search || search->next >= search->matches.size()) return DOSERR_NO_MORE_FILES;
  Fill(dta, search->matches[search->next], search->attributes[search->next]);
  ++search->next;
  return 0;
}
