// Disk-prefixed names and the copy engine.
//
// The INF names files by specs such as 2:FORMS.DLL; [disks] says where each
// disk's files lie. CopyFileList copies one filespec, or every line of a section,
// disk by disk, so that within one list each disk is asked for once and in
// the order of the disk numbers. Everything the user sees or decides happens
// in the caller's CopyCallback; the engine sends notifications and obeys.
#include "inf/inf.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"
#include "transfer/transfer.h"

namespace {

constexpr int kWideBytes = 512;      // room for any resolution before it is cut
constexpr int kNameBytes = 14;       // a file name kept for the retries: 13 characters
constexpr int kDigitPasses = 9;      // passes 1..9 take the disks '1'..'9'
constexpr int kLastPass = kDigitPasses + 256;
constexpr int kGoOn = -1;

// The path of one attempt, in the engine's 66-byte buffer that callbacks are
// handed and may rewrite. A path that did not fit is kept cut for display but
// never handed to DOS: its attempt fails with 3 (path not found), as DOS
// answers for a path too long.
struct EnginePath {
  char text[kPathBytes];
  bool fits;

  void Set(LPCSTR full) {
    lstrcpyn(text, full);
    fits = lstrlen(full) <= kPathChars;
  }
  void Append(LPCSTR name) {
    char full[kWideBytes];
    lstrcpyn(full, text);
    PathAppend(full, name);
    Set(full);
  }
};

// Hands the path to the callback; a rewritten text is the user's own choice
// and is used as it stands.
WORD Notify(CopyCallback callback, WORD code, WORD value, EnginePath* path) {
  char before[kPathBytes];
  lstrcpyn(before, path->text);
  WORD answer = callback(code, value, path->text);
  path->text[kPathChars] = '\0';
  if (lstrcmp(before, path->text) != 0) path->fits = true;
  return answer;
}

// Entries go to the callback as a copy, so that no callback can write into
// the INF image.
WORD NotifyEntry(CopyCallback callback, WORD code, WORD value, LPCSTR entry) {
  char text[kTextBytes];
  lstrcpyn(text, entry);
  return callback(code, value, text);
}

WORD Attempt(const EnginePath& path, LPCSTR destinationOem) {
  if (!path.fits) return DOSERR_PATH_NOT_FOUND;
  char oem[kPathBytes];
  AnsiToOem(path.text, oem);
  return CopyOneFile(oem, destinationOem);
}

bool IsMissing(WORD result) { return result == DOSERR_FILE_NOT_FOUND || result == DOSERR_PATH_NOT_FOUND; }

// One entry, from COPY_QUERY to COPY_PROGRESS 100. Returns kGoOn, or the
// result that ends the list.
int HandleEntry(LPCSTR entry, int position, LPCSTR destinationOem, CopyCallback callback) {
  if (NotifyEntry(callback, COPY_QUERY, static_cast<WORD>(position), entry) == 0) return kGoOn;
  if (NotifyEntry(callback, COPY_PROGRESS, 0, entry) == 0) return kStopped;

  // The file field is taken whole, not cut to 65 characters: a cut name could
  // find some other file. Its resolved path must then fit, like any other.
  char file[kTextBytes];
  if (!InfGetField(entry, 1, file, kTextBytes - 1)) file[0] = '\0';
  char full[kWideBytes];
  BOOL resolved = ResolveDiskPath(file, full, kWideBytes);
  EnginePath path;
  path.Set(full);
  if (!resolved) path.fits = false;
  char name[kNameBytes];
  lstrcpyn(name, PathFileName(full));
  // The disk character, as a signed byte widened to 16 bits.
  WORD disk = static_cast<WORD>(static_cast<SHORT>(static_cast<signed char>(file[0])));

  bool retried = false;
  WORD result;
  for (;;) {
    result = Attempt(path, destinationOem);
    if (result == 0) break;
    if (IsMissing(result)) {
      if (!retried) {
        // Once the user has pointed at a directory for this disk, the other
        // files of the disk are found there without another prompt.
        retried = true;
        lstrcpyn(full, InfDir);
        PathAppend(full, name);
        path.Set(full);
        continue;
      }
      *PathFileName(path.text) = '\0';
      WORD answer = Notify(callback, COPY_NEEDDISK, disk, &path);
      if (answer == 0) return result;
      if (answer == 1 || answer == 2) path.Append(name);
      if (answer == 2) continue;
    }
    WORD answer = Notify(callback, COPY_ERROR, result, &path);
    if (answer == 0) return result;
    if (answer != 2) break;  // the entry is given up; the list goes on
  }
  if (NotifyEntry(callback, COPY_PROGRESS, 100, entry) == 0) return result;
  return kGoOn;
}

// Pass n takes the disk '0' + n up to 9, then 'a' for 10 up to 'z' for 35 and
// on through every other byte value, so that each entry has exactly one pass
// (the digits, already done, are skipped when the count comes round to them).
BYTE PassDisk(int pass) {
  return pass <= kDigitPasses ? static_cast<BYTE>('0' + pass) : static_cast<BYTE>((pass + 87) & 0xFF);
}

bool InPass(LPCSTR entry, int pass, BYTE disk) {
  if (entry[0] == '\0') return false;
  if (entry[1] == ':') return static_cast<BYTE>(entry[0] | 0x20) == disk;
  return pass == 1;
}

WORD RunPasses(LPCSTR first, bool section, int count, LPCSTR destinationOem, CopyCallback callback) {
  int remaining = count;
  for (int pass = 1; remaining > 0 && pass <= kLastPass; ++pass) {
    BYTE disk = PassDisk(pass);
    if (pass > kDigitPasses && disk >= '1' && disk <= '9') continue;
    int position = 0;
    for (LPCSTR entry = first; entry != nullptr; entry = section ? InfNextLine(entry) : nullptr, ++position) {
      if (!InPass(entry, pass, disk)) continue;
      --remaining;
      int result = HandleEntry(entry, position, destinationOem, callback);
      if (result != kGoOn) return static_cast<WORD>(result);
    }
  }
  return 0;
}

WORD EndRun(CopyCallback callback, WORD result) {
  callback(COPY_END, result, nullptr);
  return result;
}

}  // namespace

