// DOS file services by handle: create, open, read, write, seek, close, date
// and time, attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/machine.h"
#include "dos/services.h"
#include "windows.h"

namespace win::dos {
namespace {

// Every call in this file reaches the one Machine of the process, so handles, drives, attributes
// and the fault plan are shared state here.
Machine& M() { return Machine::Get(); }

// Only the low three bits of an open mode choose access (0 read, 1 write, 2 both); OpenExisting
// refuses 3 to 7 and ignores the higher bits.
constexpr unsigned kAccessMask = 0x07;

// A planned fault of an operation other than a write: error 0 has no
// meaning there, so it counts as access denied.
unsigned FaultError(unsigned error) { return error ? error : DOSERR_ACCESS_DENIED; }

// A failed fstat gives 0, so callers then treat the file as empty.
uint64_t HostSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// A failed stat gives 0, so a file that cannot be read takes no clusters in the accounting.
uint64_t HostSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// badLastError is the error a bad last path component gets: access denied for creations, file not
// found for opens; wantFile makes a trailing separator error 3.
ResolveOptions FileOptions(unsigned badLastError) {
  ResolveOptions o;
  o.wantFile = true;
  o.parse.badLastError = badLastError;
  return o;
}

// Checks run in a fixed order: null path, free handle, resolve, folder, existing file with
// newOnly, read-only attribute, read-only drive, room for a new entry, then the planned fault. The
// fault plan therefore counts only creates that passed every check. The handle always gets mode 2.
unsigned CreateFile(LPCSTR path, UINT attributes, bool newOnly, HFILE* handle) {
  *handle = HFILE_ERROR;
  if (!path) return DOSERR_PATH_NOT_FOUND;
  // Checked before Resolve, so a full handle table gives error 4 without touching the drive or
  // running the critical-error handler.
  if (!M().HasFreeHandle()) return DOSERR_TOO_MANY_FILES;
  Resolved r;
  if (unsigned err = M().Resolve(path, FileOptions(DOSERR_ACCESS_DENIED), r)) return err;
  if (r.isDir) return DOSERR_ACCESS_DENIED;
  if (r.exists && newOnly) return DOSERR_FILE_EXISTS;
  // A read-only attribute protects an existing file from truncation.
  if (r.exists && (M().attributes.Get(r.host, false) & _A_RDONLY)) return DOSERR_ACCESS_DENIED;
  if (r.drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  // A full root directory of an image: DOS answers "access denied".
  if (!r.exists && !r.drive->MakeRoomFor(r.dir)) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(FileOp::Create)) return FaultError(*fault);
  // Measured before open, since O_TRUNC empties the file; for a new file it is 0.
  uint64_t oldSize = r.exists ? HostSize(r.host) : 0;
  // O_NOFOLLOW makes open fail with ELOOP when the opened path is a symbolic link, reported as
  // access denied; O_EXCL on create-new fails rather than truncates a file that appeared after
  // Resolve.
  int flags = O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | (newOnly ? O_EXCL : 0);
  int fd = ::open(r.host.c_str(), flags, 0666);
  if (fd < 0) return errno == ELOOP ? DOSERR_ACCESS_DENIED : DosErrorOf(errno);
  // Gives back to the drive the clusters the old contents held.
  r.drive->UseClusters(-static_cast<int64_t>(r.drive->ClustersFor(oldSize)));
  // The archive bit is always added: attributes 0 are stored as 0x20.
  M().attributes.Set(r.host, static_cast<uint8_t>(attributes | _A_ARCH));
  OpenHandle f;
  f.fd = fd;
  f.drive = r.dos.drive;
  f.mode = 2;
  f.host = r.host;
  *handle = M().AddFile(std::move(f));
  return 0;
}

// Access is validated before the handle table and Resolve. Read-only checks apply only to write or
// read/write access, so a read-only file still opens for reading. append makes every later write
// go at the end of the file.
unsigned OpenExisting(LPCSTR path, UINT mode, bool append, HFILE* handle) {
  *handle = HFILE_ERROR;
  if (!path) return DOSERR_FILE_NOT_FOUND;
  unsigned access = mode & kAccessMask;
  if (access > 2) return kInvalidAccess;
  if (!M().HasFreeHandle()) return DOSERR_TOO_MANY_FILES;
  Resolved r;
  if (unsigned err = M().Resolve(path, FileOptions(DOSERR_FILE_NOT_FOUND), r)) return err;
  if (!r.exists) return DOSERR_FILE_NOT_FOUND;
  if (r.isDir) return DOSERR_ACCESS_DENIED;
  if (access != 0) {
    if (r.drive->ReadOnly() || (M().attributes.Get(r.host, false) & _A_RDONLY)) return DOSERR_ACCESS_DENIED;
  }
  if (auto fault = M().faults.Next(FileOp::Open)) return FaultError(*fault);
  // Indexed by access 0 to 2, the same numbers stored in OpenHandle::mode.
  static constexpr int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  int fd = ::open(r.host.c_str(), kFlags[access] | O_NOFOLLOW | O_CLOEXEC);
  // ELOOP reads as file not found.
  if (fd < 0) return errno == ELOOP ? DOSERR_FILE_NOT_FOUND : DosErrorOf(errno);
  OpenHandle f;
  f.fd = fd;
  f.drive = r.dos.drive;
  f.mode = access;
  f.append = append;
  f.host = r.host;
  *handle = M().AddFile(std::move(f));
  return 0;
}

// Sets only the modification time; UTIME_OMIT leaves the access time as it is. Does nothing when
// no stamp is pending.
void ApplyStamp(const OpenHandle& f) {
  if (!f.stamp) return;
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(FromDosTime(f.stamp->first, f.stamp->second));
  times[1].tv_nsec = 0;
  futimens(f.fd, times);
}

}  // namespace

// Append opens always ask for read/write access.
unsigned OpenAppend(LPCSTR path, HFILE* handle) { return OpenExisting(path, 2, true, handle); }

}  // namespace win::dos

