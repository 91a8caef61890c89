// DOS services by name and by drive: drives, current directories, folders,
// delete, rename, free space, IOCTL, exit.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/machine.h"
#include "dos/services.h"
#include "script/trace.h"
#include "windows.h"

namespace win::dos {
namespace {

Machine& M() { return Machine::Get(); }

// Returned as the error when a service does not apply to the drive.
constexpr unsigned kInvalidFunction = 1;
// The bit set in the IOCTL attribute word for a network drive.
constexpr WORD kRemoteBit = 0x1000;
// DOS reports at least five logical drives (LASTDRIVE=E).
constexpr UINT kMinLogicalDrives = 5;

// An error of 0 from faults.Next still fails the call, as access denied.
unsigned FaultError(unsigned error) { return error ? error : DOSERR_ACCESS_DENIED; }

// These options differ only in the error for a bad last component: each service passes
// DOSERR_PATH_NOT_FOUND, DOSERR_ACCESS_DENIED or DOSERR_FILE_NOT_FOUND.
ResolveOptions DirOptions(unsigned badLastError) {
  ResolveOptions o;
  o.parse.badLastError = badLastError;
  return o;
}

// Drive of a DOS 1-based number (0 = current).
Drive* DriveOf1(UINT drive1) {
  // For example, 3 gives index 2, and 0 gives the current drive.
  int d = drive1 == 0 ? M().currentDrive : static_cast<int>(drive1) - 1;
  return M().DriveAt(d);
}

std::string JoinDir(const std::vector<std::string>& parts) {
  // {"GAMES", "DOOM"} gives "GAMES\DOOM", and the root's empty list gives "", with no drive or
  // leading backslash.
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += '\\';
    text += parts[i];
  }
  return text;
}

// True when parts is the current directory of its drive or lies above it.
bool HoldsCurrentDir(const Drive& drive, const std::vector<std::string>& parts) {
  // This is a prefix test, so the root's empty list always holds. With the current directory {A,
  // B}, {A} holds and {A, C} does not.
  const auto& cur = drive.CurDir();
  if (parts.size() > cur.size()) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] != cur[i]) return false;
  }
  return true;
}

uint64_t HostSize(const std::string& path) {
  struct stat st {};
  // A path that cannot be stat-ed counts as 0 bytes, so no clusters are released for it.
  return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

// A rename that may overwrite an existing file, unlike Int21Rename. The source must exist and be a
// plain file reached without a link (entry equals host). All refusals come before faults.Next and
// the host rename, so a refused call changes nothing.
unsigned ReplaceFile(LPCSTR from, LPCSTR to) {
  ResolveOptions o;
  o.wantFile = true;
  Resolved src, dst;
  if (unsigned err = M().Resolve(from, o, src)) return err;
  if (!src.exists) return DOSERR_FILE_NOT_FOUND;
  o.parse.badLastError = DOSERR_ACCESS_DENIED;
  if (unsigned err = M().Resolve(to, o, dst)) return err;
  if (src.drive != dst.drive) return DOSERR_NOT_SAME_DEVICE;
  if (src.isDir || dst.isDir || src.entry != src.host) return DOSERR_ACCESS_DENIED;
  if (dst.exists && (M().attributes.Get(dst.host, false) & _A_RDONLY)) return DOSERR_ACCESS_DENIED;
  if (dst.drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  // Only a new name in another folder may need that folder to grow by a cluster.
  if (!dst.exists && dst.dir != src.dir && !dst.drive->MakeRoomFor(dst.dir)) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(FileOp::Rename)) return FaultError(*fault);
  // The size of the file being overwritten is taken before rename replaces it; its clusters are
  // then released, while the source's clusters simply move.
  uint64_t oldSize = dst.exists ? HostSize(dst.host) : 0;
  // Over the link's target when the name is a link inside the drive.
  if (::rename(src.host.c_str(), dst.host.c_str()) != 0) return DosErrorOf(errno);
  dst.drive->UseClusters(-static_cast<int64_t>(dst.drive->ClustersFor(oldSize)));
  // Forget must come before Move, or it would erase the attributes just carried over from the
  // source.
  M().attributes.Forget(dst.host);
  M().attributes.Move(src.host, dst.host);
  // The host change has already happened when Commit fails, and that failure is reported as a
  // write fault.
  return dst.drive->Commit() ? 0 : DOSERR_WRITE_FAULT;
}

}  // namespace win::dos

using namespace win::dos;

