// Drive, directory and file services over the DOS interrupt 21h calls. Each
// hides the register conventions behind plain arguments; none converts names
// (callers hand over OEM text) and none shows anything.
#include "transfer/transfer.h"

namespace {

constexpr WORD kInvalidDrive = 0xFFFF;    // 36h's sectors per cluster for a bad drive
constexpr WORD kRemoteDevice = 0x1000;    // 4409h: device attribute bit of a remote drive
constexpr int kDriveCount = 26;
constexpr int kCurDirBytes = 128;         // DirExists' own buffer, as the program had it

}  // namespace

BOOL DosFindFirst(DOSFINDREC* record, LPCSTR pattern, UINT attributes) {
  return Int21FindFirst(record, pattern, attributes) == 0;
}

UINT DosMakeDir(LPCSTR path) { return Int21MakeDir(path); }

UINT DosRename(LPCSTR oldPath, LPCSTR newPath) { return Int21Rename(oldPath, newPath); }

UINT DosDelete(LPCSTR path) { return Int21Delete(path); }

UINT DosGetDrive() { return Int21GetDrive(); }

UINT DosSelectDrive(UINT drive) { return Int21SelectDisk(drive); }

// The product of sectors per cluster and bytes per sector is a 16-bit value,
// as DOS programs computed it.
LONG DosFreeSpace(UINT drive) {
  WORD sectors = 0, freeClusters = 0, bytes = 0, total = 0;
  Int21GetDiskFree(drive, &sectors, &freeClusters, &bytes, &total);
  if (sectors == kInvalidDrive) return -1;
  WORD cluster = static_cast<WORD>(sectors * bytes);
  return static_cast<LONG>(static_cast<DWORD>(cluster) * freeClusters);
}

UINT DosGetCurDir(LPSTR buffer67) {
  UINT drive = Int21GetDrive();
  buffer67[0] = static_cast<char>('A' + drive);
  buffer67[1] = ':';
  buffer67[2] = '\\';
  buffer67[3] = '\0';
  return Int21GetCurDir(drive + 1, buffer67 + 3);
}

// The drive is selected first and stays selected even when the change fails.
UINT DosChangeDir(LPCSTR path) {
  if (path[0] != '\0' && path[1] == ':') Int21SelectDisk(static_cast<UINT>((path[0] | 0x20) - 'a'));
  return Int21ChangeDir(path);
}

// Going back to the saved text selects the saved drive again as well. A tested
// directory on another drive stays that drive's current directory, as DOS
// keeps one per drive.
BOOL DirExists(LPCSTR path) {
  char saved[kCurDirBytes];
  DosGetCurDir(saved);
  BOOL exists = DosChangeDir(path) == 0;
  DosChangeDir(saved);
  return exists;
}

int ListFixedDrives(WORD drives[26]) {
  UINT current = Int21GetDrive();
  int count = 0;
  for (UINT drive = 0; drive < kDriveCount; ++drive) {
    Int21SelectDisk(drive);
    if (Int21GetDrive() != drive) continue;
    WORD attributes = 0;
    if (Int21IoctlIsRemote(drive + 1, &attributes) != 0 || (attributes & kRemoteDevice) != 0) continue;
    WORD fixed = 0;
    if (Int21IoctlIsRemovable(drive + 1, &fixed) != 0 || fixed == 0) continue;
    drives[count++] = static_cast<WORD>(drive);
  }
  Int21SelectDisk(current);
  return count;
}