using win::dos::M;

UINT Int21Create(LPCSTR path, UINT attributes, HFILE* handle) {
  return win::dos::CreateFile(path, attributes, false, handle);
}

// Create-new differs from create only by refusing an existing file with DOSERR_FILE_EXISTS.
UINT Int21CreateNew(LPCSTR path, UINT attributes, HFILE* handle) {
  return win::dos::CreateFile(path, attributes, true, handle);
}

UINT Int21Open(LPCSTR path, UINT mode, HFILE* handle) { return win::dos::OpenExisting(path, mode, false, handle); }

// The stamp is applied while the fd is still open, and the drive is looked up before CloseFile
// because f is gone afterwards. Any handle opened with write access commits its drive at close,
// even if nothing was written.
UINT Int21Close(HFILE handle) {
  win::dos::OpenHandle* f = M().File(handle);
  if (!f) return DOSERR_INVALID_HANDLE;
  win::dos::ApplyStamp(*f);
  bool wrote = f->mode != 0;
  win::dos::Drive* drive = M().DriveAt(f->drive);
  M().CloseFile(handle);
  // A file written on a writable image reaches the image file when closed,
  // as DOS updates the directory entry then; an image that cannot take it
  // is a write fault.
  if (wrote && drive && !drive->Commit()) return DOSERR_WRITE_FAULT;
  return 0;
}

