// MessageBox: a dialog built in code, sized to its text, run modally.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/font.h"
#include "gdi/icons.h"
#include "script/trace.h"
#include "user/dialog.h"
#include "user/input.h"
#include "user/metrics.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {
namespace {

constexpr char kNoCaption[] = "Error";  // what Windows shows for a null caption
// Control ids of the icon and text children that MessageBox creates.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;

struct ButtonSpec {
  int id;
  const char* text;
};

// Buttons run left to right, and the default-button bits of the flags select an index into this
// list. MB_OK and any unknown type fall to the single OK button, so the list is never empty.
std::vector<ButtonSpec> ButtonsFor(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

// No icon flag, or an unknown one, gives 0, and the box is then laid out without an icon.
HICON IconFor(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return gdi::HandIcon();
    case MB_ICONQUESTION: return gdi::QuestionIcon();
    case MB_ICONEXCLAMATION: return gdi::ExclamationIcon();
    case MB_ICONASTERISK: return gdi::AsteriskIcon();
    default: return 0;
  }
}

// Esc and the close box answer Cancel where there is one; a box with only
// OK answers OK; Yes/No and Abort/Retry/Ignore cannot be dismissed so.
int CancelAnswer(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return 0;
  }
}

// Only WM_COMMAND is handled. Esc or the close box send IDCANCEL; without a Cancel button it
// becomes CancelAnswer's id. A 0 from that (Yes/No) falls below IDOK, so the box stays open. Any
// id ends the dialog only if a button with that id exists.
BOOL MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return FALSE;
  Window* w = FromHandle(hwnd);
  if (!w || !w->dialog) return TRUE;
  int id = static_cast<int>(wParam);
  if (id == IDCANCEL && !GetDlgItem(hwnd, IDCANCEL)) id = CancelAnswer(w->dialog->boxFlags);
  if (id >= IDOK && id <= IDNO && GetDlgItem(hwnd, id)) EndDialog(hwnd, id);
  return TRUE;
}

// Every rectangle is in the box's client coordinates.
struct Layout {
  int width = 0, height = 0;  // client size
  RECT icon{}, text{};
  std::vector<RECT> buttons;
};

Layout Measure(const std::string& text, bool hasIcon, size_t buttonCount, const std::vector<ButtonSpec>& specs,
               HFONT font) {
  const gdi::Font* f = gdi::FontFromHandle(font);
  gdi::BaseUnits u = gdi::DialogBaseUnits(font);
  int cx = u.x, cy = u.y;
  Layout l;
  // All spacing is in dialog base units. With cx 8 and cy 16, the margin is 16 and an icon sits at
  // (16,16)-(48,48), which puts the text at x 64.
  int margin = cx * 2;
  int textLeft = margin;
  if (hasIcon) {
    l.icon = {margin, cy, margin + kIconSize, cy + kIconSize};
    textLeft = l.icon.right + margin;
  }
  // Long texts wrap like Windows: the box grows up to about 5/8 of the screen.
  int maxText = Screen().width * 5 / 8 - textLeft - margin;
  HDC hdc = GetDC(0);
  SelectObject(hdc, font);
  // The wrap width never drops below eight average characters. On a 640 wide screen with an icon
  // it is 400 - 64 - 16 = 320. DT_CALCRECT only measures, leaving the wrapped text's size in tr.
  RECT tr{0, 0, std::max(maxText, cx * 8), 0};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ReleaseDC(0, hdc);
  int tw = tr.right - tr.left, th = tr.bottom - tr.top;
  int textTop = cy;
  if (hasIcon && th < kIconSize) textTop = l.icon.top + (kIconSize - th) / 2;
  l.text = {textLeft, textTop, textLeft + tw, textTop + th};

  // Every button gets the same width: the widest caption plus three base units, but at least
  // eight. Without a font the minimum holds.
  int bw = cx * 8;
  for (const ButtonSpec& s : specs) {
    int w = f ? f->TextWidth(s.text) + cx * 3 : 0;
    bw = std::max(bw, w);
  }
  int bh = ScaleDialogUnits(14, cy, 8);
  int gap = cx * 2;
  // The row width includes the gaps: three buttons 64 wide with gaps of 16 give 224. ButtonsFor
  // always returns at least one button.
  int row = static_cast<int>(buttonCount) * bw + static_cast<int>(buttonCount - 1) * gap;
  int contentBottom = std::max(l.text.bottom, hasIcon ? l.icon.bottom : 0);
  // The box is as wide as the text or the button row, with margins, whichever is wider. The row is
  // centred in it, one cy below the lower of text and icon.
  l.width = std::max(l.text.right + margin, row + 2 * margin);
  int by = contentBottom + cy;
  int bx = (l.width - row) / 2;
  for (size_t i = 0; i < buttonCount; ++i) {
    l.buttons.push_back({bx, by, bx + bw, by + bh});
    bx += bw + gap;
  }
  l.height = by + bh + cy * 3 / 4;
  return l;
}

