// The dialog keyboard: IsDialogMessage with Tab, arrows, Enter, Esc and
// mnemonics, the tab and group order, and the default push button that
// follows the focus.
#include <cctype>

#include "user/dialog.h"
#include "user/input.h"
#include "user/window.h"

namespace win::user {
namespace {

UINT DlgCode(Window* w, MSG* msg = nullptr) {
  // The optional message goes in lParam so a control can decide key by key whether it wants it.
  return static_cast<UINT>(Send(w, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

// Only the control's own style is read; an ancestor's visibility or enabled state is not checked
// here.
bool CanFocus(Window* c) { return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED); }

bool IsPushButton(Window* c) { return DlgCode(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

// The control of the dialog that holds w (w itself, or the child of the
// dialog that w lies in).
Window* ControlOf(Window* dlg, Window* w) {
  while (w && w->parent && w->parent != dlg) w = w->parent;
  // A window outside the dialog gives null, so callers treat the focus as being on no control.
  return w && w->parent == dlg ? w : nullptr;
}

int IndexOf(const std::vector<Window*>& list, Window* w) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == w) return static_cast<int>(i);
  }
  return -1;
}

// The '&' letter of a text, upper case; 0 when it has none ("&&" is a
// literal ampersand).
unsigned char Mnemonic(const std::string& text) {
  // The loop stops one short of the end, so a trailing '&' has no letter. For "Save &&As &Now" the
  // doubled pair is skipped and 'N' is returned.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<unsigned char>(AnsiUpperChar(text[i + 1]));
  }
  return 0;
}

bool HasMnemonic(Window* c, unsigned char upper) {
  if (!CanFocus(c)) return false;
  if (c->ClassIs("STATIC")) {
    // Labels with SS_NOPREFIX show '&' literally, and icons have no text, so neither can carry a
    // mnemonic.
    if ((c->style & SS_NOPREFIX) || (c->style & 0x0F) == SS_ICON) return false;
  } else if (!c->ClassIs("BUTTON")) {
    return false;
  }
  char text[256];
  GetWindowText(c->handle, text, sizeof text);
  return Mnemonic(text) == upper;
}

// Alt+letter, or a plain letter while the focus is not in an edit.
bool HandleMnemonic(Window* dlg, Window* focus, unsigned char c) {
  unsigned char upper = static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c)));
  auto& kids = dlg->children;
  if (kids.empty()) return false;
  // The search begins after the focused control and wraps, so repeated presses of one letter cycle
  // through the controls that share it. With 5 children and the focus at index 2, it visits 3, 4,
  // 0, 1, 2. A focus outside the dialog gives start -1, so the search begins at index 0.
  int start = IndexOf(kids, ControlOf(dlg, focus));
  int n = static_cast<int>(kids.size());
  for (int k = 1; k <= n; ++k) {
    Window* cand = kids[static_cast<size_t>((start + k + n) % n)];
    if (!HasMnemonic(cand, upper)) continue;
    if (cand->ClassIs("STATIC")) {
      // A label's letter takes the focus to the control that follows it.
      int i = IndexOf(kids, cand);
      for (int j = i + 1; j < n; ++j) {
        Window* next = kids[static_cast<size_t>(j)];
        // Later labels are skipped. When nothing focusable follows the label, the key is still
        // consumed.
        if (next->ClassIs("STATIC") || !CanFocus(next)) continue;
        DialogSetFocus(next);
        return true;
      }
      return true;
    }
    UINT code = DlgCode(cand);
    // Push buttons are pressed without moving the focus. Radio buttons, check boxes and other
    // buttons take the focus first, and then every matched button gets its BN_CLICKED.
    if (code & DLGC_RADIOBUTTON || !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) DialogSetFocus(cand);
    PressButton(dlg, cand);
    return true;
  }
  return false;
}

