// The AUTOEXEC.BAT dialogs: the choice (14), the review of the proposed text
// beside the current file (17), and saving the proposal under another name
// (19). Every write goes through AutoexecAction.
#include "progress/progress.h"
#include "resources/strings.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"

namespace {

constexpr int kChoiceTemplate = 14;
constexpr int kReviewTemplate = 17;
constexpr int kSaveAsTemplate = 19;

constexpr int kModify = 203;
constexpr int kReview = 204;
constexpr int kLater = 205;

constexpr int kProposedEdit = 206;
constexpr int kCurrentEdit = 11;
constexpr int kProposedLabel = 4001;
constexpr int kCurrentLabel = 4002;
constexpr int kNameEdit = 11;
constexpr int kDontSave = 6;

// The review always shows drive C's file, whatever drive the rewrite uses.
constexpr char kCurrentFile[] = "c:/autoexec.bat";
// The edited text is taken over only while its length is a positive 16-bit
// count. The length is compared whole: cut to 16 bits, a text of 70,000
// characters would pass as 4,464 and be written cut.
constexpr LRESULT kMaxEditedText = 32767;
// The file dialog 19 writes; AutoexecCopyName points here after a Save.
char CopyName[kTextBytes];

// The write failed (0x8005, 0x8006). Tested before AE_DONE, which is bit 0 of
// 0x8005 too: a failed write must never be told as saved.
bool WriteFailed(WORD result) { return (result & 0x8000) != 0; }

void ReportWriteFailure(HWND owner, LPCSTR name) {
  char format[kTextBytes];
  if (LoadText(IDS_CANNOT_WRITE_AUTOEXEC, format)) ShowMessage(owner, MB_ICONEXCLAMATION, format, name);
}

// Writes the held text as AUTOEXEC.BAT and ends the choice dialog.
void Install(HWND dialog, int choice) {
  WORD r = AutoexecAction(AE_INSTALL);
  if (WriteFailed(r)) {
    ReportWriteFailure(dialog, "AUTOEXEC.BAT");
  } else if (r & AE_DONE) {
    char text[kTextBytes];
    if (LoadText(IDS_AUTOEXEC_SAVED, text)) ShowMessage(dialog, MB_ICONINFORMATION, "%s", text);
  }
  EndDialog(dialog, choice);
}

void OnContinue(HWND dialog) {
  int choice = GetCheckedRadio(dialog, kModify, kLater);
  switch (choice) {
    case kModify:
      Install(dialog, choice);
      break;
    case kReview: {
      WORD r = AutoexecAction(0);
      if (r == 0) {
        EndDialog(dialog, choice);
        break;
      }
      // Only a Continue of the review goes on to write: its Cancel, and a
      // review that could not even be shown, leave the choice open.
      if (r & AE_PENDING && RunDialog(kReviewTemplate, dialog, MRAUTOEDITDLG) != 1) break;
      Install(dialog, choice);
      break;
    }
    case kLater:
      if (RunDialog(kSaveAsTemplate, dialog, MRAUTOBACKEDITDLG) == 1) EndDialog(dialog, choice);
      break;
    default:
      break;
  }
}

// Takes over the text of the top edit as the held text. The previous text is
// released only once the new block exists, so a failure keeps it.
BOOL TakeEditedText(HWND dialog) {
  LRESULT length = SendDlgItemMessage(dialog, kProposedEdit, WM_GETTEXTLENGTH, 0, 0);
  if (length < 0 || length > kMaxEditedText) return FALSE;
  HGLOBAL block = GlobalAlloc(GPTR, static_cast<DWORD>(length) + 1);
  if (!block) return FALSE;
  char* text = static_cast<char*>(GlobalLock(block));
  SendDlgItemMessage(dialog, kProposedEdit, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                     reinterpret_cast<LPARAM>(text));
  GlobalUnlock(block);
  GlobalFree(AutoexecText);
  AutoexecText = block;
  return TRUE;
}

void OnSaveCopy(HWND dialog) {
  GetDlgItemText(dialog, kNameEdit, CopyName, kTextBytes);
  AutoexecCopyName = CopyName;
  WORD r = AutoexecAction(AE_SAVE_COPY);
  // A name that cannot be written is reported, and the dialog stays for
  // another name, Don't Save or Cancel: the proposal is not lost silently.
  if (WriteFailed(r)) {
    ReportWriteFailure(dialog, CopyName);
    HWND edit = GetDlgItem(dialog, kNameEdit);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 32767));
    return;
  }
  EndDialog(dialog, 1);
}

}  // namespace

