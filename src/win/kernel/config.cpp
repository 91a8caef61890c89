/*
 * Holds the kernel's start-up settings in one file-local Config. The host resets it and fills it
 * through the setters, and the Windows calls at the end of the file read it.
 * PrepareWindowsDirectory makes each missing level of the Windows directory on the simulated PC.
 * The instance lock names a lock file by a hash of the program name and the host folder of C, and
 * records whether this process got the lock for PreviousInstance.
 */
#include "kernel/config.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "dos/codepage.h"
#include "dos/machine.h"

namespace win::kernel {
namespace {

struct Config {
  std::string program = kDefaultProgram;
  std::string windowsDir = kDefaultWindowsDir;
  bool realMode = false;
  uint32_t ddeTimeoutMs = kDefaultDdeTimeoutMs;
};

Config g_config;
std::optional<bool> g_firstInstance;

// Xors then multiplies per byte; passing one result as the seed of the next call hashes two
// strings in sequence.
uint64_t Fnv1a(const std::string& text, uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Upper-cases in the Windows character set, so program names that differ only in case share one
// lock.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(win::dos::cp::AnsiUpper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void SetProgramName(const std::string& dosPath) { g_config.program = dosPath; }
const std::string& ProgramName() { return g_config.program; }

void SetWindowsDirectory(const std::string& dosPath) { g_config.windowsDir = dosPath; }
const std::string& WindowsDirectory() { return g_config.windowsDir; }

unsigned PrepareWindowsDirectory() {
  const std::string& dir = g_config.windowsDir;
  // Level by level, as a DOS program would: each missing folder in turn.
  for (size_t i = 0; i <= dir.size(); ++i) {
    // Stops at each separator and once at the end, so "C:\A\B" checks "C:\A" then "C:\A\B"; a
    // trailing backslash only repeats the last level.
    if (i < dir.size() && dir[i] != '\\' && dir[i] != '/') continue;
    if (i <= 2) continue;  // "C:" and the root's backslash
    std::string part = dir.substr(0, i);
    win::dos::Resolved r;
    win::dos::ResolveOptions o;
    if (unsigned err = win::dos::Machine::Get().Resolve(part, o, r)) return err;
    if (r.exists) {
      // A file standing where a folder belongs ends the walk with access denied.
      if (!r.isDir) return DOSERR_ACCESS_DENIED;
      continue;
    }
    if (unsigned err = Int21MakeDir(part.c_str())) return err;
  }
  return 0;
}

void SetRealMode(bool realMode) { g_config.realMode = realMode; }
bool RealMode() { return g_config.realMode; }

void SetDdeTimeoutMs(uint32_t ms) { g_config.ddeTimeoutMs = ms; }

void ResetConfig() { g_config = Config(); }

std::string InstanceLockPath(const std::string& programName, const std::string& hostFolderOfC) {
  // The NUL after the name keeps ("AB", "C") and ("A", "BC") apart.
  uint64_t hash = Fnv1a(hostFolderOfC, Fnv1a(Upper(programName) + '\0'));
  char path[64];
  std::snprintf(path, sizeof path, "/tmp/mirastel-setup-%016llx.lock", static_cast<unsigned long long>(hash));
  return path;
}

bool AcquireInstanceLock(const std::string& programName, const std::string& hostFolderOfC) {
  std::string path = InstanceLockPath(programName, hostFolderOfC);
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // Without a lock file there is no way to see another instance: run as the first.
  bool first = fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0;
  // A held lock's descriptor stays open until the process ends.
  if (fd >= 0 && !first) ::close(fd);
  // Until this is set, PreviousInstance treats the process as the first.
  g_firstInstance = first;
  return first;
}

HINSTANCE PreviousInstance() { return g_firstInstance.value_or(true) ? 0 : kOtherInstance; }

}  // namespace win::kernel

DWORD GetWinFlags() {
  DWORD flags = WF_CPU386;
  if (!win::kernel::RealMode()) flags |= WF_PMODE | WF_ENHANCED;
  return flags;
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  lstrcpyn(buffer, win::kernel::ProgramName().c_str(), size);
  return lstrlen(buffer);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  const std::string& dir = win::kernel::WindowsDirectory();
  // size must leave room for the NUL: "C:\WINDOWS" has 10 characters, so size 10 gets 11 back and
  // an empty buffer.
  if (!buffer || size <= dir.size()) {
    // Too small: nothing is copied; the answer is the size needed.
    if (buffer && size > 0) buffer[0] = '\0';
    return static_cast<UINT>(dir.size() + 1);
  }
  lstrcpyn(buffer, dir.c_str(), size);
  return static_cast<UINT>(dir.size());
}

DWORD GetDdeTimeoutMs() { return win::kernel::g_config.ddeTimeoutMs; }
