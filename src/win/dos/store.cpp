// The small stores of the machine: attributes, the fault plan, error and
// time conversions.
#include <sys/xattr.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "dos/machine.h"
#include "script/trace.h"
#include "windows.h"

namespace win::dos {
namespace {

// One byte of DOS attributes per host path lives in this user-namespace extended attribute;
// memory_ holds it where the file system refuses.
constexpr const char* kAttributeName = "user.dos.attrib";
// What a plain file or folder carries when nothing is stored for it.
constexpr uint8_t kPlainFile = _A_ARCH;

}  // namespace

// Extended attribute first, then the memory record, then the plain default; the directory bit
// always comes from isDir, never from storage.
uint8_t AttributeStore::Get(const std::string& host, bool isDir) const {
  uint8_t base = isDir ? _A_SUBDIR : 0;
  unsigned char value = 0;
  if (getxattr(host.c_str(), kAttributeName, &value, 1) == 1) return (value & ~_A_SUBDIR) | base;
  auto it = memory_.find(host);
  if (it != memory_.end()) return (it->second & ~_A_SUBDIR) | base;
  return isDir ? base : kPlainFile;
}

void AttributeStore::Set(const std::string& host, uint8_t attributes) {
  // A directory bit passed in is dropped here; Get rebuilds it.
  attributes &= _A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH;
  memory_.erase(host);
  if ((attributes & ~_A_ARCH) == 0) {
    // A plain file needs no record (DOS marks every written file for
    // archiving anyway); a stale record would outlive a rewrite.
    removexattr(host.c_str(), kAttributeName);
    return;
  }
  // If setxattr fails, the byte lives in memory only, for this run, and follows a rename only
  // through Move.
  if (setxattr(host.c_str(), kAttributeName, &attributes, 1, 0) != 0) memory_[host] = attributes;
}

void AttributeStore::Forget(const std::string& host) { memory_.erase(host); }

void AttributeStore::Move(const std::string& from, const std::string& to) {
  auto it = memory_.find(from);
  if (it == memory_.end()) return;
  uint8_t value = it->second;
  memory_.erase(it);
  memory_[to] = value;
}

void FaultPlan::Add(const Fault& fault) {
  size_t op = static_cast<size_t>(fault.op);
  // The fault fires on the nth call of that operation from now: with 2 opens made and nth 3, at is
  // 5; nth below 1 counts as 1.
  armed_.push_back({fault, counts_[op] + (fault.nth < 1 ? 1 : fault.nth)});
}

void FaultPlan::Clear() {
  counts_.fill(0);
  armed_.clear();
}

std::optional<unsigned> FaultPlan::Next(FileOp op) {
  int n = ++counts_[static_cast<size_t>(op)];
  for (auto it = armed_.begin(); it != armed_.end(); ++it) {
    if (it->fault.op != op) continue;
    // The first matching fault wins; a sticky one fails every later call too.
    if (n == it->at || (it->fault.sticky && n > it->at)) {
      unsigned error = it->fault.error;
      // Tests that plan faults in a whole run learn from the trace whether
      // (and when) each one happened.
      static const char* const kNames[] = {"create", "open", "read", "write", "rename", "delete", "mkdir"};
      win::trace::Event(std::string("fault ") + kNames[static_cast<size_t>(op)] + " " + std::to_string(n));
      if (it->fault.kill) raise(SIGKILL);
      if (!it->fault.sticky) armed_.erase(it);
      return error;
    }
  }
  return std::nullopt;
}

unsigned DosErrorOf(int hostErrno) {
  switch (hostErrno) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR: return DOSERR_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return DOSERR_TOO_MANY_FILES;
    case EBADF: return DOSERR_INVALID_HANDLE;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    case EEXIST: return DOSERR_FILE_EXISTS;
    case EIO: return DOSERR_READ_FAULT;
    // Any other errno, EACCES or EROFS included, becomes access denied.
    default: return DOSERR_ACCESS_DENIED;
  }
}

void ToDosTime(int64_t seconds, uint16_t& date, uint16_t& time) {
  std::tm tm{};
  time_t t = static_cast<time_t>(seconds);
  if (!gmtime_r(&t, &tm) || tm.tm_year < 80) {
    date = (1 << 5) | 1;  // 1 January 1980
    time = 0;
    return;
  }
  // The seven-bit year ends at 2107 (tm_year 207), so later times get the last stamp.
  if (tm.tm_year > 207) {
    date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  // 15 March 2000 10:30:45 gives date (20 << 9) | (3 << 5) | 15 and time (10 << 11) | (30 << 5) |
  // 22.
  date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

int64_t FromDosTime(uint16_t date, uint16_t time) {
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  std::tm tm{};
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = clamp((date >> 5) & 0x0F, 1, 12) - 1;
  tm.tm_mday = clamp(date & 0x1F, 1, 31);
  tm.tm_hour = clamp(time >> 11, 0, 23);
  tm.tm_min = clamp((time >> 5) & 0x3F, 0, 59);
  // Seconds are stored halved: 29 gives 58, while 30 and 31 would give 60 and 62 and clamp to 59.
  tm.tm_sec = clamp((time & 0x1F) * 2, 0, 59);
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace win::dos