BOOL UpdateAutoexec() {
  if (AutoexecAction(AE_PROPOSE) == 0) return TRUE;
  if (!(AutoexecAction(0) & AE_PENDING)) return TRUE;
  RunDialog(kChoiceTemplate, ProgressWindow ? ProgressWindow : MainDialog, MRAUTOEXECDLG);
  return TRUE;
}

int GetCheckedRadio(HWND dialog, int firstId, int lastId) {
  for (int id = firstId; id <= lastId; ++id)
    if (IsDlgButtonChecked(dialog, id)) return id;
  return -1;
}

BOOL MRAUTOEXECDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, kModify, kLater, kModify);
      SetFocus(GetDlgItem(dialog, kModify));
      CenterDialog(dialog);
      return FALSE;
    case WM_COMMAND:
      switch (wParam) {
        case kModify:
        case kReview:
        case kLater:
          CheckRadioButton(dialog, kModify, kLater, wParam);
          break;
        case IDOK:
          OnContinue(dialog);
          break;
        default:
          // Esc (IDCANCEL) included: the dialog is left only by Continue.
          break;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL MRAUTOEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      SetDlgItemText(dialog, kProposedEdit, static_cast<LPCSTR>(GlobalLock(AutoexecText)));
      GlobalUnlock(AutoexecText);
      ShowFileInEdit(GetDlgItem(dialog, kCurrentEdit), kCurrentFile);
      char text[kTextBytes];
      if (LoadText(IDS_PROPOSED_AUTOEXEC, text)) SetDlgItemText(dialog, kProposedLabel, text);
      if (LoadText(IDS_CURRENT_AUTOEXEC, text)) SetDlgItemText(dialog, kCurrentLabel, text);
      SetFocus(GetDlgItem(dialog, IDOK));
      return FALSE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        BOOL taken = TakeEditedText(dialog);
        if (!taken) MessageBox(dialog, LowMemoryText, Caption, MB_ICONEXCLAMATION);
        EndDialog(dialog, taken ? 1 : 0);
      } else if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL MRAUTOBACKEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      char name[kTextBytes];
      if (LoadText(IDS_NEWAUTO, name)) SetDlgItemText(dialog, kNameEdit, name);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          OnSaveCopy(dialog);
          return TRUE;
        case kDontSave:
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

BOOL ShowFileInEdit(HWND edit, LPCSTR name) {
  HGLOBAL block = ReadFileToMemory(name);
  if (!block) return FALSE;
  SetWindowText(edit, static_cast<LPCSTR>(GlobalLock(block)));
  GlobalUnlock(block);
  GlobalFree(block);
  SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  return TRUE;
}

HGLOBAL ReadFileToMemory(LPCSTR name) {
  OFSTRUCT of;
  HFILE file = OpenFile(name, &of, OF_READ);
  if (file == HFILE_ERROR) return 0;
  LONG size = _llseek(file, 0, 2);
  // A file of 64 KB or more would be read short through the 16-bit count:
  // nothing is shown rather than a cut file.
  if (size < 0 || size >= 65536 || _llseek(file, 0, 0) != 0) {
    _lclose(file);
    return 0;
  }
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size) + 1);
  if (!block) {
    _lclose(file);
    return 0;
  }
  char* text = static_cast<char*>(GlobalLock(block));
  UINT got = size ? _lread(file, text, static_cast<UINT>(size)) : 0;
  if (got == static_cast<UINT>(-1)) got = 0;
  text[got] = 0;
  GlobalUnlock(block);
  _lclose(file);
  return block;
}
