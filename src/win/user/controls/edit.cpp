// EDIT: single-line and multi-line edit controls. The text model is
// EditText (edit_text.h), the view edit_view.cpp; here the messages.
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "edit_view.h"
#include "state_map.h"

namespace win::user::controls {
namespace {

// One map shared by every edit, keyed by window handle.
StateMap<EditState>& States() {
  static StateMap<EditState> states;
  return states;
}

// After a change of the text: lines, scrolling and the repaint; then the
// parent hears EN_CHANGE (last, as it may do anything, even destroy us).
void Changed(HWND hwnd, EditState& st) {
  // Relayout must come first, since scrolling to the caret uses the new lines.
  Relayout(hwnd, st);
  ScrollToCaret(hwnd, st);
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, EN_CHANGE);
}

// A caret or selection move needs no relayout and sends no notification.
void Moved(HWND hwnd, EditState& st) {
  ScrollToCaret(hwnd, st);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Refused input beeps and tells the parent with EN_MAXTEXT.
void Refused(HWND hwnd) {
  MessageBeep(0);
  NotifyParent(hwnd, EN_MAXTEXT);
}

// A single-line edit without ES_AUTOHSCROLL takes no more than its width
// shows.
bool FitsWidth(HWND hwnd, const EditState& st, std::string_view insert) {
  if (st.multiline() || (st.style & ES_AUTOHSCROLL)) return true;
  RECT area = TextArea(hwnd, st);
  // Measures the whole line as it would read with insert in place, against the text area's width.
  return st.metrics.widths.Measure(st.text.Preview(insert)) <= area.right - area.left;
}

void TypeText(HWND hwnd, EditState& st, std::string_view insert) {
  // Refused when it would not fit or when EditText::Type declines it.
  if (!FitsWidth(hwnd, st, insert) || !st.text.Type(insert)) {
    Refused(hwnd);
    return;
  }
  // Any edit forgets the remembered column for Up and Down.
  st.goalX = -1;
  Changed(hwnd, st);
}

void OnChar(HWND hwnd, EditState& st, unsigned char c) {
  if (c == VK_BACK) {
    if (st.text.DeleteBack()) {
      st.goalX = -1;
      Changed(hwnd, st);
    }
    return;
  }
  if (c == '\r' || c == '\n') {
    // Enter (or Ctrl+Enter, which comes as LF) ends a line of a multi-line edit.
    if (st.multiline()) TypeText(hwnd, st, "\r\n");
    return;
  }
  if (c == '\t') {
    if (st.multiline()) TypeText(hwnd, st, "\t");
    return;
  }
  // Other control characters and DEL are dropped.
  if (c < 0x20 || c == 0x7F) return;
  char ch = static_cast<char>(c);
  // ES_UPPERCASE wins when both case styles are set.
  if (st.style & ES_UPPERCASE) ch = AnsiUpperChar(ch);
  else if (st.style & ES_LOWERCASE) ch = AnsiLowerChar(ch);
  TypeText(hwnd, st, std::string_view(&ch, 1));
}

// The position on another line at the remembered x.
int Vertical(EditState& st, int lines) {
  const int caret = st.text.caret();
  if (st.goalX < 0) st.goalX = XInLine(st, caret);
  int target = std::clamp(LineOf(st.lines, caret) + lines, 0, static_cast<int>(st.lines.size()) - 1);
  const Line& line = st.lines[target];
  return PositionAtX(st.text.text(), line.start, line.end, st.metrics.widths, st.goalX);
}

void OnKeyDown(HWND hwnd, EditState& st, WPARAM key) {
  const bool shift = IsKeyDown(VK_SHIFT), ctrl = IsKeyDown(VK_CONTROL);
  EditText& t = st.text;
  // The caret's line, used by Home and End.
  const Line& line = st.lines[LineOf(st.lines, t.caret())];
  int to;
  bool keepGoal = false;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its start rather than moving one more
      // step.
      to = (!shift && t.hasSelection()) ? t.selStart() : (ctrl ? t.WordLeft(t.caret()) : t.Prev(t.caret()));
      break;
    case VK_RIGHT:
      to = (!shift && t.hasSelection()) ? t.selEnd() : (ctrl ? t.WordRight(t.caret()) : t.Next(t.caret()));
      break;
    case VK_UP:
    case VK_DOWN:
      // A single-line edit takes Up and Down as Left and Right.
      if (!st.multiline()) return OnKeyDown(hwnd, st, key == VK_UP ? VK_LEFT : VK_RIGHT);
      to = Vertical(st, key == VK_UP ? -1 : 1);
      keepGoal = true;
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!st.multiline()) return;
      // A page is the visible lines less one, at least one: 10 visible lines page by 9, and the
      // top line moves by the same amount, clamped to the scroll bar's range.
      int page = std::max(1, VisibleLines(hwnd, st) - 1) * (key == VK_PRIOR ? -1 : 1);
      to = Vertical(st, page);
      st.topLine = std::clamp(st.topLine + page, 0, std::max(0, st.vbar.max()));
      keepGoal = true;
      break;
    }
    // Ctrl+Home, or Home in a single-line edit, goes to the start of the text.
    case VK_HOME: to = (ctrl || !st.multiline()) ? 0 : line.start; break;
    case VK_END: to = (ctrl || !st.multiline()) ? t.size() : line.end; break;
    case VK_DELETE:
      if (t.DeleteForward()) {
        st.goalX = -1;
        Changed(hwnd, st);
      }
      return;
    default: return;
  }
  if (!keepGoal) st.goalX = -1;
  // With Shift the caret extends the selection; otherwise the selection collapses to it.
  t.MoveCaret(to, shift);
  Moved(hwnd, st);
}

