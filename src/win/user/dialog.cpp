// The dialog manager: dialogs from templates, the dialog window procedure and
// its default handling, modal loops.
#include "user/dialog.h"

#include <strings.h>

#include <cstdlib>
#include <string>

#include "script/trace.h"
#include "user/input.h"
#include "user/metrics.h"
#include "user/resources.h"
#include "user/scheduler.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {

const char kDialogClass[] = "#32770";

// The result rounds half away from zero. With units 10, base 6 and divisor 4, 60 gives (60 + 2) /
// 4 = 15. With units -5, -30 gives -((30 + 2) / 4) = -8.
int ScaleDialogUnits(int units, int base, int divisor) {
  long long v = static_cast<long long>(units) * base;
  return static_cast<int>(v >= 0 ? (v + divisor / 2) / divisor : -((-v + divisor / 2) / divisor));
}

namespace {

bool FocusInside(Window* dlg) {
  for (Window* f = FocusWindow(); f; f = f->parent) {
    if (f == dlg) return true;
  }
  return false;
}

void RestoreFocus(Window* dlg) {
  // Focus already on a control inside the dialog stays there. Focus on the dialog itself is moved
  // on to a control.
  if (FocusInside(dlg) && FocusWindow() != dlg) return;
  Window* saved = FromHandle(dlg->dialog->focusSave);
  // The saved control is used only if it is still a direct child, enabled and visible; otherwise
  // focus goes to the first tab stop.
  if (saved && saved->parent == dlg && saved->IsEnabledDeep() && (saved->style & WS_VISIBLE)) {
    DialogSetFocus(saved);
  } else if (Window* first = FirstTabStop(dlg)) {
    DialogSetFocus(first);
  }
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  if (message == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // The window takes ownership of the DialogState passed through CreateWindow.
    w->dialog.reset(static_cast<DialogState*>(cs->lpCreateParams));
    return 0;
  }
  DLGPROC proc = w->dialog ? w->dialog->proc : nullptr;
  if (proc) {
    BOOL handled = proc(hwnd, message, wParam, lParam);
    if (handled) {
      // Messages whose answer is a value: the dialog procedure's result is it.
      if (message == WM_CTLCOLOR || message == WM_GETDLGCODE) return handled;
      // A handled WM_ERASEBKGND reports 1, meaning the background counts as erased.
      return message == WM_ERASEBKGND ? 1 : handled;
    }
    // The dialog procedure may have destroyed the window; if so, default handling is skipped.
    if (!FromHandle(hwnd)) return 0;
  }
  return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterDialogClass() {
  if (ClassRegistry::Get().Find(kDialogClass, 0)) return;
  WNDCLASS wc{};
  wc.lpfnWndProc = DialogWindowProc;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = kDialogClass;
  ClassRegistry::Get().Register(wc, true);
}

Window* DialogOf(Window* w) {
  for (; w; w = w->parent) {
    if (w->dialog) return w;
  }
  return nullptr;
}

Window* FirstTabStop(Window* dialog) {
  // Only direct children are searched, in child order; the first visible, enabled tab stop wins.
  for (Window* c : dialog->children) {
    if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c;
  }
  return nullptr;
}

const rc::DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
  const rc::ResourceTable* table = ResourcesOf(instance);
  if (!table || !name) return nullptr;
  for (int i = 0; i < table->dialogCount; ++i) {
    const rc::DialogTemplate& t = table->dialogs[i];
    // Integer names match a nonzero template id. String names match a template name ignoring case,
    // or, written as "#n", the id n.
    if (IS_INTRESOURCE(name)) {
      if (t.id != 0 && t.id == static_cast<int>(reinterpret_cast<uintptr_t>(name))) return &t;
    } else if (t.name && strcasecmp(t.name, name) == 0) {
      return &t;
    } else if (name[0] == '#' && t.id == atoi(name + 1)) {
      return &t;
    }
  }
  return nullptr;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const rc::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal) {
  RegisterDialogClass();
  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  state->templateId = tmpl.id;
  state->modal = modal;
  state->font = tmpl.fontName ? gdi::GetFont(tmpl.fontName, tmpl.fontPoints) : gdi::SystemFont();
  state->units = gdi::DialogBaseUnits(state->font);
  gdi::BaseUnits u = state->units;

  // A dialog made from a template is never a child window.
  DWORD style = static_cast<DWORD>(tmpl.style) & ~WS_CHILD;
  RECT insets = NonClientInsets(style, (style & DS_MODALFRAME) != 0);
  // Horizontal dialog units are divided by 4 and vertical ones by 8; the non-client insets are
  // added so the template size is the client size.
  int cx = ScaleDialogUnits(tmpl.cx, u.x, 4) + insets.left + insets.right;
  int cy = ScaleDialogUnits(tmpl.cy, u.y, 8) + insets.top + insets.bottom;
  int x = ScaleDialogUnits(tmpl.x, u.x, 4);
  int y = ScaleDialogUnits(tmpl.y, u.y, 8);
  Window* ownerWindow = FromHandle(owner);
  // With DS_ABSALIGN, the template position is taken as screen coordinates.
  if (ownerWindow && !(style & DS_ABSALIGN)) {
    // Placed relative to the owner's client area, as Windows 3.0 does.
    POINT o = ownerWindow->ClientOriginOnScreen();
    x += o.x;
    y += o.y;
  }
  // WM_CREATE adopts the pointer. If no window comes back, it was never adopted and is deleted
  // here.
  DialogState* raw = state.release();
  // The dialog is created hidden so that it appears only after its controls exist.
  HWND hwnd = CreateWindow(kDialogClass, tmpl.caption ? tmpl.caption : "", style & ~WS_VISIBLE, x, y, cx, cy, owner,
                           0, instance, raw);
  Window* dlg = FromHandle(hwnd);
  if (!dlg || !dlg->dialog) {
    if (!dlg) delete raw;
    return 0;
  }
  SendMessage(hwnd, WM_SETFONT, dlg->dialog->font, FALSE);
  for (int i = 0; i < tmpl.controlCount; ++i) {
    const rc::ControlTemplate& c = tmpl.controls[i];
    HWND ctl = CreateWindow(c.className, c.text ? c.text : "", c.style | WS_CHILD, ScaleDialogUnits(c.x, u.x, 4),
                            ScaleDialogUnits(c.y, u.y, 8), ScaleDialogUnits(c.cx, u.x, 4), ScaleDialogUnits(c.cy, u.y, 8), hwnd,
                            static_cast<HMENU>(static_cast<WORD>(c.id)), instance, nullptr);
    if (!ctl) {
      // If any control fails to be created, the whole dialog is destroyed and 0 is returned.
      DestroyWindow(hwnd);
      return 0;
    }
    SendMessage(ctl, WM_SETFONT, dlg->dialog->font, FALSE);
    // The first BUTTON with BS_DEFPUSHBUTTON becomes the default id, unless one is already set.
    if (dlg->dialog->defId == 0 && (c.style & 0x0F) == BS_DEFPUSHBUTTON && strcasecmp(c.className, "BUTTON") == 0) {
      dlg->dialog->defId = c.id;
    }
  }
  Window* first = FirstTabStop(dlg);
  // WM_INITDIALOG gets the first tab stop in wParam. A FALSE result means the procedure set focus
  // itself; with no procedure, TRUE is assumed.
  BOOL setFocus = proc ? proc(hwnd, WM_INITDIALOG, first ? first->handle : 0, param) : TRUE;
  // The dialog procedure may have destroyed the dialog during WM_INITDIALOG.
  if (!FromHandle(hwnd)) return 0;
  if (setFocus && first && FromHandle(first->handle)) DialogSetFocus(first);
  // Modal dialogs are shown by RunModal rather than here.
  if ((tmpl.style & WS_VISIBLE) && !modal) ShowWindow(hwnd, SW_SHOWNORMAL);
  return hwnd;
}

int RunModal(HWND dialog, HWND owner) {
  Window* dlg = FromHandle(dialog);
  if (!dlg || !dlg->dialog) return -1;
  Window* ownerWindow = FromHandle(owner);
  bool disabledOwner = false;
  // The owner is disabled only if it was enabled, and only then re-enabled, so an owner that was
  // already disabled stays disabled.
  if (ownerWindow && !(ownerWindow->style & WS_DISABLED)) {
    EnableWindow(owner, FALSE);
    disabledOwner = true;
  }
  // A dialog ended during WM_INITDIALOG is never shown.
  if (!dlg->dialog->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  bool quit = false;
  int quitCode = 0;
  while (FromHandle(dialog) && !dlg->dialog->ended) {
    MSG msg;
    ReadQueue(&msg, 0, 0, 0, true, ReadKind::Block);
    if (msg.message == WM_QUIT) {
      // The loop that the quit is for is further out: hand it on.
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    // IsDialogMessage gets first chance at each message, for keyboard navigation among the
    // controls.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // A dialog destroyed without being ended gives -1.
  int result = FromHandle(dialog) && dlg->dialog->ended ? dlg->dialog->result : -1;
  if (FromHandle(dialog) && !dlg->dialog->isMessageBox && dlg->dialog->templateId && trace::Enabled()) {
    trace::Event("dialog " + std::to_string(dlg->dialog->templateId) + " ended " + std::to_string(result));
  }
  // The owner is enabled before the dialog goes, so that it is the window
  // activated next.
  if (disabledOwner && FromHandle(owner)) EnableWindow(owner, TRUE);
  if (FromHandle(dialog)) DestroyWindow(dialog);
  // ownerWindow is touched only after FromHandle confirms the owner still exists.
  if (FromHandle(owner) && ownerWindow->IsShown()) Activate(ownerWindow);
  // The quit message is posted again after the dialog is gone, so the outer loop sees it.
  if (quit) PostQuitMessage(quitCode);
  return result;
}

}  // namespace win::user

using namespace win::user;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* dlg = FromHandle(dialog);
  if (!dlg || !dlg->dialog) return DefWindowProc(dialog, message, wParam, lParam);
  DialogState& d = *dlg->dialog;
  switch (message) {
    case WM_CLOSE: {
      // A close request is the Cancel button, posted as its click would be.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
      } else {
        // Posted rather than sent: wParam carries IDCANCEL, and lParam carries the Cancel button's
        // handle in its low word and BN_CLICKED in its high word.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
      }
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC hdc = static_cast<HDC>(wParam);
      RECT r = dlg->ClientRect();
      HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
      FillRect(hdc, &r, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_ACTIVATE:
      if (wParam == WA_INACTIVE) {
        Window* f = FocusWindow();
        // On deactivation, the control holding focus inside the dialog is remembered for
        // RestoreFocus.
        if (f && f != dlg && FocusInside(dlg)) d.focusSave = f->handle;
      } else {
        RestoreFocus(dlg);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dlg); return 0;
    case WM_KILLFOCUS: return 0;
    case DM_GETDEFID: return d.defId ? MAKELONG(static_cast<WORD>(d.defId), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      // The old default button is reset to a plain push button only if the id changes and it
      // reports itself as the default push button.
      if (HWND old = GetDlgItem(dialog, d.defId); old && d.defId != static_cast<int>(wParam)) {
        if (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
          SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
      }
      // The id is kept as a signed 16-bit value, the same width DM_GETDEFID returns in its low
      // word.
      d.defId = static_cast<SHORT>(wParam);
      if (HWND now = GetDlgItem(dialog, d.defId)) {
        if (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) {
          SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
      }
      return TRUE;
    }
    case WM_GETFONT: return d.font;
    case WM_SETFONT: d.font = static_cast<HFONT>(wParam); return 0;
    // Commands the dialog procedure leaves are dropped rather than passed on to DefWindowProc.
    case WM_COMMAND: return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}
