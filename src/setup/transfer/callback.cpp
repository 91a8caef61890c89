// The copy callback of an installation: where copying meets the user. It
// moves the progress bar, keeps the windows alive between files, turns the
// system's critical-error box off while copying, and asks for disks, missing
// files and what to do after an error.
#include "progress/progress.h"
#include "resources/strings.h"
#include "transfer/component.h"
#include "transfer/transfer.h"

namespace {

constexpr int kDiskDialog = 13;
constexpr int kMissingFileDialog = 15;

// Below this many free bytes a write error is reported as a full disk.
constexpr LONG kLowSpaceBytes = 50000;

// OK and Cancel with Cancel as default, exclamation icon, system-modal; no
// title of its own, so the box shows the system's "Error".
constexpr UINT kCopyErrorBoxFlags = MB_SYSTEMMODAL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_OKCANCEL;

constexpr char kEllipsis[] = "...";

// Appends path to text, keeping its end when the whole does not fit: the file
// name is what tells the user which copy failed.
void AppendPathCut(LPSTR text, int size, LPCSTR path) {
  const int room = size - 1 - lstrlen(text);
  const int length = lstrlen(path);
  if (length <= room) {
    lstrcatn(text, path, size);
  } else if (room > lstrlen(kEllipsis)) {
    lstrcatn(text, kEllipsis, size);
    lstrcatn(text, path + length - (room - lstrlen(kEllipsis)), size);
  }
}

}  // namespace

void BuildCopyErrorText(WORD code, LPCSTR path, LONG freeBytes, char (&text)[kTextBytes]) {
  // Ids above 20000 + code would wrap past 65535 onto unrelated texts; code 0
  // would find the generic format itself.
  const bool hasOwnText =
      code != 0 && code <= 0xFFFF - IDS_DOS_ERROR && LoadText(static_cast<UINT>(IDS_DOS_ERROR + code), text);
  if (!hasOwnText) {
    char format[kTextBytes];
    if (!LoadText(IDS_DOS_ERROR, format)) format[0] = '\0';
    wsprintf(text, format, static_cast<int>(code));
  }
  lstrcatn(text, "\n");
  // Signed on purpose: an unknown drive reports -1, which counts as full.
  if (code == kWriteError && freeBytes < kLowSpaceBytes) {
    char line[kTextBytes];
    if (LoadText(IDS_OUT_OF_SPACE, line)) lstrcatn(text, line);
  }
  AppendPathCut(text, kTextBytes, path ? path : "");
}

WORD ReportCopyError(WORD code, LPSTR path) {
  if (code == DOSERR_FILE_NOT_FOUND || code == DOSERR_PATH_NOT_FOUND) {
    PromptPath = path;
    return static_cast<WORD>(RunDialog(kMissingFileDialog, MainDialog, MRERRORDLG));
  }
  char text[kTextBytes];
  // During installation the current drive is the destination's.
  const LONG freeBytes = code == kWriteError ? DosFreeSpace(0) : 0;
  BuildCopyErrorText(code, path, freeBytes, text);
  return MessageBox(0, text, nullptr, kCopyErrorBoxFlags) == IDOK ? 1 : 0;
}

void TrimDotSlash(LPSTR path) {
  const int n = lstrlen(path) - 2;
  if (n > 0 && path[n] == '.' && path[n + 1] == '\\') path[n] = '\0';
}

int PromptForDisk(WORD disk, LPSTR path) {
  PromptDisk = static_cast<char>(LOBYTE(disk));
  TrimDotSlash(path);
  PromptPath = path;
  return RunDialog(kDiskDialog, MainDialog, MRDISKDLG);
}

WORD ComponentCallback(WORD code, WORD value, LPSTR text) {
  switch (code) {
    case COPY_ERROR:
      return ReportCopyError(value, text);
    case COPY_PROGRESS:
      if (value == 100) ProgressAdvance(1);
      // Between files: repaint, and let Esc, F3 or Cancel ask to leave.
      PumpMessages();
      return 1;
    case COPY_NEEDDISK:
      return static_cast<WORD>(PromptForDisk(value, text));
    case COPY_QUERY:
      return 1;
    case COPY_BEGIN:
      // A drive that is not ready fails the DOS call with an error code that
      // the engine reports, instead of the system's box.
      SetErrorMode(SEM_FAILCRITICALERRORS);
      return 1;
    case COPY_END:
      SetErrorMode(0);
      return 1;
    default:
      return 1;
  }
}