// Scroll callback for the tracker; the state is looked up again by handle, since the callback
// receives none.
void OnScroll(HWND hwnd, bool vertical, int code, int pos) {
  auto st = States().Get(hwnd);
  ScrollView(hwnd, *st, vertical, code, pos);
}

void OnButtonDown(HWND hwnd, EditState& st, POINT p, bool shift) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // The focus change sends EN_SETFOCUS to the parent, which may destroy the window, so the window
  // is checked before going on.
  if (!IsWindow(hwnd)) return;
  // Presses on the scroll bars go to the tracker, the vertical first, and end here.
  if (st.tracker.Press(hwnd, st.vbar, p, OnScroll) || st.tracker.Press(hwnd, st.hbar, p, OnScroll)) return;
  st.text.MoveCaret(PositionAt(hwnd, st, p), shift);
  st.goalX = -1;
  st.selecting = true;
  // Capture keeps the drag selection following the mouse outside the window.
  SetCapture(hwnd);
  Moved(hwnd, st);
}

void OnMouseMove(HWND hwnd, EditState& st, POINT p) {
  if (st.tracker.active()) return st.tracker.Move(hwnd, p);
  if (!st.selecting) return;
  int pos = PositionAt(hwnd, st, p);
  // An unchanged position skips the repaint.
  if (pos == st.text.caret()) return;
  st.text.MoveCaret(pos, true);
  Moved(hwnd, st);
}

void OnButtonUp(HWND hwnd, EditState& st, POINT p) {
  if (st.tracker.active()) return st.tracker.Release(hwnd, p);
  if (!st.selecting) return;
  st.selecting = false;
  ReleaseCapture();
}

// EM_SETSEL: MAKELONG(start, end), each a signed 16-bit word. A start of -1
// takes the selection away; an end of -1 or past the text means its end.
void OnSetSel(HWND hwnd, EditState& st, LPARAM lParam) {
  // Cast to signed so 0xFFFF reads as -1.
  int start = static_cast<SHORT>(LOWORD(lParam));
  int end = static_cast<SHORT>(HIWORD(lParam));
  if (start == -1) {
    st.text.MoveCaret(st.text.caret(), false);
  } else {
    // MAKELONG(0, -1) selects the whole text.
    if (end < 0) end = st.text.size();
    st.text.Select(start, end);
  }
  st.goalX = -1;
  Moved(hwnd, st);
}