void PressDefault(Window* dlg, Window* focus) {
  Window* ctl = ControlOf(dlg, focus);
  int id;
  Window* button = nullptr;
  // A focused push button wins over the dialog's default id.
  if (ctl && IsPushButton(ctl)) {
    button = ctl;
    id = ctl->id;
  } else {
    LRESULT def = Send(dlg, DM_GETDEFID, 0, 0);
    // DM_GETDEFID answers with DC_HASDEFID in the high word when an id is set; otherwise IDOK is
    // used.
    id = HIWORD(def) == DC_HASDEFID ? static_cast<SHORT>(LOWORD(def)) : IDOK;
    button = FromHandle(GetDlgItem(dlg->handle, id));
  }
  if (button && !CanFocus(button)) {
    MessageBeep(0);
    return;
  }
  // When no control has the id, WM_COMMAND is still sent with a null control handle, so the dialog
  // procedure sees the command.
  Send(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button ? button->handle : 0, BN_CLICKED));
}

bool HandleKeyDown(Window* dlg, Window* target, MSG* msg) {
  UINT code = DlgCode(target, msg);
  // Returning false leaves the key to TranslateMessage and DispatchMessage in IsDialogMessage.
  if (code & DLGC_WANTALLKEYS) return false;
  Window* focus = ControlOf(dlg, target);
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      // GetKeyState reports Shift as the program has taken it, not as currently injected.
      bool back = GetKeyState(VK_SHIFT) < 0;
      if (Window* next = FromHandle(GetNextDlgTabItem(dlg->handle, focus ? focus->handle : 0, back))) {
        DialogSetFocus(next);
      }
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      Window* next = FromHandle(GetNextDlgGroupItem(dlg->handle, focus ? focus->handle : 0, back));
      if (next && next != focus) {
        DialogSetFocus(next);
        // Windows reports the arrival on a radio button as its click; the
        // program checks it, since its radio buttons are not automatic.
        if (DlgCode(next) & DLGC_RADIOBUTTON) PressButton(dlg, next);
      }
      return true;
    }
    case VK_RETURN:
      // Ctrl+Enter in an edit is a line end: TranslateMessage makes it.
      if ((code & DLGC_HASSETSEL) && GetKeyState(VK_CONTROL) < 0) return false;
      PressDefault(dlg, target);
      return true;
    case VK_ESCAPE: {
      // A missing Cancel button still sends IDCANCEL with a null handle. Only a present but
      // disabled one blocks it, with a beep.
      HWND cancel = GetDlgItem(dlg->handle, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return true;
      }
      Send(dlg, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
      return true;
    }
    default: return false;
  }
}

bool HandleChar(Window* dlg, Window* target, MSG* msg, bool alt) {
  unsigned char c = static_cast<unsigned char>(msg->wParam);
  if (!alt) {
    UINT code = DlgCode(target, msg);
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
    // Without Alt, control characters and space never count as mnemonics.
    if (c <= ' ') return false;
  }
  if (HandleMnemonic(dlg, target, c)) return true;
  // An Alt+letter that matches no control is consumed with a beep, so it never reaches the control
  // as text.
  if (alt) {
    MessageBeep(0);
    return true;
  }
  return false;
}

}  // namespace

void DialogSetFocus(Window* control) {
  if (!control) return;
  SetFocus(control->handle);
  // The window is looked up again because the focus messages sent by SetFocus can destroy the
  // control.
  if (FromHandle(control->handle) && (DlgCode(control) & DLGC_HASSETSEL)) {
    // The range 0 to 32767 selects the whole text of an edit.
    Send(control, EM_SETSEL, 0, MAKELONG(0, 32767));
  }
}

void PressButton(Window* dialog, Window* button) {
  // A hidden or disabled button gives no WM_COMMAND, whichever path asked for the press.
  if (!dialog || !button || !CanFocus(button)) return;
  Send(dialog, WM_COMMAND, static_cast<WPARAM>(button->id), MAKELONG(button->handle, BN_CLICKED));
}