void TraceAnswer(const std::string& caption, const std::string& text, UINT flags, int answer) {
  if (!trace::Enabled()) return;
  char hex[8];
  // Only the low 16 bits of the flags are traced, as four hex digits.
  snprintf(hex, sizeof hex, "%04x", flags & 0xFFFF);
  trace::Event("message " + trace::Quote(caption) + " " + trace::Quote(text) + " 0x" + hex + " -> " +
               std::to_string(answer));
}

}  // namespace
}  // namespace win::user

using namespace win::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  RegisterDialogClass();
  std::string captionText = caption ? caption : kNoCaption;
  // A null text shows an empty box.
  std::string bodyText = text ? text : "";
  HFONT font = win::gdi::SystemFont();
  std::vector<ButtonSpec> specs = ButtonsFor(flags);
  HICON icon = IconFor(flags);
  Layout l = Measure(bodyText, icon != 0, specs.size(), specs, font);

  Window* ownerWindow = FromHandle(owner);
  // The box is owned by the owner's top-level window, even when a child window is passed in.
  HWND ownerTop = ownerWindow ? ownerWindow->TopLevel()->handle : 0;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  RECT in = NonClientInsets(style, true);
  int w = l.width + in.left + in.right;
  int h = l.height + in.top + in.bottom;
  int x = (Screen().width - w) / 2;
  // The box is centred across and placed a third of the free height down: a box 200 high on a 480
  // screen sits at y 93.
  int y = (Screen().height - h) / 3;

  // The state is passed into the dialog's creation and is deleted here only when CreateWindow
  // fails.
  auto state = new DialogState;
  state->proc = MessageBoxProc;
  state->modal = true;
  state->font = font;
  state->units = win::gdi::DialogBaseUnits(font);
  state->isMessageBox = true;
  state->boxCaption = captionText;
  state->boxText = bodyText;
  state->boxFlags = flags;
  HINSTANCE instance = Tasks::Get().Current().instance;
  HWND box = CreateWindow(kDialogClass, captionText.c_str(), style, x, y, w, h, ownerTop, 0, instance, state);
  if (!box) {
    delete state;
    return 0;
  }
  if (icon) {
    HWND ic = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_ICON, l.icon.left, l.icon.top, kIconSize,
                           kIconSize, box, static_cast<HMENU>(kIconId), instance, nullptr);
    SendMessage(ic, STM_SETICON, icon, 0);
  }
  HWND label = CreateWindow("STATIC", bodyText.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, l.text.left,
                            l.text.top, l.text.right - l.text.left, l.text.bottom - l.text.top, box,
                            static_cast<HMENU>(kTextId), instance, nullptr);
  SendMessage(label, WM_SETFONT, font, FALSE);
  // The default-button bits select an index into specs. An index past the buttons, such as the
  // third on an OK/Cancel box, falls back to the first.
  size_t defIndex = ((flags & MB_DEFMASK) >> 8);
  if (defIndex >= specs.size()) defIndex = 0;
  HWND defButton = 0;
  for (size_t i = 0; i < specs.size(); ++i) {
    const RECT& r = l.buttons[i];
    // Every button is a Tab stop; only the first starts a group.
    DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
               (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND b = CreateWindow("BUTTON", specs[i].text, bs, r.left, r.top, r.right - r.left, r.bottom - r.top, box,
                          static_cast<HMENU>(specs[i].id), instance, nullptr);
    SendMessage(b, WM_SETFONT, font, FALSE);
    if (i == defIndex) defButton = b;
  }
  Window* boxWindow = FromHandle(box);
  boxWindow->dialog->defId = specs[defIndex].id;
  if (defButton) SetFocus(defButton);

  // Modality: a system-modal box shuts every other window out; a task-modal
  // one disables the task's top-level windows; otherwise only the owner.
  Window* previousModal = SystemModal();
  // Only windows enabled now are collected, so the restore after the box re-enables just those it
  // disabled. Windows that were already disabled stay that way.
  std::vector<HWND> disabled;
  if ((flags & MB_MODEMASK) == MB_SYSTEMMODAL) SetSystemModal(boxWindow);
  if ((flags & MB_MODEMASK) == MB_TASKMODAL) {
    for (Window* t : WindowTable::Get().TopLevel()) {
      if (t != boxWindow && t->task == boxWindow->task && !(t->style & WS_DISABLED)) disabled.push_back(t->handle);
    }
    for (HWND d : disabled) EnableWindow(d, FALSE);
  }
  int answer = RunModal(box, ownerTop);
  for (HWND d : disabled) EnableWindow(d, TRUE);
  // Restores whatever system-modal window was up before, so system-modal boxes can nest.
  if ((flags & MB_MODEMASK) == MB_SYSTEMMODAL) SetSystemModal(previousModal);
  TraceAnswer(captionText, bodyText, flags, answer);
  return answer;
}