LRESULT CopyOut(const std::string& text, size_t from, size_t length, WPARAM room, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || room == 0) return 0;
  // room counts the terminator: room 5 with "hello world" copies "hell", writes a NUL and returns
  // 4.
  size_t n = std::min(length, static_cast<size_t>(room) - 1);
  std::memcpy(out, text.data() + from, n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

int LineArg(const EditState& st, WPARAM wParam) {
  // A wParam of -1 means the caret's line.
  return static_cast<SHORT>(wParam) == -1 ? LineOf(st.lines, st.text.caret()) : static_cast<int>(wParam);
}

LRESULT OnEditMessage(HWND hwnd, EditState& st, UINT message, WPARAM wParam, LPARAM lParam) {
  const int lineCount = static_cast<int>(st.lines.size());
  switch (message) {
    // Positions are packed as 16-bit words.
    case EM_GETSEL: return MAKELONG(static_cast<WORD>(st.text.selStart()), static_cast<WORD>(st.text.selEnd()));
    case EM_SETSEL: OnSetSel(hwnd, st, lParam); return TRUE;
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = TextArea(hwnd, st);
      return 0;
    case EM_SCROLL: ScrollView(hwnd, st, true, wParam, 0); return TRUE;
    case EM_LINESCROLL:
      // LOWORD scrolls by lines, HIWORD by characters converted to pixels: 3 characters at an
      // average width of 6 scroll 18 pixels.
      ScrollView(hwnd, st, true, SB_THUMBPOSITION, st.topLine + static_cast<SHORT>(LOWORD(lParam)));
      ScrollView(hwnd, st, false, SB_THUMBPOSITION,
                 st.scrollX + static_cast<SHORT>(HIWORD(lParam)) * std::max(1, st.metrics.averageWidth));
      return TRUE;
    case EM_GETMODIFY: return st.text.modified();
    case EM_SETMODIFY: st.text.SetModified(wParam != 0); return 0;
    case EM_GETLINECOUNT: return lineCount;
    case EM_LINEINDEX: {
      int line = LineArg(st, wParam);
      // A line past the last gives -1.
      return line < lineCount ? st.lines[line].start : -1;
    }
    case EM_LINELENGTH: {
      int pos = static_cast<SHORT>(wParam) == -1 ? st.text.caret() : static_cast<int>(wParam);
      // A position past the text is clamped to its end.
      const Line& line = st.lines[LineOf(st.lines, std::min(pos, st.text.size()))];
      return line.end - line.start;
    }
    case EM_GETLINE: {
      int line = static_cast<int>(wParam);
      char* out = reinterpret_cast<char*>(lParam);
      if (line >= lineCount || !out) return 0;
      WORD room;
      // Copies at most that many bytes and writes no terminator; the result is the count copied.
      std::memcpy(&room, out, sizeof room);  // the buffer's first word holds its size
      const Line& l = st.lines[line];
      size_t n = std::min<size_t>(room, static_cast<size_t>(l.end - l.start));
      std::memcpy(out, st.text.text().data() + l.start, n);
      return static_cast<LRESULT>(n);
    }
    case EM_REPLACESEL: {
      const char* insert = reinterpret_cast<const char*>(lParam);
      // A null pointer replaces the selection with nothing.
      if (st.text.ReplaceSelection(insert ? insert : "")) {
        st.goalX = -1;
        Changed(hwnd, st);
      }
      return 0;
    }
    case EM_LIMITTEXT: st.text.SetLimit(wParam); return 0;
    case EM_CANUNDO: return st.text.CanUndo();
    case EM_UNDO:
      // Nothing to undo returns FALSE and changes nothing.
      if (!st.text.Undo()) return FALSE;
      Changed(hwnd, st);
      return TRUE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<EditState> st = message == WM_CREATE ? States().Create(hwnd) : States().Get(hwnd);
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      st->style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // The style is read first because EditText is built with the multi-line flag it holds.
      st->text = EditText(st->multiline());
      // The text given at creation is not limited and sends no EN_CHANGE.
      if (cs && cs->lpszName) st->text.SetText(cs->lpszName);
      // Lays out the initial text so the line table exists before the first paint or key.
      Relayout(hwnd, *st);
      return 0;
    }
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: PaintEdit(hwnd, *st); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      Relayout(hwnd, *st);
      ScrollToCaret(hwnd, *st);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      st->font = static_cast<HFONT>(wParam);
      // Marks the metrics stale so the relayout measures the new font.
      st->measured = false;
      Relayout(hwnd, *st);
      ScrollToCaret(hwnd, *st);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return st->font;
    case WM_SETTEXT: {
      // Not limited by EM_LIMITTEXT; the parent hears EN_CHANGE as for typing.
      const char* text = reinterpret_cast<const char*>(lParam);
      st->text.SetText(text ? text : "");
      // New text scrolls back to the top-left.
      st->topLine = st->scrollX = 0;
      st->goalX = -1;
      Changed(hwnd, *st);
      return TRUE;
    }
    // Copies the whole text, cut short to the caller's room.
    case WM_GETTEXT: return CopyOut(st->text.text(), 0, st->text.text().size(), wParam, lParam);
    case WM_GETTEXTLENGTH: return st->text.size();
    // The dialog manager passes characters and arrow keys through to the edit.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      st->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st->focused = false;
      // Losing focus ends any scroll-bar tracking and drag selection, releasing the capture only
      // if this window still holds it.
      st->tracker.Cancel(hwnd);
      if (st->selecting) {
        st->selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_CHAR: OnChar(hwnd, *st, static_cast<unsigned char>(wParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, *st, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, *st, MousePoint(lParam), (wParam & MK_SHIFT) != 0); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *st, MousePoint(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, *st, MousePoint(lParam)); return 0;
    case WM_TIMER:
      // Only the tracker's timer is handled; other ids are ignored.
      if (wParam == ScrollTracker::kTimerId) st->tracker.Timer(hwnd);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The thumb position in LOWORD is read as signed.
      ScrollView(hwnd, *st, message == WM_VSCROLL, wParam, static_cast<SHORT>(LOWORD(lParam)));
      return 0;
    // Everything else goes to the EM_ handler, which falls back to DefWindowProc.
    default: return OnEditMessage(hwnd, *st, message, wParam, lParam);
  }
}

}  // namespace win::user::controls
