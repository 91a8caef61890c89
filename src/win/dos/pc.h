// The simulated PC: DOS drives mapped onto host folders.
//
// Used by the host (its options --drive, --removable/--fixed/--remote,
// --readonly, --quota, and the script's `insert X N`), by the user interface
// (the "drive not ready" box) and by tests. The program itself reaches the
// drives only through the DOS and KERNEL calls of windows.h.
//
// What the drives do:
// - Drive X maps to a host folder; every DOS path stays inside it: ".." past
//   the root fails with error 3, and a symbolic link that leads outside the
//   folder is treated as absent.
// - Names are 8.3, matched without regard to case; a host file whose name is
//   not a valid 8.3 name (or holds a character code page 437 lacks) is
//   invisible to DOS. Files DOS creates get upper-case host names. Longer
//   names handed to DOS are cut to 8.3, as DOS does. Device names (CON, NUL,
//   AUX, PRN, COM1-4, LPT1-3, CLOCK$) never reach the host: error 5 as the
//   last component, 3 inside a path. An invalid character gives 2 (lookups)
//   or 5 (creations) in the last component, 3 in a directory.
// - A drive given several folders is a disk changer; InsertDisk(X, 0) leaves
//   it empty. Touching an empty drive is a critical error: with
//   SetErrorMode(1) it fails with 21 at once; otherwise the critical-error
//   handler runs (Retry tries again), and without one it fails with 21.
// - A read-only drive refuses every create, write, rename, delete, mkdir and
//   rmdir with 5, after the path checks (2 or 3 come first).
// - With a quota the drive has exactly that many bytes free, counted in
//   512-byte clusters; a write that does not fit writes what fits.
// - A disk image is write-protected (error 5) unless its drive is writable;
//   then each change is carried back to the image file, the free space is
//   the image's (in its own clusters), and a full root directory, or a
//   folder that must grow on a full disk, refuses new entries with 5.
// - DOS attributes are kept in the extended attribute "user.dos.attrib" of
//   the host file when the host allows it, else in memory for the run.
// - Date and time words are the host modification time taken as UTC, so
//   that every run on every machine gives the same words.
// - A process has DOS's 20 handles, 15 of them for files (error 4 beyond).
// - Free space without a quota is the host's, reported in DOS's 16-bit
//   fields: never more than 65535 clusters of 32 KB (just under 2 GB).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace win::dos {

enum class DriveType { Removable = 2, Fixed = 3, Remote = 4 };

// Operations the fault plan counts and can fail.
enum class FileOp { Create, Open, Read, Write, Rename, Delete, MakeDir, kCount };

// One planned failure: the nth operation of its kind (1 = the next one,
// counted from when the fault was added) fails with error. A Write fault
// with error 0 is a full disk: nothing is written and the short count (0)
// is reported without an error, as DOS does. Sticky: that one and every
// later operation of the kind fail too.
struct Fault {
  FileOp op;
  int nth = 1;
  unsigned error = 0;
  bool sticky = false;
  // Instead of failing, the process is killed (SIGKILL) right there: a test
  // of what a power cut at that point leaves on the disks.
  bool kill = false;
};

class Pc {
 public:
  // The one PC of the process.
  static Pc& Get();

  // Forgets every drive, closes every file, ends every search, clears the
  // faults, the handler and the attribute store; error mode back to 0.
  void Reset();

  // Maps letter to hostFolder (which must exist and be a folder); the same
  // letter again adds hostFolder as the next disk of its changer. The first
  // folder is the inserted disk. False when the folder cannot be used.
  bool AddDisk(char letter, const std::string& hostFolder);
  // The same for a folder or a disk image file (a raw FAT12 or FAT16
  // volume, read-only unless SetWritable); *error says why a path cannot be
  // used.
  bool AddDisk(char letter, const std::string& hostPath, std::string* error);
  bool HasDrive(char letter) const;
  // Type, read-only flag and quota of a mapped drive; false for no drive.
  bool SetType(char letter, DriveType type);
  std::optional<DriveType> Type(char letter) const;
  bool SetReadOnly(char letter, bool readOnly);
  // Lets DOS write to the drive's images: each closed file, made or removed
  // folder, deleted or renamed file rewrites the image file (atomically),
  // and the free space is the image's, so a write that does not fit gets
  // the short count of a full disk.
  bool SetWritable(char letter, bool writable);
  // From now on the drive has exactly bytes free (rounded down to whole
  // 512-byte clusters), whatever its folder holds.
  bool SetQuota(char letter, uint64_t bytes);

  // Puts disk n (1-based) into the drive's changer, or empties it (n = 0).
  // Traces "disk X N" for a disk put in. The drive's current directory goes
  // back to its root, as DOS forgets it on a disk change. False for a bad n.
  bool InsertDisk(char letter, int n);
  int DiskCount(char letter) const;    // 0 when there is no such drive
  int CurrentDisk(char letter) const;  // 0 when empty or no such drive

  // The volume label of disk n as DOS reports it; "" for a folder or an
  // image without one.
  std::string DiskLabel(char letter, int n) const;

  // The disk that a prompt asking for the disk labelled label wants: the
  // image whose volume label is the label, or its last word(s) (letters and
  // digits compared, case ignored: "Mirastel Draw Disk 2" is matched by
  // DISK2 and DISK_2), else the disk at the position of the label's last
  // number ("Disk 2" -> disk 2). 0 when none fits.
  int MatchingDisk(char letter, const std::string& label) const;

  // The disk a prompt on screen asks for, set by the user interface while
  // the prompt is up (the window then offers it in one keystroke); drive 0
  // when no prompt is up.
  struct WantedDisk {
    char drive = 0;
    int disk = 0;  // the matching disk, 0 when none
    std::string label;
  };
  void SetWanted(const WantedDisk& wanted) { wanted_ = wanted; }
  const WantedDisk& Wanted() const { return wanted_; }

  // The host folder of the inserted disk ("" when none).
  std::string HostFolder(char letter) const;
  // The host path an existing DOS path (OEM) leads to; nullopt when DOS would
  // not find it. Runs no critical-error handler.
  std::optional<std::string> HostPath(const std::string& dosPath) const;

  // Called with the drive letter when an empty drive is touched and the
  // error mode lets the system ask; returns true to retry (after the user put
  // a disk in), false to fail with error 21.
  void SetCriticalErrorHandler(std::function<bool(char letter)> askRetry);

  // Fault plan for tests.
  void AddFault(const Fault& fault);
  void ClearFaults();
  // Operations of a kind since the last Reset or ClearFaults.
  int OperationCount(FileOp op) const;

  // Files open now (leak checks in tests).
  int OpenFileCount() const;

 private:
  WantedDisk wanted_;
};

}  // namespace win::dos