UINT Int21GetDrive() { return static_cast<UINT>(M().currentDrive); }

// An unknown drive is ignored, but the count is still returned.
UINT Int21SelectDisk(UINT drive0) {
  if (M().DriveAt(static_cast<int>(drive0))) {
    M().currentDrive = static_cast<int>(drive0);
    M().currentChosen = true;
  }
  // The count is the highest existing drive number or 5, whichever is larger: drives A and H give
  // 8, and A and C give 5.
  UINT count = kMinLogicalDrives;
  for (int d = 0; d < 26; ++d) {
    if (M().DriveAt(d) && static_cast<UINT>(d + 1) > count) count = static_cast<UINT>(d + 1);
  }
  return count;
}

UINT Int21GetCurDir(UINT drive1, LPSTR buffer64) {
  Drive* drive = DriveOf1(drive1);
  if (!drive) return DOSERR_INVALID_DRIVE;
  std::string text = JoinDir(drive->CurDir());
  // Copies at most kMaxCurDirText characters plus the terminating NUL.
  lstrcpyn(buffer64, text.c_str(), static_cast<int>(kMaxCurDirText + 1));
  return 0;
}

UINT Int21ChangeDir(LPCSTR path) {
  if (!path) return DOSERR_PATH_NOT_FOUND;
  Resolved r;
  if (unsigned err = M().Resolve(path, DirOptions(DOSERR_PATH_NOT_FOUND), r)) return err;
  if (!r.exists || !r.isDir) return DOSERR_PATH_NOT_FOUND;
  // Longer paths are refused here, so Int21GetCurDir never has to cut one.
  if (JoinDir(r.dos.parts).size() > kMaxCurDirText) return DOSERR_PATH_NOT_FOUND;
  r.drive->SetCurDir(r.dos.parts);
  return 0;
}

UINT Int21MakeDir(LPCSTR path) {
  if (!path) return DOSERR_PATH_NOT_FOUND;
  Resolved r;
  if (unsigned err = M().Resolve(path, DirOptions(DOSERR_ACCESS_DENIED), r)) return err;
  if (r.exists) return DOSERR_ACCESS_DENIED;
  if (r.drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  // A folder takes one cluster; without it DOS answers "access denied".
  // The parent's entry first: on an image it may take a cluster itself.
  if (!r.drive->MakeRoomFor(r.dir)) return DOSERR_ACCESS_DENIED;
  if (r.drive->HasQuota() && r.drive->QuotaFreeClusters() == 0) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(FileOp::MakeDir)) return FaultError(*fault);
  // EEXIST here means the folder appeared after Resolve, and it is answered the same way as an
  // existing name.
  if (::mkdir(r.host.c_str(), 0777) != 0) return errno == EEXIST ? DOSERR_ACCESS_DENIED : DosErrorOf(errno);
  // A new folder is charged one cluster, matching the check above.
  r.drive->UseClusters(1);
  return r.drive->Commit() ? 0 : DOSERR_WRITE_FAULT;
}

