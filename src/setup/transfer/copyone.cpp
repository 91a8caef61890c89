// Copying one file of the distribution into a directory, expanding it on the
// way when it is stored in the SZDD format.
#include "shell/shell.h"
#include "transfer/transfer.h"

namespace {

// Read-only and system files are found, hidden ones and directories never.
constexpr UINT kFindAttributes = _A_RDONLY | _A_SYSTEM;

// Only a source that cannot be found may answer 2 or 3: the engine takes those
// for a missing file and looks for it elsewhere or asks for a disk. A file that
// was found but cannot be opened, or a destination that cannot be created, is
// an error to show the user, so its 2 or 3 becomes 5 (access denied).
UINT NotAMissingSource(UINT error) {
  return (error == DOSERR_FILE_NOT_FOUND || error == DOSERR_PATH_NOT_FOUND) ? DOSERR_ACCESS_DENIED : error;
}

// directory + name into a path buffer; false when it does not fit (a cut
// name could open or replace some other file).
bool BuildPath(char (&path)[kPathBytes], LPCSTR directory, int directoryLength, LPCSTR name) {
  if (directoryLength > kPathChars) return false;
  char full[kPathBytes + sizeof(DOSFINDREC::name) + 1];
  lstrcpyn(full, directory, directoryLength + 1);
  PathAppend(full, name);
  if (lstrlen(full) > kPathChars) return false;
  lstrcpyn(path, full);
  return true;
}

}  // namespace

WORD CopyOneFile(LPCSTR source, LPCSTR destinationDir) {
  DOSFINDREC found;
  if (!DosFindFirst(&found, source, kFindAttributes)) return DOSERR_FILE_NOT_FOUND;

  // The name DOS reports replaces the pattern's (a wildcard copies its first
  // match under the match's own name).
  char sourcePath[kPathBytes];
  if (!BuildPath(sourcePath, source, static_cast<int>(PathFileName(source) - source), found.name))
    return DOSERR_ACCESS_DENIED;
  HFILE in = HFILE_ERROR;
  if (UINT error = Int21Open(sourcePath, 0, &in); error != 0) return static_cast<WORD>(NotAMissingSource(error));

  char destinationPath[kPathBytes];
  HFILE out = HFILE_ERROR;
  UINT error = BuildPath(destinationPath, destinationDir, lstrlen(destinationDir), found.name)
                   ? Int21Create(destinationPath, _A_NORMAL, &out)
                   : DOSERR_ACCESS_DENIED;
  if (error != 0) {
    Int21Close(in);
    return static_cast<WORD>(NotAMissingSource(error));
  }

  WORD result = ExpandFile(in, out) < 0 ? kWriteError : 0;
  // Closing the written file can still fail (its last data reaches the disk
  // then): that copy is not whole either.
  if (Int21Close(out) != 0 && result == 0) result = kWriteError;
  Int21Close(in);
  return result;
}