void TrackDefaultButton(Window* oldFocus, Window* newFocus) {
  Window* dlg = DialogOf(newFocus ? newFocus->parent : nullptr);
  // Only a focus on a direct child of a dialog changes the default; a focus anywhere else leaves
  // the buttons as they are.
  if (!dlg || newFocus->parent != dlg) return;
  if (oldFocus && DialogOf(oldFocus->parent) != dlg) oldFocus = nullptr;
  bool toButton = IsPushButton(newFocus);
  // When the focus is not on a push button, the control with defId becomes the default. If no
  // control has that id, every push button loses its default look.
  Window* wantDefault = toButton ? newFocus : FromHandle(GetDlgItem(dlg->handle, dlg->dialog->defId));
  for (Window* c : dlg->children) {
    UINT code = DlgCode(c);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    // BM_SETSTYLE is sent only where the look changes, with TRUE so the button redraws.
    if (c == wantDefault && !isDefault) Send(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if (c != wantDefault && isDefault) Send(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
}

}  // namespace win::user

using namespace win::user;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  Window* dlg = FromHandle(dialog);
  if (!dlg || !msg) return FALSE;
  Window* target = FromHandle(msg->hwnd);
  if (!target) return FALSE;
  // Messages for windows outside the dialog return FALSE, so the caller dispatches them itself.
  if (target != dlg && !IsChild(dialog, msg->hwnd)) return FALSE;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN: handled = HandleKeyDown(dlg, target, msg); break;
    case WM_CHAR: handled = HandleChar(dlg, target, msg, false); break;
    case WM_SYSCHAR: handled = HandleChar(dlg, target, msg, true); break;
    default: break;
  }
  // Every message to the dialog or its controls that the keyboard handling leaves is translated
  // and dispatched here, so TRUE is returned for all of them.
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* dlg = FromHandle(dialog);
  if (!dlg || dlg->children.empty()) return 0;
  auto& kids = dlg->children;
  int n = static_cast<int>(kids.size());
  int start = IndexOf(kids, ControlOf(dlg, FromHandle(control)));
  // With no current control the search starts at an edge, so the first step lands on index 0 going
  // forward or on the last index going back.
  if (start < 0) start = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    // Adding 2n keeps the value non-negative before the modulo: going back from 0 with n = 4 gives
    // (0 - 1 + 8) % 4 = 3.
    int i = previous ? (start - k + n * 2) % n : (start + k) % n;
    Window* c = kids[static_cast<size_t>(i)];
    if ((c->style & WS_TABSTOP) && CanFocus(c)) return c->handle;
  }
  // When no control is a visible, enabled tab stop, the given control comes back unchanged.
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  Window* dlg = FromHandle(dialog);
  if (!dlg || dlg->children.empty()) return 0;
  auto& kids = dlg->children;
  int n = static_cast<int>(kids.size());
  int at = IndexOf(kids, ControlOf(dlg, FromHandle(control)));
  if (at < 0) return 0;
  // The group: from the nearest WS_GROUP control at or before `at` up to
  // the next WS_GROUP control.
  int first = at;
  while (first > 0 && !(kids[static_cast<size_t>(first)]->style & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(kids[static_cast<size_t>(last + 1)]->style & WS_GROUP)) ++last;
  int i = at;
  // Index 0 starts a group even without WS_GROUP. With WS_GROUP on children 0 and 3 and the focus
  // on 1, the group is 0 to 2, and a forward search visits 2, 0, then 1. The loop runs once per
  // member, so the control itself is the last candidate.
  for (int k = 0; k <= last - first; ++k) {
    if (previous) {
      i = i == first ? last : i - 1;
    } else {
      i = i == last ? first : i + 1;
    }
    Window* c = kids[static_cast<size_t>(i)];
    if (CanFocus(c)) return c->handle;
  }
  return control;
}
