// The dialog manager's state and its internal entry points.
//
// Every dialog (from a template, or a message box built in code) is a
// top-level window of the internal dialog class whose window procedure runs
// the program's dialog procedure first and the default handling (DefDlgProc)
// for what it leaves. A modal dialog is a nested loop over the one message
// pump (RunModal) that ends when EndDialog marks it.
#pragma once

#include <string>

#include "gdi/font.h"
#include "rc/resources.h"
#include "windows.h"

namespace win::user {

class Window;

struct DialogState {
  DLGPROC proc = nullptr;
  int templateId = 0;  // integer template name; 0 for named templates and message boxes
  HFONT font = 0;
  gdi::BaseUnits units{};
  int defId = 0;       // the dialog's own default button (DM_SETDEFID)
  HWND focusSave = 0;  // the control that had the focus when the dialog was deactivated
  bool modal = false;
  bool ended = false;
  int result = 0;
  // Message boxes.
  bool isMessageBox = false;
  std::string boxCaption;
  std::string boxText;
  UINT boxFlags = 0;
};

// Dialog units to pixels with MulDiv rounding, as Windows converts them:
// x = units * base.x / 4, y = units * base.y / 8.
int ScaleDialogUnits(int units, int base, int divisor);

// The internal class of every dialog window.
extern const char kDialogClass[];
void RegisterDialogClass();

// Finds a template of the instance's resources by integer id or name.
const rc::DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

// Makes the dialog window and its controls, sends WM_SETFONT and
// WM_INITDIALOG, and shows it when the template says WS_VISIBLE or `show`.
HWND CreateDialogFromTemplate(HINSTANCE instance, const rc::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal);

// Runs a modal loop for dialog until EndDialog; disables the owner while it
// runs, re-enables and re-activates it afterwards, destroys the dialog and
// returns the result.
int RunModal(HWND dialog, HWND owner);

// The dialog that a control belongs to (the nearest ancestor that is a
// dialog), or null.
Window* DialogOf(Window* w);

// Keeps the default push button with the focus, as Windows does: a push
// button that gets the focus becomes the default one; when the focus leaves
// the push buttons, the dialog's own default button is the default again.
void TrackDefaultButton(Window* oldFocus, Window* newFocus);

// Sets the focus to a control as the dialog manager does (an edit gets its
// whole text selected).
void DialogSetFocus(Window* control);

// The first control of the dialog that takes the focus from Tab.
Window* FirstTabStop(Window* dialog);

// Presses a button of a dialog as a click would: WM_COMMAND (id, BN_CLICKED)
// to the dialog. Nothing happens for a disabled button.
void PressButton(Window* dialog, Window* button);

}  // namespace win::user
