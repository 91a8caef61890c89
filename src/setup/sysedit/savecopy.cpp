// The save-a-copy dialog (21): before a file marked "Save" is overwritten,
// the user may keep the existing one under another name, by default the same
// name with the extension ".OLD".
#include "resources/strings.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"
#include "transfer/component.h"
#include "transfer/transfer.h"

namespace {

constexpr int kQuestion = 12;
constexpr int kNameField = 11;
constexpr int kSaveButton = IDOK;
constexpr int kDontSaveButton = IDCANCEL;

constexpr int kNameChars = 64;
constexpr int kNameBytes = kNameChars + 2;

LPCSTR Text(UINT id, char (&buffer)[kTextBytes]) {
  if (!LoadText(id, buffer)) buffer[0] = '\0';
  return buffer;
}

// The existing file's name with its extension replaced by ".OLD". A '.' in
// the first place starts no extension, so ".PROFILE" gives ".PROFILE.OLD".
void ProposeName(LPCSTR path, char (&name)[kNameBytes]) {
  lstrcpyn(name, PathFileName(path));
  for (int i = lstrlen(name) - 1; i >= 1; --i) {
    if (name[i] == '.') {
      name[i] = '\0';
      break;
    }
  }
  char extension[kTextBytes];
  lstrcatn(name, Text(IDS_OLD_EXT, extension));
}

LPCSTR ExistingFile() { return SaveCopyPath ? SaveCopyPath : ""; }

// Both names lead to the same file on the simulated PC.
BOOL SameFile(LPCSTR a, LPCSTR b) {
  OFSTRUCT ofA;
  OFSTRUCT ofB;
  if (OpenFile(a, &ofA, OF_PARSE) == HFILE_ERROR || OpenFile(b, &ofB, OF_PARSE) == HFILE_ERROR) return FALSE;
  return lstrcmpi(ofA.szPathName, ofB.szPathName) == 0;
}

// Deletes any file of the typed name, then renames the existing file to it.
// The name is used as typed: without a directory it names a file in the
// current directory, where the install sequence has put us.
BOOL SaveUnder(LPCSTR name) {
  // Deleting the typed name first would destroy the very file to be kept
  // when the user names it itself.
  if (SameFile(ExistingFile(), name)) return FALSE;
  char oldOem[kTextBytes];
  char newOem[kTextBytes];
  AnsiToOem(ExistingFile(), oldOem);
  AnsiToOem(name, newOem);
  DosDelete(newOem);
  return DosRename(oldOem, newOem) == 0;
}

void OnSave(HWND dialog) {
  char name[kNameBytes];
  GetDlgItemText(dialog, kNameField, name, kNameChars + 1);
  if (name[0] == '\0') return;  // Save is disabled then; Enter may still come
  if (SaveUnder(name)) {
    EndDialog(dialog, 1);
    return;
  }
  char format[kTextBytes];
  ShowMessage(0, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK, Text(IDS_CANNOT_RENAME, format), ExistingFile(), name);
}

}  // namespace

void FormatDlgItemText(HWND dialog, int id, LPCSTR format, ...) {
  char text[kTextBytes];
  va_list args;
  va_start(args, format);
  wvsprintf(text, format, args);
  va_end(args);
  SetDlgItemText(dialog, id, text);
}

BOOL MRCOPYEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      char format[kTextBytes];
      FormatDlgItemText(dialog, kQuestion, Text(IDS_SAVE_COPY_QUESTION, format), ExistingFile());
      char name[kNameBytes];
      ProposeName(ExistingFile(), name);
      SetDlgItemText(dialog, kNameField, name);
      SendDlgItemMessage(dialog, kNameField, EM_LIMITTEXT, kNameChars, 0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case kNameField:
          if (HIWORD(lParam) == EN_CHANGE)
            EnableWindow(GetDlgItem(dialog, kSaveButton), GetWindowTextLength(GetDlgItem(dialog, kNameField)) > 0);
          return TRUE;
        case kSaveButton:
          OnSave(dialog);
          return TRUE;
        case kDontSaveButton:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
