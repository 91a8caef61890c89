// The dialog calls of windows.h: making and ending dialogs, and the helpers
// that reach their controls by id.
#include "user/dialog.h"
#include "user/window.h"

using namespace win::user;

// Passes a zero creation parameter, so WM_INITDIALOG receives 0.
HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(hInstance, templateName, parent, proc, 0);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
  const win::rc::DialogTemplate* tmpl = FindDialogTemplate(hInstance, templateName);
  // A template not found in the instance's resources yields a null handle, and no window is made.
  if (!tmpl) return 0;
  return CreateDialogFromTemplate(hInstance, *tmpl, parent, proc, initParam, false);
}

int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return DialogBoxParam(hInstance, templateName, parent, proc, 0);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
  const win::rc::DialogTemplate* tmpl = FindDialogTemplate(hInstance, templateName);
  // -1 reports both a missing template and a failed creation, separately from any result passed to
  // EndDialog.
  if (!tmpl) return -1;
  Window* ownerWindow = FromHandle(parent);
  // The dialog is owned by the parent's top-level window, not by the parent itself, so RunModal
  // disables and re-activates that window. A null or unknown parent gives an unowned dialog.
  HWND owner = ownerWindow ? ownerWindow->TopLevel()->handle : 0;
  HWND dialog = CreateDialogFromTemplate(hInstance, *tmpl, owner, proc, initParam, true);
  if (!dialog) return -1;
  return RunModal(dialog, owner);
}

void EndDialog(HWND dialog, int result) {
  Window* dlg = FromHandle(dialog);
  // Only windows that carry dialog state can be ended; other handles are ignored.
  if (!dlg || !dlg->dialog) return;
  dlg->dialog->ended = true;
  dlg->dialog->result = result;
  // Wakes a modal loop that waits for input (EndDialog may come from outside
  // the loop's own dispatching, such as a script's answer).
  PostMessage(dialog, WM_NULL, 0, 0);
  // A modeless dialog that is ended is only hidden; its owner destroys it.
  if (!dlg->dialog->modal) ShowWindow(dialog, SW_HIDE);
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* dlg = FromHandle(dialog);
  if (!dlg) return 0;
  // Only the dialog's direct children are searched, and the first with a matching id wins, so a
  // control nested inside another child is not found.
  for (Window* c : dlg->children) {
    if (c->id == id) return c->handle;
  }
  return 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // A missing control still leaves an empty string in the buffer when there is room for one.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return GetWindowText(item, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) {
    // A signed value is taken from its low 16 bits, so 65535 shows as "-1" and 70000 as "4464".
    wsprintf(text, "%d", static_cast<int>(static_cast<SHORT>(value)));
  } else {
    wsprintf(text, "%u", static_cast<unsigned>(value));
  }
  SetDlgItemText(dialog, id, text);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Ids in the range that have no control are skipped. A checkId outside the range unchecks the
  // whole range.
  for (int id = firstId; id <= lastId; ++id) {
    if (HWND item = GetDlgItem(dialog, id)) {
      SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void MapDialogRect(HWND dialog, RECT* rect) {
  Window* dlg = FromHandle(dialog);
  if (!dlg || !dlg->dialog || !rect) return;
  win::gdi::BaseUnits u = dlg->dialog->units;
  auto scale = ScaleDialogUnits;
  // Horizontal values use a quarter of the base width and vertical ones an eighth of the base
  // height. With base units 7 x 16, a left of 10 becomes 18 (17.5 rounded) and a top of 10 becomes
  // 20.
  rect->left = scale(rect->left, u.x, 4);
  rect->right = scale(rect->right, u.x, 4);
  rect->top = scale(rect->top, u.y, 8);
  rect->bottom = scale(rect->bottom, u.y, 8);
}
