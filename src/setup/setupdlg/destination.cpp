// The destination directory: the right to create files there, its fully
// qualified form, and its creation with every missing parent.
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"
#include "transfer/transfer.h"

namespace {

constexpr int kDirectoryField = 11;
constexpr UINT kRefusalBox = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;

// The probe's own name, and the names tried when a file of that name is
// already there: the probe never touches a file it did not create.
constexpr char kProbeName[] = "tmp.tmp";
constexpr char kSpareProbeFormat[] = "tmp%d.tmp";
constexpr int kSpareProbes = 99;
// The probe path must fit OpenFile's 128 bytes: the longest destination
// leaves room for a separator and "tmp.tmp" (a spare name may then be one
// or two characters longer than fits, and is simply not tried).
constexpr int kLongestDestination = kFullPathBytes - 1 - 1 - (sizeof kProbeName - 1);

constexpr int kLevelSkip = 2;  // the backslash after "X:" is the root, no level

// "X:", "X:." and "X:\" name the root of drive X.
bool IsDriveRoot(LPCSTR path) {
  int length = lstrlen(path);
  if ((length != 2 && length != 3) || path[1] != ':') return false;
  return length == 2 || path[2] == '.' || path[2] == '\\';
}

bool AccessDenied(UINT error) {
  return error == DOSERR_ACCESS_DENIED || error == DOSERR_SHARING || error == DOSERR_LOCK;
}

// Creates one probe in the directory, closes and deletes it again. Returns
// the DOS error of the creation (0 once a probe was made and removed): a
// file of the probe's name that is already there is left alone, and the
// next unused spare name is tried instead.
UINT ProbeDirectory(LPCSTR directory) {
  UINT error = DOSERR_FILE_EXISTS;
  for (int spare = 0; spare <= kSpareProbes && error == DOSERR_FILE_EXISTS; ++spare) {
    char name[16];
    if (spare == 0) lstrcpyn(name, kProbeName);
    else wsprintf(name, kSpareProbeFormat, spare);
    char probe[kFullPathBytes];
    lstrcpyn(probe, directory);
    if (lstrlen(probe) + 1 + lstrlen(name) >= kFullPathBytes) break;
    PathAppend(probe, name);
    AnsiToOem(probe, probe);
    HFILE file = HFILE_ERROR;
    error = Int21CreateNew(probe, _A_HIDDEN, &file);
    if (error == 0) {
      Int21Close(file);
      Int21Delete(probe);
    }
  }
  return error;
}

BOOL Refuse(HWND dialog, UINT id) {
  char text[kTextBytes];
  if (!LoadText(id, text)) text[0] = '\0';
  ShowMessage(dialog, kRefusalBox, "%s", text);
  SelectDirectoryField(dialog);
  return FALSE;
}

// Every level of the OEM path that does not exist yet is made, from the top.
bool MakeLevels(LPCSTR oemPath) {
  char level[kFullPathBytes];
  for (int i = 0;; ++i) {
    char c = oemPath[i];
    if ((c == '\\' || c == '\0') && i != kLevelSkip) {
      lstrcpyn(level, oemPath, i + 1);
      if (!DirExists(level) && DosMakeDir(level) != 0) return false;
    }
    if (c == '\0') return true;
  }
}

}  // namespace

void SelectDirectoryField(HWND dialog) {
  SetFocus(GetDlgItem(dialog, kDirectoryField));
  SendDlgItemMessage(dialog, kDirectoryField, EM_SETSEL, 0, MAKELONG(0, 32767));
}

// path holds the typed directory and receives its fully qualified form (at
// most 127 characters); oemPath receives the same in the OEM character set.
// Both buffers hold at least kFullPathBytes bytes.
BOOL PrepareDestination(HWND dialog, LPSTR path, LPSTR oemPath) {
  // A longer path would have to be cut for the probe (and cut, it would name
  // another directory); it is no path DOS could take anyway.
  if (lstrlen(path) > kLongestDestination) return Refuse(dialog, IDS_CANNOT_CREATE_DIR);

  // The parse of "X:" would give the drive's current directory, not its
  // root (and the probe would land there too): a drive root is "X:\" itself.
  const bool root = IsDriveRoot(path);
  if (root) {
    char text[4] = {path[0], ':', '\\', '\0'};
    AnsiUpper(text);
    lstrcpyn(path, text, kFullPathBytes);
  }

  // Any failure but a denied access (typically: the directory is not there
  // yet) is left to the steps below.
  if (AccessDenied(ProbeDirectory(path))) return Refuse(dialog, IDS_NO_ACCESS);

  if (!root) {
    OFSTRUCT of{};
    if (OpenFile(path, &of, OF_PARSE) == HFILE_ERROR) return Refuse(dialog, IDS_CANNOT_CREATE_DIR);
    lstrcpyn(path, of.szPathName, kFullPathBytes);
    int length = lstrlen(path);
    if (length > 3 && path[length - 1] == '\\') path[length - 1] = '\0';
  }
  AnsiToOem(path, oemPath);

  if (DirExists(oemPath) || DosMakeDir(oemPath) == 0) return TRUE;
  if (!MakeLevels(oemPath)) return Refuse(dialog, IDS_CANNOT_CREATE_DIR);
  return TRUE;
}
