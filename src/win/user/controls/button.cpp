// BUTTON: push buttons (plain and default), check boxes, radio buttons and
// group boxes.
#include <algorithm>

#include "control_util.h"
#include "controls.h"
#include "state_map.h"

namespace win::user::controls {
namespace {

// The low four style bits pick the button type; BS_LEFTTEXT and the WS_ bits lie outside this
// mask.
constexpr DWORD kTypeMask = 0x0F;
constexpr int kMarkSize = 12;  // the radio circle and the check box square, in pixels
constexpr int kMarkGap = 4;    // between the mark and its text
// BM_GETSTATE reports these bits above the check value, which only uses 0 to 2, so they never
// collide.
constexpr WPARAM kStatePushed = 0x0004;
constexpr WPARAM kStateFocus = 0x0008;
// Bit 30 of a key message's lParam is set on auto-repeat, so holding Space presses the button only
// once.
constexpr LPARAM kRepeatBit = 0x40000000;

// Per-window state, created on WM_CREATE and erased on WM_NCDESTROY.
struct ButtonState {
  HFONT font = 0;
  int check = BST_UNCHECKED;
  bool pushed = false;   // drawn pressed
  bool focused = false;
  bool mouseDown = false;  // pressed with the mouse, capture held
  // mouseDown and spaceDown keep the two kinds of press apart, so Space is ignored during a mouse
  // press and a lost focus cancels only the keyboard one.
  bool spaceDown = false;  // pressed with the space bar
};

// One map shared by every button, keyed by window handle.
StateMap<ButtonState>& States() {
  static StateMap<ButtonState> states;
  return states;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
DWORD Type(HWND hwnd) { return Style(hwnd) & kTypeMask; }

bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsAutoRadioButton(HWND hwnd) {
  char name[16];
  // Comparing the class name keeps non-button siblings whose style bits happen to match from being
  // unchecked.
  return GetClassName(hwnd, name, sizeof name) > 0 && lstrcmpi(name, "BUTTON") == 0 && Type(hwnd) == BS_AUTORADIOBUTTON;
}

// Unchecks the other automatic radio buttons of hwnd's group: the siblings
// from the nearest WS_GROUP at or before it up to the next WS_GROUP.
void UncheckGroup(HWND hwnd) {
  // Walks back to the nearest WS_GROUP sibling; if none has it, the walk stops at the first
  // sibling.
  HWND first = hwnd;
  while (!(Style(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  // With siblings A (WS_GROUP), B, C, D (WS_GROUP), clicking C walks back to A, unchecks A and B,
  // and stops at D.
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (Style(w) & WS_GROUP)) break;
    // SendMessage lets each sibling's own procedure update its state and repaint.
    if (w != hwnd && IsAutoRadioButton(w)) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void SetCheck(HWND hwnd, ButtonState& st, int check) {
  DWORD type = Type(hwnd);
  // Push buttons and group boxes keep no check, so BM_SETCHECK leaves them alone.
  if (!IsRadio(type) && !IsCheck(type)) return;
  if (IsRadio(type)) {
    check = check ? BST_CHECKED : BST_UNCHECKED;
    // The checked radio button is its group's tab stop, so that Tab lands on
    // the choice that is made.
    DWORD style = Style(hwnd);
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(check ? style | WS_TABSTOP : style & ~WS_TABSTOP));
  } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
    check = check ? BST_CHECKED : BST_UNCHECKED;
  } else {
    // Three-state values are 0 unchecked, 1 checked, 2 indeterminate; a request of 5 becomes 2.
    check = std::clamp(check, 0, 2);
  }
  // Repaints only on a real change, so repeated BM_SETCHECK with the same value costs nothing.
  if (st.check != check) {
    st.check = check;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

// What a completed press does: automatic styles change their own check,
// and the parent hears BN_CLICKED.
void Click(HWND hwnd, ButtonState& st) {
  switch (Type(hwnd)) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, st, st.check ? 0 : 1); break;
    // Automatic three-state boxes cycle 0, 1, 2, 0.
    case BS_AUTO3STATE: SetCheck(hwnd, st, (st.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, st, 1);
      UncheckGroup(hwnd);
      break;
    // A group box neither changes nor notifies.
    case BS_GROUPBOX: return;
    default: break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, ButtonState& st, bool pushed) {
  // Skipping unchanged values avoids a repaint on every mouse move during a press.
  if (st.pushed == pushed) return;
  st.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- painting ----------------------------------------------------------

void HLine(HDC dc, int x0, int x1, int y, int colorIndex) { FillSys(dc, RECT{x0, y, x1, y + 1}, colorIndex); }
void VLine(HDC dc, int x, int y0, int y1, int colorIndex) { FillSys(dc, RECT{x, y0, x + 1, y1}, colorIndex); }

// The text's own rectangle when drawn with format inside area.
RECT TextRect(HDC dc, const std::string& text, const RECT& area, UINT format) {
  RECT calc = area;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
  int w = calc.right - calc.left, h = calc.bottom - calc.top;
  RECT r;
  // Centring example: a 100-pixel area and 40-pixel text give left = area.left + 30.
  r.left = (format & DT_CENTER) ? area.left + (area.right - area.left - w) / 2 : area.left;
  r.top = (format & DT_VCENTER) ? area.top + (area.bottom - area.top - h) / 2 : area.top;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

void DrawLabel(HDC dc, HWND hwnd, const std::string& text, RECT area, UINT format, bool focused) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  // The focus rectangle hugs the text, grown by one pixel and clipped to the client, so it stays
  // inside the button.
  if (focused && !text.empty()) {
    RECT focus = TextRect(dc, text, area, format);
    InflateRect(&focus, 1, 1);
    RECT client;
    GetClientRect(hwnd, &client);
    IntersectRect(&focus, &focus, &client);
    DrawFocusRect(dc, &focus);
  }
}

// Windows 3.0 push button: a black frame with its corner pixels left out
// (the rounded look), doubled for the default button; inside it a face
// with a white edge at top and left and a two-pixel shadow at bottom and
// right, or, pressed, a one-pixel shadow at top and left and the text moved
// down and right by one pixel.
void PaintPush(HDC dc, HWND hwnd, const ButtonState& st, bool isDefault) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int w = r.right, h = r.bottom;
  FillSys(dc, r, COLOR_WINDOW);
  // Below 3 by 3 there is no room for a frame; only the window colour is painted.
  if (w < 3 || h < 3) return;
  // Each frame line stops one pixel short of the corners, so the four corner pixels keep the
  // window colour.
  HLine(dc, 1, w - 1, 0, COLOR_WINDOWFRAME);
  HLine(dc, 1, w - 1, h - 1, COLOR_WINDOWFRAME);
  VLine(dc, 0, 1, h - 1, COLOR_WINDOWFRAME);
  VLine(dc, w - 1, 1, h - 1, COLOR_WINDOWFRAME);
  int b = 1;
  // The default button gets a second frame ring one pixel in, pushing the face in to 2.
  if (isDefault) {
    SysBrush frame(COLOR_WINDOWFRAME);
    RECT inner{1, 1, w - 1, h - 1};
    FrameRect(dc, &inner, frame);
    b = 2;
  }
  RECT face{b, b, w - b, h - b};
  // A very small default button, such as 4 pixels wide, has an empty face and draws nothing more.
  if (IsRectEmpty(&face)) return;
  FillSys(dc, face, COLOR_BTNFACE);
  if (st.pushed) {
    HLine(dc, face.left, face.right, face.top, COLOR_BTNSHADOW);
    VLine(dc, face.left, face.top, face.bottom, COLOR_BTNSHADOW);
  } else {
    // The highlight stops one pixel before the far ends so the shadow owns those corners; the
    // shadow is two lines deep, each starting one pixel further in.
    HLine(dc, face.left, face.right - 1, face.top, COLOR_BTNHIGHLIGHT);
    VLine(dc, face.left, face.top, face.bottom - 1, COLOR_BTNHIGHLIGHT);
    HLine(dc, face.left + 1, face.right, face.bottom - 1, COLOR_BTNSHADOW);
    HLine(dc, face.left + 2, face.right, face.bottom - 2, COLOR_BTNSHADOW);
    VLine(dc, face.right - 1, face.top + 1, face.bottom, COLOR_BTNSHADOW);
    VLine(dc, face.right - 2, face.top + 2, face.bottom, COLOR_BTNSHADOW);
  }
  RECT label = face;
  // A two-pixel margin inside the face; pressed, the label shifts by (1, 1).
  InflateRect(&label, -2, -2);
  if (st.pushed) OffsetRect(&label, 1, 1);
  DrawLabel(dc, hwnd, WindowText(hwnd), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, st.focused);
}

void PaintMark(HDC dc, const RECT& box, DWORD type, const ButtonState& st) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // A pressed mark gets a light grey interior instead of white.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(st.pushed ? LTGRAY_BRUSH : WHITE_BRUSH));
  if (IsRadio(type)) {
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (st.check) {
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      // The dot sits 3 pixels inside the circle on each side.
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
    }
  } else {
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    // Checked draws a diagonal cross; state 2 fills the box, inset by 2, with the grey text
    // colour.
    if (st.check == BST_CHECKED) {
      MoveTo(dc, box.left + 1, box.top + 1);
      LineTo(dc, box.right - 1, box.bottom - 1);
      MoveTo(dc, box.right - 2, box.top + 1);
      LineTo(dc, box.left, box.bottom - 1);
    } else if (st.check == 2) {
      RECT inner = box;
      InflateRect(&inner, -2, -2);
      FillSys(dc, inner, COLOR_GRAYTEXT);
    }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void PaintMarked(HDC dc, HWND hwnd, const ButtonState& st, DWORD type) {
  RECT r;
  GetClientRect(hwnd, &r);
  FillSys(dc, r, COLOR_WINDOW);
  const bool leftText = (Style(hwnd) & BS_LEFTTEXT) != 0;
  // The mark is centred vertically: a client 20 pixels high puts its top at 4.
  const int top = (r.bottom - kMarkSize) / 2;
  // BS_LEFTTEXT moves the mark to the right edge and the text to its left.
  RECT box{leftText ? r.right - kMarkSize : 0, top, 0, top + kMarkSize};
  box.right = box.left + kMarkSize;
  PaintMark(dc, box, type, st);
  RECT label = r;
  // The label takes the remaining side, kMarkGap pixels away from the mark.
  if (leftText) label.right = box.left - kMarkGap;
  else label.left = box.right + kMarkGap;
  DrawLabel(dc, hwnd, WindowText(hwnd), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, st.focused);
}

// A black frame whose top runs through the middle of the text, which sits
// on the window colour near the left end.
void PaintGroup(HDC dc, HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  FillSys(dc, r, COLOR_WINDOW);
  std::string text = WindowText(hwnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  RECT frame = r;
  // The frame top sits at half the text height, so the caption line runs through the frame line.
  frame.top = tm.tmHeight / 2;
  SysBrush black(COLOR_WINDOWFRAME);
  FrameRect(dc, &frame, black);
  if (!text.empty()) {
    // The caption starts 8 pixels in; the rectangle behind it, widened by 2 pixels each side, is
    // refilled with the window colour to break the frame line there.
    RECT label{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
    RECT box = TextRect(dc, text, label, DT_LEFT | DT_SINGLELINE);
    InflateRect(&box, 2, 0);
    FillSys(dc, box, COLOR_WINDOW);
    DrawLabel(dc, hwnd, text, label, DT_LEFT | DT_SINGLELINE, false);
  }
}

void Paint(HWND hwnd, ButtonState& st) {
  // PaintDC selects the button's font and restores it when the scope ends; with no DC nothing is
  // drawn.
  PaintDC dc(hwnd, st.font);
  if (!dc) return;
  DWORD type = Type(hwnd);
  if (IsPush(type)) PaintPush(dc, hwnd, st, type == BS_DEFPUSHBUTTON);
  else if (type == BS_GROUPBOX) PaintGroup(dc, hwnd);
  else PaintMarked(dc, hwnd, st, type);
}

// Tells the dialog manager how to treat the button: default and non-default push buttons for Enter
// handling, radio buttons for arrow navigation, group boxes as statics.
LRESULT DialogCode(HWND hwnd) {
  switch (Type(hwnd)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

void OnSetFocus(HWND hwnd, ButtonState& st) {
  st.focused = true;
  // A radio button reached with the arrow keys counts as clicked; the
  // dialog manager reports that, not the button.
  InvalidateRect(hwnd, nullptr, FALSE);
}

void OnKillFocus(HWND hwnd, ButtonState& st) {
  st.focused = false;
  // Losing focus mid Space press abandons it without a click; the InvalidateRect below redraws it
  // released.
  if (st.spaceDown) {
    st.spaceDown = false;
    st.pushed = false;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void OnButtonDown(HWND hwnd, ButtonState& st) {
  st.mouseDown = true;
  // Focus first, then capture, so moves and the release outside the button still arrive here.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  SetCapture(hwnd);
  SetPushed(hwnd, st, true);
}

void OnMouseMove(HWND hwnd, ButtonState& st, LPARAM lParam) {
  if (!st.mouseDown) return;
  RECT r;
  GetClientRect(hwnd, &r);
  // While pressed with the mouse, the pressed look follows whether the pointer is inside the
  // client.
  SetPushed(hwnd, st, PtInRect(&r, MousePoint(lParam)));
}

void OnButtonUp(HWND hwnd, ButtonState& st, LPARAM lParam) {
  if (!st.mouseDown) return;
  st.mouseDown = false;
  ReleaseCapture();
  RECT r;
  GetClientRect(hwnd, &r);
  // A click happens only when the button is released inside; released outside, it just springs
  // back.
  bool inside = PtInRect(&r, MousePoint(lParam));
  SetPushed(hwnd, st, false);
  if (inside) Click(hwnd, st);
}

}  // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only WM_CREATE creates the state; every other message looks it up by handle.
  std::shared_ptr<ButtonState> st = message == WM_CREATE ? States().Create(hwnd) : States().Get(hwnd);
  switch (message) {
    case WM_CREATE: return 0;
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *st); return 0;
    // Returning 1 skips erasing, since each paint fills the whole client itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint shows the new caption.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT:
      st->font = static_cast<HFONT>(wParam);
      // A nonzero lParam asks for an immediate redraw.
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return st->font;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_SETFOCUS: OnSetFocus(hwnd, *st); return 0;
    case WM_KILLFOCUS: OnKillFocus(hwnd, *st); return 0;
    case WM_LBUTTONDOWN:
    // A double click is treated as another press, so quick clicks each count.
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, *st); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *st, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, *st, lParam); return 0;
    case WM_KEYDOWN:
      // Space starts a press only on its first, non-repeated down and never during a mouse press.
      if (wParam == VK_SPACE && !(lParam & kRepeatBit) && !st->mouseDown) {
        st->spaceDown = true;
        SetPushed(hwnd, *st, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && st->spaceDown) {
        st->spaceDown = false;
        SetPushed(hwnd, *st, false);
        // A click follows only if this button saw the matching Space down.
        Click(hwnd, *st);
      }
      return 0;
    case BM_GETCHECK: return st->check;
    // SetCheck normalises wParam for the button's type.
    case BM_SETCHECK: SetCheck(hwnd, *st, wParam); return 0;
    // Checked, pushed and focused gives 1 | 4 | 8 = 13.
    case BM_GETSTATE: return st->check | (st->pushed ? kStatePushed : 0) | (st->focused ? kStateFocus : 0);
    case BM_SETSTATE: SetPushed(hwnd, *st, wParam != 0); return 0;
    case BM_SETSTYLE: {
      DWORD style = Style(hwnd);
      // Only the type bits are replaced: a BS_PUSHBUTTON with WS_TABSTOP given BS_DEFPUSHBUTTON
      // keeps its tab stop.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~kTypeMask) | (wParam & kTypeMask)));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::user::controls
