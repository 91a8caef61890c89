// The AUTOEXEC.BAT file: loading it (or composing a text when there is none),
// the request operation the dialogs use, and writing the held text so that no
// file is ever left half written.
#include <cstring>

#include "shell/shell.h"
#include "sysedit/sysedit.h"
#include "transfer/transfer.h"

namespace {

// Drive letter, ":\", an 8.3 name and the zero.
constexpr int kRootPathBytes = 16;
constexpr int kMaxFileName = 12;
constexpr UINT kWriteChunk = 0x4000;
// Temporary names tried in turn in the root for the new content.
constexpr char kScratchPattern[] = "~SETUP%d.TMP";
constexpr int kScratchNames = 10;

void ShowLowMemory() { MessageBox(MainDialog, LowMemoryText, Caption, MB_ICONEXCLAMATION); }

// A name for the root of the drive: an 8.3 name at most, no directory part.
bool IsRootFileName(LPCSTR name) {
  int n = lstrlen(name);
  if (n == 0 || n > kMaxFileName) return false;
  return std::strpbrk(name, "\\/:") == nullptr;
}

// Creates a file of a free temporary name in the root of the drive of path
// (never path itself). 0 or AE_CREATE_FAILED.
WORD CreateScratchFile(LPCSTR path, char (&scratch)[kRootPathBytes], HFILE* file) {
  for (int i = 0; i < kScratchNames; ++i) {
    char name[kRootPathBytes];
    wsprintf(name, kScratchPattern, i);
    lstrcpyn(scratch, path, 4);  // "X:\"
    lstrcatn(scratch, name);
    if (lstrcmpi(scratch, path) == 0) continue;
    UINT error = Int21CreateNew(scratch, _A_NORMAL, file);
    if (error == 0) return 0;
    if (error != DOSERR_FILE_EXISTS) return AE_CREATE_FAILED;
  }
  return AE_CREATE_FAILED;
}

// The whole text, in pieces that _lwrite's 16-bit count can carry.
bool WriteWhole(HFILE file, LPCSTR text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    UINT n = left > kWriteChunk ? kWriteChunk : static_cast<UINT>(left);
    if (_lwrite(file, text, n) != n) return false;
    text += n;
    left -= n;
  }
  return true;
}

}  // namespace

void FixedRootPath(LPSTR buffer, int size, LPCSTR name) {
  if (size <= 0) return;
  buffer[0] = 0;
  WORD drives[26];
  // Without a fixed local drive there is no start-up file to edit: the path
  // stays empty and the callers give up.
  if (ListFixedDrives(drives) <= 0) return;
  wsprintfn(buffer, size, "%c:\\", 'A' + drives[0]);
  PathAppend(buffer, name, size);
}

HGLOBAL ReadAutoexecFile(HFILE file) {
  LONG size = _llseek(file, 0, 2);
  if (size < 0 || _llseek(file, 0, 0) != 0) return 0;
  if (size >= 65536) return 0;
  HGLOBAL block = GlobalAlloc(GPTR, static_cast<DWORD>(size) + 1);
  if (!block) return 0;
  char* text = static_cast<char*>(GlobalLock(block));
  UINT wanted = static_cast<UINT>(size);
  UINT got = wanted ? _lread(file, text, wanted) : 0;
  if (got != wanted) {
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
  }
  text[size] = 0;
  GlobalUnlock(block);
  return block;
}

WORD WriteAutoexecText(LPCSTR text, LPCSTR backupName, LPCSTR name) {
  // A name that is no plain 8.3 name would not fit the root path; it is
  // refused as a file that cannot be created, never cut to another name.
  if (!IsRootFileName(name) || (backupName && !IsRootFileName(backupName))) return AE_CREATE_FAILED;
  char path[kRootPathBytes];
  FixedRootPath(path, kRootPathBytes, name);
  if (!path[0]) return AE_CREATE_FAILED;
  AnsiToOem(path, path);

  // The new content goes to a temporary file first; only once it is whole on
  // disk does any existing file give way, so a full disk or a write error
  // leaves the old file as it was.
  char scratch[kRootPathBytes];
  HFILE file;
  if (CreateScratchFile(path, scratch, &file) != 0) return AE_CREATE_FAILED;
  bool written = WriteWhole(file, text);
  if (_lclose(file) != 0) written = false;
  if (!written) {
    DosDelete(scratch);
    return AE_WRITE_FAILED;
  }

  char backup[kRootPathBytes];
  bool movedAside = false;
  if (backupName) {
    FixedRootPath(backup, kRootPathBytes, backupName);
    AnsiToOem(backup, backup);
    // There may be no old backup and no old file: both results are ignored.
    DosDelete(backup);
    movedAside = DosRename(path, backup) == 0;
  } else {
    DosDelete(path);
  }
  if (DosRename(scratch, path) != 0) {
    if (movedAside) DosRename(backup, path);
    DosDelete(scratch);
    return AE_CREATE_FAILED;
  }
  return 1;
}

WORD AutoexecAction(WORD flags) {
  WORD result = 0;
  if (!AutoexecLoaded) {
    char path[kRootPathBytes];
    FixedRootPath(path, kRootPathBytes, "AUTOEXEC.BAT");
    if (!path[0]) return 0;
    HFILE file = _lopen(path, OF_READ);
    DOSFINDREC found;
    if (file == HFILE_ERROR && DosFindFirst(&found, path, _A_RDONLY | _A_HIDDEN | _A_SYSTEM)) {
      // The file is there but cannot be opened (access denied, a read
      // fault). Taken for a missing one, a composed text of two lines would
      // replace it and the user's commands would be gone from the start-up
      // file: it is left alone, as a file that cannot be read is.
      ShowLowMemory();
      return 0;
    }
    if (file == HFILE_ERROR) {
      AutoexecText = NewAutoexecText();
      if (!AutoexecText) {
        ShowLowMemory();
        return 0;
      }
      AutoexecPending = 1;
    } else {
      AutoexecText = ReadAutoexecFile(file);
      _lclose(file);
      if (!AutoexecText) {
        ShowLowMemory();
        return 0;
      }
      AutoexecPending = 0;
    }
    AutoexecLoaded = 1;
  }

  if (flags & AE_INSTALL && AutoexecPending) {
    WORD r = WriteAutoexecText(static_cast<LPCSTR>(GlobalLock(AutoexecText)), "OLDAUTO.BAT", "AUTOEXEC.BAT");
    GlobalUnlock(AutoexecText);
    result |= r;
    if (r == 1) flags |= AE_RELEASE;
  }
  if (flags & AE_SAVE_COPY && AutoexecPending) {
    WORD r = WriteAutoexecText(static_cast<LPCSTR>(GlobalLock(AutoexecText)), nullptr, AutoexecCopyName);
    GlobalUnlock(AutoexecText);
    result |= r;
    if (r == 1) flags |= AE_RELEASE;
  }
  if (flags & AE_RELEASE) {
    GlobalFree(AutoexecText);
    AutoexecText = 0;
    AutoexecLoaded = 0;
    AutoexecPending = 0;
    result |= AE_DONE;
  }
  if (flags & AE_PROPOSE && ProposeAutoexecChanges()) AutoexecPending = 1;
  if (AutoexecPending) result |= AE_PENDING;
  return result;
}