// moved stays 0 on every error. The loop reads until count bytes or end of file, retrying EINTR.
// Example: count 100 with 30 bytes left reads 30, then read returns 0, so moved is 30 and the
// result is 0.
UINT Int21Read(HFILE handle, void* buffer, UINT count, UINT* moved) {
  *moved = 0;
  win::dos::OpenHandle* f = M().File(handle);
  if (!f) return DOSERR_INVALID_HANDLE;
  // Only write-only handles (mode 1) are refused.
  if (f->mode == 1) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(win::dos::FileOp::Read)) return win::dos::FaultError(*fault);
  // A file of an image whose clusters could not all be read: DOS opens it
  // (its directory entry is fine) but fails the read.
  if (const win::dos::Drive* drive = M().DriveAt(f->drive); drive && drive->Damaged(f->host)) {
    return DOSERR_READ_FAULT;
  }
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(f->fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EIO ? DOSERR_READ_FAULT : win::dos::DosErrorOf(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  *moved = done;
  return 0;
}

// The position is the file size for an append handle, else the fd's offset. A write clears the
// pending stamp so close keeps the write's own time. The end of the write is capped by
// Drive::AllowedEnd: with size 1000, start 1000, count 600 and an allowed end of 1200, wanted is
// 200 and moved is 200 without an error.
UINT Int21Write(HFILE handle, const void* buffer, UINT count, UINT* moved) {
  using namespace win::dos;
  *moved = 0;
  OpenHandle* f = M().File(handle);
  if (!f) return DOSERR_INVALID_HANDLE;
  if (f->mode == 0) return DOSERR_ACCESS_DENIED;
  Drive* drive = M().DriveAt(f->drive);
  if (!drive || drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  if (auto fault = M().faults.Next(FileOp::Write)) {
    // A Write fault's error goes out as is, not through FaultError, since 0 means a full disk
    // here.
    if (*fault != 0) return *fault;
    return 0;  // a full disk: nothing written, no error
  }
  uint64_t size = HostSize(f->fd);
  off_t pos = f->append ? static_cast<off_t>(size) : lseek(f->fd, 0, SEEK_CUR);
  if (pos < 0) return DOSERR_WRITE_FAULT;
  uint64_t start = static_cast<uint64_t>(pos);
  f->stamp.reset();
  if (count == 0) {
    // DOS truncates (or extends) the file at the position on a write of
    // nothing.
    uint64_t end = drive->AllowedEnd(size, start);
    if (ftruncate(f->fd, static_cast<off_t>(end)) != 0) return DosErrorOf(errno);
    // Clusters are charged or returned by the difference between the new end and the old size.
    drive->UseClusters(static_cast<int64_t>(drive->ClustersFor(end)) - static_cast<int64_t>(drive->ClustersFor(size)));
    return 0;
  }
  uint64_t allowed = drive->AllowedEnd(size, start + count);
  UINT wanted = allowed > start ? static_cast<UINT>(allowed - start) : 0;
  const auto* in = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < wanted) {
    // pwrite at an explicit offset, so the fd's offset is set afterwards to just past the bytes
    // written.
    ssize_t n = ::pwrite(f->fd, in + done, wanted - done, static_cast<off_t>(start + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;  // a full disk: short count
      // An error after some bytes were written becomes a short count without an error.
      if (done == 0) return errno == EIO ? DOSERR_WRITE_FAULT : DosErrorOf(errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  lseek(f->fd, static_cast<off_t>(start + done), SEEK_SET);
  uint64_t newSize = std::max<uint64_t>(size, start + done);
  // Only growth beyond the old size changes the cluster count.
  drive->UseClusters(static_cast<int64_t>(drive->ClustersFor(newSize)) - static_cast<int64_t>(drive->ClustersFor(size)));
  *moved = done;
  return 0;
}

// Origins 0, 1 and 2 count from the start, the current position and the size. Example: at position
// 10, offset -20 from origin 1 gives -10, refused with kSeekError, and the position stays 10.
// position may be null.
UINT Int21Seek(HFILE handle, LONG offset, UINT origin, DWORD* position) {
  using namespace win::dos;
  OpenHandle* f = M().File(handle);
  if (!f) return DOSERR_INVALID_HANDLE;
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = lseek(f->fd, 0, SEEK_CUR); break;
    case 2: base = static_cast<int64_t>(HostSize(f->fd)); break;
    default: return 1;  // invalid function
  }
  int64_t target = base + offset;
  // DOS would wrap a negative position to 4 GB; a later write would then
  // make a huge file. Refuse instead.
  if (base < 0 || target < 0 || target > 0xFFFFFFFFLL) return kSeekError;
  if (lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0) return kSeekError;
  if (position) *position = static_cast<DWORD>(target);
  return 0;
}

// date and time must be valid pointers; the words come from the host modification time.
UINT Int21GetFileTime(HFILE handle, WORD* date, WORD* time) {
  win::dos::OpenHandle* f = M().File(handle);
  if (!f) return DOSERR_INVALID_HANDLE;
  struct stat st {};
  if (fstat(f->fd, &st) != 0) return DOSERR_ACCESS_DENIED;
  win::dos::ToDosTime(st.st_mtime, *date, *time);
  return 0;
}

// The stamp is applied now and kept, so close applies it again unless a write clears it first.
UINT Int21SetFileTime(HFILE handle, WORD date, WORD time) {
  using namespace win::dos;
  OpenHandle* f = M().File(handle);
  if (!f) return DOSERR_INVALID_HANDLE;
  Drive* drive = M().DriveAt(f->drive);
  if (!drive || drive->ReadOnly()) return DOSERR_ACCESS_DENIED;
  f->stamp = std::make_pair(date, time);
  ApplyStamp(*f);
  return 0;
}

// Default options allow a trailing separator, so folders can be queried; the root itself (no
// components) gives file not found. Get is told whether the entry is a folder.
UINT Int21GetAttributes(LPCSTR path, UINT* attributes) {
  using namespace win::dos;
  *attributes = 0;
  if (!path) return DOSERR_FILE_NOT_FOUND;
  Resolved r;
  ResolveOptions o;
  if (unsigned err = M().Resolve(path, o, r)) return err;
  if (!r.exists || r.dos.parts.empty()) return DOSERR_FILE_NOT_FOUND;
  *attributes = M().attributes.Get(r.host, r.isDir);
  return 0;
}
