// The two forms of the main setup dialog: the runtime dialog (template 12)
// and the list dialog (template 23).
#include "inf/inf.h"
#include "progress/progress.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"

namespace {

constexpr int kDirectoryField = 11;
constexpr int kComponentList = 19;
// The field holds 65 characters, and all of them are read: a typed path cut
// by one character would name another directory.
constexpr int kDirectoryChars = kPathChars;
constexpr int kDirectoryBytes = kPathBytes;

// Continue of the runtime form: the space is checked against the text as
// typed, before the directory is validated; the destinations are assigned
// with the typed text too. Every refusal leaves the dialog as it was.
void RuntimeContinue(HWND dialog) {
  char typed[kPathBytes];
  GetDlgItemText(dialog, kDirectoryField, typed, kDirectoryBytes);
  int count = 0;
  ComponentEntry* entries = BuildComponentList(&count);
  if (!entries && count > 0) {
    char text[kTextBytes];
    if (LoadText(IDS_NO_MEMORY, text)) ShowMessage(0, MB_SYSTEMMODAL | MB_ICONEXCLAMATION, "%s", text);
    return;
  }
  if (!CheckDiskSpace(dialog, entries, count, typed)) {
    FreeComponents(entries);
    return;
  }
  GetDlgItemText(dialog, kDirectoryField, DestDir, kDirectoryBytes);
  if (!PrepareDestination(dialog, DestDir, DestDirOem)) {
    FreeComponents(entries);
    return;
  }
  ShowWindow(dialog, SW_HIDE);
  if (!AssignDestinations(entries, count, typed)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    FreeComponents(entries);
    return;
  }
  InstallComponents(entries, count);
  PostMessage(MainDialog, WM_CLOSE, 0, 0);
  FreeComponents(entries);
}

// Continue of the list form: the directory is validated first; the install
// sequence then checks the space against the qualified DestDir itself.
void ListContinue(HWND dialog) {
  GetDlgItemText(dialog, kDirectoryField, DestDir, kDirectoryBytes);
  if (!PrepareDestination(dialog, DestDir, DestDirOem)) return;
  ShowWindow(dialog, SW_HIDE);
  if (InstallSelection(dialog)) {
    PostMessage(MainDialog, WM_CLOSE, 0, 0);
    return;
  }
  ProgressClose();
  ShowWindow(dialog, SW_SHOWNORMAL);
}

// WM_COMMAND common to both forms, Continue going to the form's own handler.
BOOL SetupDialogCommand(HWND dialog, WPARAM id, LPARAM lParam, void (*onContinue)(HWND)) {
  if (id == kDirectoryField) {
    UpdateContinueButton(dialog, HIWORD(lParam));
    return 1;
  }
  if (id == IDCANCEL || id == kExitRequest) return ConfirmExit();
  if (id == IDOK) onContinue(dialog);
  return 1;
}

}  // namespace

// Placed and filled from the INF, the directory field limited to 65
// characters and focused with its whole text selected.
void InitSetupDialog(HWND dialog) {
  CenterDialog(dialog);
  SendDlgItemMessage(dialog, kDirectoryField, EM_LIMITTEXT, kDirectoryChars, 0);
  SetFocus(GetDlgItem(dialog, kDirectoryField));
  SendDlgItemMessage(dialog, kDirectoryField, EM_SETSEL, 0, MAKELONG(0, 32767));
}

// An empty directory field cannot be confirmed: Continue follows every edit.
void UpdateContinueButton(HWND dialog, WORD code) {
  if (code != EN_CHANGE) return;
  HWND button = GetDlgItem(dialog, IDOK);
  if (!button) return;
  EnableWindow(button, SendDlgItemMessage(dialog, kDirectoryField, WM_GETTEXTLENGTH, 0, 0) != 0);
}

// One item per line of "sections", in order (the list is not sorted, so item
// k stands for line k): field 2, or field 1 when there is none; a field 3 of
// "select" starts the item selected.
void FillComponentList(HWND dialog) {
  char select[kTextBytes];
  if (!LoadText(IDS_SELECT, select)) select[0] = '\0';
  LPCSTR sectionName = LoadText(IDS_SECTIONS);
  for (LPCSTR line = sectionName ? InfFindSection(nullptr, sectionName) : nullptr; line; line = InfNextLine(line)) {
    char text[kTextBytes];
    if (!InfGetField(line, 2, text, kTextBytes - 1) && !InfGetField(line, 1, text, kTextBytes - 1)) text[0] = '\0';
    LRESULT index = SendDlgItemMessage(dialog, kComponentList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index == LB_ERR || index == LB_ERRSPACE) continue;
    char mark[kTextBytes];
    if (InfGetField(line, 3, mark, kTextBytes - 1) && mark[0] && lstrcmpi(mark, select) == 0)
      SendDlgItemMessage(dialog, kComponentList, LB_SETSEL, TRUE, index);
  }
}

BOOL MRRTSETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitSetupDialog(dialog);
      return 0;
    case WM_COMMAND:
      return SetupDialogCommand(dialog, wParam, lParam, RuntimeContinue);
    default:
      return 0;
  }
}

BOOL MRGENSETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitSetupDialog(dialog);
      FillComponentList(dialog);
      return 0;
    case WM_COMMAND:
      return SetupDialogCommand(dialog, wParam, lParam, ListContinue);
    default:
      return 0;
  }
}