UINT Int21RemoveDir(LPCSTR path) {
  if (!path) return DOSERR_PATH_NOT_FOUND;
  Resolved r;
  if (unsigned err = M().Resolve(path, DirOptions(DOSERR_PATH_NOT_FOUND), r)) return err;
  if (!r.exists || !r.isDir) return DOSERR_PATH_NOT_FOUND;
  // The root cannot be removed.
  if (r.dos.parts.empty()) return DOSERR_ACCESS_DENIED;
  // Removing the current directory, or any folder above it, gives DOSERR_CURRENT_DIRECTORY.
  if (HoldsCurrentDir(*r.drive, r.dos.parts)) return DOSERR_CURRENT_DIRECTORY;
  if (r.drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  // rmdir acts on the entry itself, so a link is never followed to remove its target.
  if (::rmdir(r.entry.c_str()) != 0) return DOSERR_ACCESS_DENIED;  // not empty, or a link
  r.drive->UseClusters(-1);
  M().attributes.Forget(r.host);
  return r.drive->Commit() ? 0 : DOSERR_WRITE_FAULT;
}

UINT Int21Delete(LPCSTR path) {
  if (!path) return DOSERR_FILE_NOT_FOUND;
  Resolved r;
  ResolveOptions o = DirOptions(DOSERR_FILE_NOT_FOUND);
  o.wantFile = true;
  if (unsigned err = M().Resolve(path, o, r)) return err;
  if (!r.exists) return DOSERR_FILE_NOT_FOUND;
  if (r.isDir) return DOSERR_ACCESS_DENIED;
  if (M().attributes.Get(r.host, false) & _A_RDONLY) return DOSERR_ACCESS_DENIED;
  if (r.drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(FileOp::Delete)) return FaultError(*fault);
  // Deleting a link removes only the link: the target's size is not released and its attributes
  // are kept.
  bool link = r.entry != r.host;
  uint64_t size = link ? 0 : HostSize(r.host);
  if (::unlink(r.entry.c_str()) != 0) return DosErrorOf(errno);
  r.drive->UseClusters(-static_cast<int64_t>(r.drive->ClustersFor(size)));
  if (!link) M().attributes.Forget(r.host);
  return r.drive->Commit() ? 0 : DOSERR_WRITE_FAULT;
}

UINT Int21Rename(LPCSTR oldPath, LPCSTR newPath) {
  if (!oldPath || !newPath) return DOSERR_FILE_NOT_FOUND;
  Resolved from, to;
  if (unsigned err = M().Resolve(oldPath, DirOptions(DOSERR_FILE_NOT_FOUND), from)) return err;
  if (!from.exists) return DOSERR_FILE_NOT_FOUND;
  if (unsigned err = M().Resolve(newPath, DirOptions(DOSERR_ACCESS_DENIED), to)) {
    // A target on an unknown drive is reported as a different device.
    return err == DOSERR_INVALID_DRIVE ? DOSERR_NOT_SAME_DEVICE : err;
  }
  if (from.drive != to.drive) return DOSERR_NOT_SAME_DEVICE;
  // The root cannot be renamed, and an existing target is refused.
  if (from.dos.parts.empty() || to.exists) return DOSERR_ACCESS_DENIED;
  if (from.isDir && HoldsCurrentDir(*from.drive, from.dos.parts)) return DOSERR_CURRENT_DIRECTORY;
  if (from.drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  if (to.dir != from.dir && !from.drive->MakeRoomFor(to.dir)) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(FileOp::Rename)) return FaultError(*fault);
  // Never over an entry DOS does not see (a link leading outside, say).
  if (::renameat2(AT_FDCWD, from.entry.c_str(), AT_FDCWD, to.host.c_str(), RENAME_NOREPLACE) != 0) {
    // RENAME_NOREPLACE also refuses a target that appeared after Resolve, with EEXIST mapped to
    // access denied.
    return errno == EEXIST ? DOSERR_ACCESS_DENIED : DosErrorOf(errno);
  }
  // Attributes follow only a real file, not a link.
  if (from.entry == from.host) M().attributes.Move(from.host, to.host);
  return from.drive->Commit() ? 0 : DOSERR_WRITE_FAULT;
}

UINT Int21GetDiskFree(UINT drive1, WORD* sectorsPerCluster, WORD* freeClusters, WORD* bytesPerSector,
                      WORD* totalClusters) {
  Drive* drive = DriveOf1(drive1);
  // EnsureReady can fail for a drive that exists but cannot be read.
  unsigned err = drive ? M().EnsureReady(*drive) : DOSERR_INVALID_DRIVE;
  if (err) {
    *sectorsPerCluster = 0xFFFF;
    return err;
  }
  DiskGeometry g = drive->Geometry();
  *sectorsPerCluster = g.sectorsPerCluster;
  *freeClusters = g.freeClusters;
  *bytesPerSector = g.bytesPerSector;
  *totalClusters = g.totalClusters;
  return 0;
}

UINT Int21IoctlIsRemote(UINT drive1, WORD* attributes) {
  Drive* drive = DriveOf1(drive1);
  if (!drive) return DOSERR_INVALID_DRIVE;
  *attributes = drive->Type() == DriveType::Remote ? kRemoteBit : 0;
  return 0;
}

UINT Int21IoctlIsRemovable(UINT drive1, WORD* fixed) {
  Drive* drive = DriveOf1(drive1);
  if (!drive) return DOSERR_INVALID_DRIVE;
  // DOS does not answer this for a network drive.
  if (drive->Type() == DriveType::Remote) return kInvalidFunction;
  *fixed = drive->Type() == DriveType::Removable ? 0 : 1;
  return 0;
}

void Int21Exit(BYTE code) {
  win::trace::Event("exit " + std::to_string(code));
  // _exit skips stdio flushing, so buffered output is flushed first.
  std::fflush(nullptr);
  _exit(code);
}
