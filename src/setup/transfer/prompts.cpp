// The disk prompt (dialog 13) and the missing-file prompt (dialog 15). Both
// show the path of PromptPath in their directory field and write back what
// the user confirms, into PromptPath and into InfDir, where the copy engine
// then looks silently for every later missing file.
#include "inf/inf.h"
#include "resources/strings.h"
#include "transfer/component.h"

namespace {

constexpr int kPathField = 11;
constexpr int kDiskLabel = 12;

constexpr int kDiskLabelField = 2;  // field of a [disks] value: the label

// Dialog 13's results.
constexpr int kDiskRetry = 2;
constexpr int kDiskGiveUp = 1;
// Dialog 15's buttons and results.
constexpr int kRetryButton = 5;
constexpr int kIgnoreButton = 6;
constexpr int kAbortButton = 4;
constexpr int kFileRetry = 2;
constexpr int kFileIgnore = 1;
constexpr int kFileAbort = 0;

void ShowPromptPath(HWND dialog) {
  SetDlgItemText(dialog, kPathField, PromptPath ? PromptPath : "");
  // PromptPath is the engine's 65-character buffer; typing stops there.
  SendDlgItemMessage(dialog, kPathField, EM_LIMITTEXT, kPathChars, 0);
}

// Reads the directory field back into PromptPath. A text longer than
// PromptPath holds is refused, not cut: a cut path would send the search to
// another directory without a word. The field then gets the focus with its
// text selected, and the dialog stays.
BOOL ReadPromptPath(HWND dialog) {
  HWND field = GetDlgItem(dialog, kPathField);
  if (GetWindowTextLength(field) > kPathChars) {
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 32767));
    return FALSE;
  }
  if (PromptPath) GetDlgItemText(dialog, kPathField, PromptPath, kPathBytes);
  return TRUE;
}

LPCSTR PromptText() { return PromptPath ? PromptPath : ""; }

void ShowDiskLabel(HWND dialog) {
  char key[2] = {PromptDisk, '\0'};
  char section[kTextBytes];
  char value[kTextBytes];
  char label[kTextBytes] = "";
  if (LoadText(IDS_DISKS, section) && InfGetKey(nullptr, section, key, value, kTextBytes - 1))
    InfGetField(value, kDiskLabelField, label, kTextBytes - 1);
  SetDlgItemText(dialog, kDiskLabel, label);
}

}  // namespace

BOOL MRDISKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowDiskLabel(dialog);
      ShowPromptPath(dialog);
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        if (ReadPromptPath(dialog)) {
          lstrcpyn(InfDir, PromptText());
          EndDialog(dialog, kDiskRetry);
        }
      } else if (wParam == IDCANCEL) {
        EndDialog(dialog, kDiskGiveUp);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL MRERRORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowPromptPath(dialog);
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kRetryButton:
          if (ReadPromptPath(dialog)) {
            // InfDir keeps the directory of the path the user confirmed.
            lstrcpyn(InfDir, PromptText());
            *PathFileName(InfDir) = '\0';
            EndDialog(dialog, kFileRetry);
          }
          break;
        case kIgnoreButton:
          EndDialog(dialog, kFileIgnore);
          break;
        case kAbortButton:
        case IDCANCEL:
          EndDialog(dialog, kFileAbort);
          break;
      }
      return TRUE;
    default:
      return FALSE;
  }
}
