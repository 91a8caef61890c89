// LISTBOX: single or multiple selection, unsorted or sorted, with a
// vertical scroll bar that shows when the items do not fit.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "control_util.h"
#include "controls.h"
#include "list_model.h"
#include "scroll_bar_window.h"
#include "state_map.h"

namespace win::user::controls {
namespace {

constexpr int kTextIndent = 2;  // between an item's left side and its text

// The per-window state: created on WM_CREATE and erased on WM_NCDESTROY through States().
struct ListState {
  ListModel model;
  DWORD style = 0;
  HFONT font = 0;
  // 0 means not measured yet; WM_SETFONT resets it to 0.
  int itemHeight = 0;
  bool focused = false;
  bool selecting = false;  // the mouse is held on the items
  // Cleared by LBS_NOREDRAW or WM_SETREDRAW 0. While it is cleared, Redraw still relays out but
  // does not invalidate.
  bool redraw = true;
  ScrollBar bar;
  ScrollTracker tracker;

  bool notify() const { return (style & LBS_NOTIFY) != 0; }
};

// A function-local static, so the map exists before the first window is created.
StateMap<ListState>& States() {
  static StateMap<ListState> states;
  return states;
}

int ItemHeight(HWND hwnd, ListState& st) {
  // Measured on first use and at least 1, so divisions by the item height are safe.
  if (st.itemHeight <= 0) st.itemHeight = std::max(1, MeasureFont(hwnd, st.font).height);
  return st.itemHeight;
}

// Whole items that fit (at least one).
int Visible(HWND hwnd, ListState& st) {
  RECT r;
  GetClientRect(hwnd, &r);
  return std::max(1, (r.bottom - r.top) / ItemHeight(hwnd, st));
}

// The scroll bar is there only while the items do not all fit.
void Relayout(HWND hwnd, ListState& st) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int visible = Visible(hwnd, st);
  // The bar shows only with WS_VSCROLL and when there are more items than whole rows.
  const bool show = (st.style & WS_VSCROLL) && st.model.count() > visible;
  st.bar.Place(show ? RECT{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom} : RECT{}, true);
  // Re-clamps the top after a change in count or size.
  st.model.SetTop(st.model.top(), visible);
  // Example: 20 items with 5 visible give a range of 15, the same maximum SetTop allows.
  st.bar.SetRange(st.model.count() - visible);
  st.bar.SetPos(st.model.top());
}

void Redraw(HWND hwnd, ListState& st) {
  Relayout(hwnd, st);
  if (st.redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

void Notify(HWND hwnd, const ListState& st, WORD code) {
  // The parent hears nothing unless the list has LBS_NOTIFY.
  if (st.notify()) NotifyParent(hwnd, code);
}

RECT ItemsArea(HWND hwnd, const ListState& st) {
  RECT r;
  GetClientRect(hwnd, &r);
  if (st.bar.visible()) r.right = st.bar.rect().left;
  return r;
}

void Paint(HWND hwnd, ListState& st) {
  PaintDC dc(hwnd, st.font);
  if (!dc) return;
  RECT client, area = ItemsArea(hwnd, st);
  GetClientRect(hwnd, &client);
  // Fills only the items area; PaintScrollBar draws the bar.
  FillSys(dc, area, COLOR_WINDOW);
  const int ih = ItemHeight(hwnd, st);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  SetBkMode(dc, OPAQUE);
  for (int i = st.model.top(); i < st.model.count(); ++i) {
    RECT item{area.left, area.top + (i - st.model.top()) * ih, area.right, 0};
    // The bottom is set only after this test; a row cut by the bottom edge is still drawn,
    // clipped.
    if (item.top >= area.bottom) break;
    item.bottom = item.top + ih;
    const bool selected = st.model.selected(i);
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : (enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
    RECT clip;
    // The clip rectangle keeps the text and the opaque fill out of the bar.
    IntersectRect(&clip, &item, &area);
    const std::string& text = st.model.text(i);
    ExtTextOut(dc, item.left + kTextIndent, item.top, ETO_CLIPPED | ETO_OPAQUE, &clip, text.c_str(),
               static_cast<UINT>(text.size()), nullptr);
    // The caret's focus rectangle is drawn in both selection modes.
    if (st.focused && i == st.model.caret()) DrawFocusRect(dc, &clip);
  }
  if (st.focused && st.model.count() == 0) {
    // An empty list still shows where the focus is.
    RECT first{area.left, area.top, area.right, std::min(area.bottom, area.top + ih)};
    DrawFocusRect(dc, &first);
  }
  PaintScrollBar(dc, st.bar, st.tracker.PressedOn(st.bar), enabled);
}

// Moves the caret (and, in a single-selection list, the selection) to an
// item chosen by the user; the parent hears LBN_SELCHANGE when the
// selection changed.
void UserMove(HWND hwnd, ListState& st, int index) {
  // An empty list has no item to move to.
  if (st.model.count() == 0) return;
  index = std::clamp(index, 0, st.model.count() - 1);
  bool changed = false;
  if (st.model.multiple()) {
    // A multiple-selection list only moves the caret: no flag changes and no notification.
    st.model.SetCaret(index);
  } else {
    // Compared before SetCurrent, so the parent is notified only for a real change.
    changed = st.model.current() != index;
    st.model.SetCurrent(index);
  }
  st.model.ShowItem(index, Visible(hwnd, st));
  Redraw(hwnd, st);
  if (changed) Notify(hwnd, st, LBN_SELCHANGE);
}

void UserToggle(HWND hwnd, ListState& st, int index) {
  if (!st.model.valid(index)) return;
  st.model.Toggle(index);
  st.model.SetCaret(index);
  st.model.ShowItem(index, Visible(hwnd, st));
  Redraw(hwnd, st);
  // Every toggle changes a flag, so it always notifies.
  Notify(hwnd, st, LBN_SELCHANGE);
}

void OnKeyDown(HWND hwnd, ListState& st, WPARAM key) {
  const int caret = st.model.caret();
  // Example: 8 visible rows give a page of 7.
  const int page = std::max(1, Visible(hwnd, st) - 1);
  switch (key) {
    case VK_UP: UserMove(hwnd, st, caret - 1); break;
    case VK_DOWN: UserMove(hwnd, st, caret + 1); break;
    case VK_PRIOR: UserMove(hwnd, st, caret - page); break;
    case VK_NEXT: UserMove(hwnd, st, caret + page); break;
    case VK_HOME: UserMove(hwnd, st, 0); break;
    case VK_END: UserMove(hwnd, st, st.model.count() - 1); break;
    case VK_SPACE:
      if (st.model.multiple()) UserToggle(hwnd, st, caret);
      break;
    default: break;
  }
}

// A typed character moves to the next item that starts with it.
void OnChar(HWND hwnd, ListState& st, unsigned char c) {
  // In a multiple-selection list a space toggles through VK_SPACE instead of searching.
  if (c < 0x20 || (c == ' ' && st.model.multiple())) return;
  const int n = st.model.count();
  // Searches from the item after the caret and wraps round. Example: 5 items with the caret at 3
  // check 4, 0, 1, 2, then 3 last. An empty list skips the loop.
  for (int k = 1; k <= n; ++k) {
    int i = (st.model.caret() + k) % n;
    const std::string& text = st.model.text(i);
    if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == std::tolower(c)) {
      UserMove(hwnd, st, i);
      return;
    }
  }
}

int ItemAt(HWND hwnd, ListState& st, POINT p) {
  // A point above the client area gives top - 1. A point below the items gives an index past the
  // end; callers check or clamp it.
  return st.model.top() + (p.y >= 0 ? p.y / ItemHeight(hwnd, st) : -1);
}

void OnScroll(HWND hwnd, bool vertical, int code, int pos) {
  if (!vertical) return;
  // Looks the state up by window, because this function also serves as the tracker's callback.
  auto st = States().Get(hwnd);
  const int visible = Visible(hwnd, *st);
  int top = st->model.top();
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= std::max(1, visible - 1); break;
    case SB_PAGEDOWN: top += std::max(1, visible - 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = pos; break;
    case SB_TOP: top = 0; break;
    // Count is past any valid top; SetTop clamps it to count - visible.
    case SB_BOTTOM: top = st->model.count(); break;
    default: return;
  }
  st->model.SetTop(top, visible);
  Redraw(hwnd, *st);
}

void OnButtonDown(HWND hwnd, ListState& st, POINT p, bool doubleClick) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Changing the focus sends messages to the window, so it is checked to still exist before its
  // state is used.
  if (!IsWindow(hwnd)) return;
  // A press on the scroll bar goes to the tracker and does not touch the items.
  if (st.tracker.Press(hwnd, st.bar, p, OnScroll)) return;
  const int index = ItemAt(hwnd, st, p);
  if (!st.model.valid(index)) return;
  if (st.model.multiple()) {
    UserToggle(hwnd, st, index);
  } else {
    // Capture lets the drag in OnMouseMove continue outside the window.
    st.selecting = true;
    SetCapture(hwnd);
    UserMove(hwnd, st, index);
  }
  // Checked again, because UserMove may notify the parent first.
  if (doubleClick && IsWindow(hwnd)) Notify(hwnd, st, LBN_DBLCLK);
}

void OnMouseMove(HWND hwnd, ListState& st, POINT p) {
  if (st.tracker.active()) return st.tracker.Move(hwnd, p);
  // Dragging in a single-selection list moves the selection, scrolling when
  // the pointer leaves the items.
  if (st.selecting && st.model.count() > 0) {
    // A pointer beyond the visible rows yields an index past them, and UserMove's ShowItem scrolls
    // to bring that item into view.
    int index = std::clamp(ItemAt(hwnd, st, p), 0, st.model.count() - 1);
    if (index != st.model.current()) UserMove(hwnd, st, index);
  }
}

void OnButtonUp(HWND hwnd, ListState& st, POINT p) {
  if (st.tracker.active()) return st.tracker.Release(hwnd, p);
  if (st.selecting) {
    st.selecting = false;
    ReleaseCapture();
  }
}

// Sign-extends the low 16 bits, so 0xFFFF is -1.
int IndexArg(WPARAM wParam) { return static_cast<SHORT>(wParam); }

LRESULT OnListMessage(HWND hwnd, ListState& st, UINT message, WPARAM wParam, LPARAM lParam) {
  ListModel& m = st.model;
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // Checked here so that an index past the end returns LB_ERR and a full list returns
      // LB_ERRSPACE. Insert treats a negative index as the end.
      if (message == LB_INSERTSTRING && IndexArg(wParam) > m.count()) return LB_ERR;
      if (m.count() >= ListModel::kMaxItems) return LB_ERRSPACE;
      // A null string is added as an empty item.
      int at = message == LB_ADDSTRING ? m.Add(text ? text : "") : m.Insert(IndexArg(wParam), text ? text : "");
      Redraw(hwnd, st);
      return at;
    }
    case LB_DELETESTRING: {
      int left = m.Delete(IndexArg(wParam));
      if (left < 0) return LB_ERR;
      Redraw(hwnd, st);
      return left;
    }
    case LB_RESETCONTENT:
      m.Clear();
      Redraw(hwnd, st);
      return 0;
    case LB_SETSEL:
      // The index comes from the low word of lParam; -1 sets every item.
      if (!m.multiple() || !m.SetSelected(static_cast<SHORT>(LOWORD(lParam)), wParam != 0)) return LB_ERR;
      Redraw(hwnd, st);
      return 0;
    case LB_GETSEL: return m.valid(IndexArg(wParam)) ? (m.selected(IndexArg(wParam)) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: return m.multiple() ? m.SelectedCount() : LB_ERR;
    case LB_GETSELITEMS: {
      int* out = reinterpret_cast<int*>(lParam);
      if (!m.multiple() || !out) return LB_ERR;
      std::vector<int> items = m.SelectedItems();
      // Copies at most wParam indexes into the caller's buffer.
      size_t n = std::min<size_t>(items.size(), wParam);
      std::copy_n(items.begin(), n, out);
      return static_cast<LRESULT>(n);
    }
    case LB_SETCURSEL: {
      int index = IndexArg(wParam);
      if (m.multiple() || (index != -1 && !m.valid(index))) return LB_ERR;
      m.SetCurrent(index);
      if (index >= 0) m.ShowItem(index, Visible(hwnd, st));
      Redraw(hwnd, st);
      // -1 clears the selection and still returns LB_ERR.
      return index == -1 ? LB_ERR : index;
    }
    case LB_GETCURSEL:
      // A multiple-selection list reports its caret instead.
      if (m.multiple()) return m.count() > 0 ? m.caret() : LB_ERR;
      return m.current() == ListModel::kNone ? LB_ERR : m.current();
    case LB_GETTEXT: {
      int index = IndexArg(wParam);
      char* out = reinterpret_cast<char*>(lParam);
      if (!m.valid(index) || !out) return LB_ERR;
      // As in Windows the buffer must have room for the text and its zero.
      std::memcpy(out, m.text(index).c_str(), m.text(index).size() + 1);
      return static_cast<LRESULT>(m.text(index).size());
    }
    case LB_GETTEXTLEN: return m.valid(IndexArg(wParam)) ? static_cast<LRESULT>(m.text(IndexArg(wParam)).size()) : LB_ERR;
    case LB_GETCOUNT: return m.count();
    case LB_GETTOPINDEX: return m.top();
    case LB_SETTOPINDEX:
      if (!m.valid(IndexArg(wParam))) return LB_ERR;
      m.SetTop(IndexArg(wParam), Visible(hwnd, st));
      Redraw(hwnd, st);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // State is created only on WM_CREATE; every later message looks it up.
  std::shared_ptr<ListState> st = message == WM_CREATE ? States().Create(hwnd) : States().Get(hwnd);
  switch (message) {
    case WM_CREATE:
      st->style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // The model is rebuilt from the style bits, dropping any earlier contents.
      st->model = ListModel((st->style & LBS_MULTIPLESEL) != 0, (st->style & LBS_SORT) != 0);
      st->redraw = !(st->style & LBS_NOREDRAW);
      Relayout(hwnd, *st);
      return 0;
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *st); return 0;
    // Reports the background as erased; Paint fills the items area itself.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Redraw(hwnd, *st); return 0;
    case WM_SETFONT:
      st->font = static_cast<HFONT>(wParam);
      st->itemHeight = 0;
      Relayout(hwnd, *st);
      // lParam asks for an immediate repaint.
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return st->font;
    case WM_SETREDRAW:
      st->redraw = wParam != 0;
      if (st->redraw) Redraw(hwnd, *st);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      st->focused = message == WM_SETFOCUS;
      // Losing focus cancels a scroll-bar press and a selection drag, and releases the capture if
      // the list still holds it.
      if (!st->focused) {
        st->tracker.Cancel(hwnd);
        if (st->selecting && GetCapture() == hwnd) ReleaseCapture();
        st->selecting = false;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, *st, wParam); return 0;
    case WM_CHAR: OnChar(hwnd, *st, static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(hwnd, *st, MousePoint(lParam), false); return 0;
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, *st, MousePoint(lParam), true); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *st, MousePoint(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, *st, MousePoint(lParam)); return 0;
    case WM_TIMER:
      // Other timers are ignored.
      if (wParam == ScrollTracker::kTimerId) st->tracker.Timer(hwnd);
      return 0;
    case WM_VSCROLL: OnScroll(hwnd, true, wParam, static_cast<SHORT>(LOWORD(lParam))); return 0;
    default: return OnListMessage(hwnd, *st, message, wParam, lParam);
  }
}

}  // namespace win::user::controls