BOOL DiskDirectory(char disk, LPSTR out, int size) {
  if (size <= 0) return FALSE;
  if (disk == '0') {
    lstrcpyn(out, DestDir, size);
    return TRUE;
  }
  const char key[2] = {disk, '\0'};
  // Only the first two characters of the value are read: enough for ".",
  // "..", ".\" and a drive such as "B:".
  char value[3];
  if (!InfGetKey(nullptr, "disks", key, value, 2)) return FALSE;
  char field[3];
  if (!InfGetField(value, 1, field, 2)) field[0] = '\0';
  if (field[0] == '\0' || field[0] == '.') {
    lstrcpyn(out, SourceDir, size);
    PathAppend(out, field, size);
  } else {
    lstrcpyn(out, field, size);
  }
  return TRUE;
}

BOOL ResolveDiskPath(LPCSTR filespec, LPSTR out, int size) {
  if (size <= 0) return FALSE;
  if (filespec == nullptr) filespec = "";
  char full[kWideBytes];
  if (filespec[0] != '\0' && filespec[1] == ':' && DiskDirectory(filespec[0], full, kWideBytes)) {
    PathAppend(full, filespec + 2);
  } else {
    lstrcpyn(full, filespec);
  }
  lstrcpyn(out, full, size);
  int length = lstrlen(full);
  return length < size && length < kWideBytes - 1;
}

WORD CopyFileList(LPCSTR source, LPCSTR destination, CopyCallback callback) {
  if (source == nullptr || source[0] == '\0' || destination == nullptr || destination[0] == '\0') return 0;

  LPCSTR first = source;
  bool section = source[0] == '#';
  int count = 1;
  if (section) {
    first = InfFindSection(nullptr, source + 1);
    if (first == nullptr) return EndRun(callback, 0);
    count = InfCountLines(first);
  }

  char target[kPathBytes];
  char targetOem[kPathBytes];
  UINT error = 0;
  if (!ResolveDiskPath(destination, target, kPathBytes)) {
    error = DOSERR_PATH_NOT_FOUND;  // refused, not cut: as DOS answers a path too long
  } else {
    AnsiToOem(target, targetOem);
    if (!DirExists(targetOem)) error = DosMakeDir(targetOem);
  }
  if (error != 0) {
    callback(COPY_ERROR, static_cast<WORD>(error), target);
    return EndRun(callback, static_cast<WORD>(error));
  }

  callback(COPY_BEGIN, 0, nullptr);
  return EndRun(callback, RunPasses(first, section, count, targetOem, callback));
}
