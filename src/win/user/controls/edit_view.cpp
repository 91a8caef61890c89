/*
 * Maps the edit state onto the control's client area. Relayout measures the font while st.measured
 * is false, places the scroll bars from the WS_VSCROLL and WS_HSCROLL styles, breaks the text into
 * lines and records the widest line. The other functions read the lines, topLine and scrollX that
 * it leaves behind. TextArea is the shared geometry: it removes the scroll bars, then the margins,
 * and centres a single-line edit vertically. ScrollToCaret and ScrollView change only topLine and
 * scrollX, resync the bars through UpdateScrollRanges, and PaintEdit draws from that state.
 */
#include "edit_view.h"

#include <algorithm>

namespace win::user::controls {
namespace {

constexpr int kMarginX = 2;  // between the text and the control's left and right sides
constexpr int kMarginY = 1;  // above the first line of a multi-line edit

// When this is false, Relayout passes a width of 0 to BreakLines instead of the text area's width.
bool WrapsWords(const EditState& st) { return st.multiline() && !(st.style & ES_AUTOHSCROLL); }

void UpdateScrollRanges(HWND hwnd, EditState& st) {
  RECT area = TextArea(hwnd, st);
  // The vertical range is in lines: e.g. 40 lines with 10 visible gives 30, the top line that puts
  // the last line at the bottom.
  st.vbar.SetRange(static_cast<int>(st.lines.size()) - VisibleLines(hwnd, st));
  st.vbar.SetPos(st.topLine);
  // The horizontal range is in pixels. The +1 matches ScrollToCaret, which sets scrollX to x -
  // width + 1 for a caret at the end of the widest line, so that value stays within the range.
  st.hbar.SetRange(st.maxLineWidth - (area.right - area.left) + 1);
  st.hbar.SetPos(st.scrollX);
}

}  // namespace

// Falls back to 1 before a font is measured, so the divisions by line height never divide by zero.
int LineHeight(const EditState& st) { return st.metrics.height > 0 ? st.metrics.height : 1; }

RECT TextArea(HWND hwnd, const EditState& st) {
  RECT r;
  GetClientRect(hwnd, &r);
  if (st.vbar.visible()) r.right = st.vbar.rect().left;
  if (st.hbar.visible()) r.bottom = st.hbar.rect().top;
  r.left += kMarginX;
  // max keeps the rectangle from turning inside out when the control is narrower than its two
  // margins.
  r.right = std::max(r.left, r.right - kMarginX);
  if (st.multiline()) {
    r.top += kMarginY;
  } else {
    // One line, centred in the control's height.
    int spare = (r.bottom - r.top) - LineHeight(st);
    // Example: a 24-pixel area with 16-pixel lines moves the top down by 4.
    if (spare > 0) r.top += spare / 2;
  }
  r.bottom = std::max(r.top, r.bottom);
  return r;
}

int VisibleLines(HWND hwnd, const EditState& st) {
  RECT area = TextArea(hwnd, st);
  // Counts only whole lines, never fewer than 1, so the page sizes derived from it stay positive.
  return std::max(1, (area.bottom - area.top) / LineHeight(st));
}

void Relayout(HWND hwnd, EditState& st) {
  if (!st.measured) {
    st.metrics = MeasureFont(hwnd, st.font);
    st.measured = true;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  const bool v = (st.style & WS_VSCROLL) != 0, h = (st.style & WS_HSCROLL) != 0;
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  // When both bars show, each stops short of the other, leaving the corner square that PaintEdit
  // fills.
  st.vbar.Place(v ? RECT{client.right - cx, client.top, client.right, client.bottom - (h ? cy : 0)} : RECT{}, true);
  st.hbar.Place(h ? RECT{client.left, client.bottom - cy, client.right - (v ? cx : 0), client.bottom} : RECT{}, false);

  RECT area = TextArea(hwnd, st);
  if (st.multiline()) {
    // The wrap width is at least 1 even when the area has no width.
    st.lines = BreakLines(st.text.text(), st.metrics.widths, WrapsWords(st) ? std::max(1, area.right - area.left) : 0);
  } else {
    // A single-line edit never breaks: one Line covers the whole text.
    st.lines.assign(1, Line{0, st.text.size(), st.text.size()});
  }
  st.maxLineWidth = 0;
  for (const Line& l : st.lines)
    st.maxLineWidth = std::max(
        st.maxLineWidth, st.metrics.widths.Measure(std::string_view(st.text.text()).substr(l.start, l.end - l.start)));
  // Pulls topLine back when the text got shorter, e.g. a topLine of 30 becomes 9 when only 10
  // lines remain.
  st.topLine = std::clamp(st.topLine, 0, std::max(0, static_cast<int>(st.lines.size()) - 1));
  UpdateScrollRanges(hwnd, st);
}

// Measured from the start of pos's own line (found by LineOf), so margins and scrolling are not
// included; PaintEdit adds area.left - scrollX.
int XInLine(const EditState& st, int pos) {
  const Line& line = st.lines[LineOf(st.lines, pos)];
  return st.metrics.widths.Measure(std::string_view(st.text.text()).substr(line.start, pos - line.start));
}

int PositionAt(HWND hwnd, const EditState& st, POINT p) {
  RECT area = TextArea(hwnd, st);
  // A point above the area maps to the row before topLine. A point below the text is clamped onto
  // the last line.
  int row = p.y < area.top ? -1 : (p.y - area.top) / LineHeight(st);
  int index = std::clamp(st.topLine + row, 0, static_cast<int>(st.lines.size()) - 1);
  const Line& line = st.lines[index];
  // Converts x to line coordinates by removing the margin and adding back the horizontal scroll.
  return PositionAtX(st.text.text(), line.start, line.end, st.metrics.widths, p.x - area.left + st.scrollX);
}

void ScrollToCaret(HWND hwnd, EditState& st) {
  RECT area = TextArea(hwnd, st);
  const int width = area.right - area.left;
  const int caret = st.text.caret();
  if (st.multiline()) {
    int line = LineOf(st.lines, caret);
    int visible = VisibleLines(hwnd, st);
    if (line < st.topLine) st.topLine = line;
    else if (line >= st.topLine + visible) st.topLine = line - visible + 1;
  }
  // Without ES_AUTOHSCROLL the view never scrolls sideways, so scrollX is forced back to 0.
  if (st.style & ES_AUTOHSCROLL) {
    int x = XInLine(st, caret);
    if (x < st.scrollX) st.scrollX = x;
    else if (x >= st.scrollX + width) st.scrollX = x - width + 1;
  } else {
    st.scrollX = 0;
  }
  UpdateScrollRanges(hwnd, st);
}

void ScrollView(HWND hwnd, EditState& st, bool vertical, int code, int pos) {
  RECT area = TextArea(hwnd, st);
  if (vertical) {
    // A single-line edit has no vertical scrolling, so the request is ignored.
    if (!st.multiline()) return;
    // A page moves one line less than the visible count, keeping one line of overlap.
    const int page = std::max(1, VisibleLines(hwnd, st) - 1);
    int top = st.topLine;
    switch (code) {
      case SB_LINEUP: --top; break;
      case SB_LINEDOWN: ++top; break;
      case SB_PAGEUP: top -= page; break;
      case SB_PAGEDOWN: top += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: top = pos; break;
      case SB_TOP: top = 0; break;
      case SB_BOTTOM: top = st.vbar.max(); break;
      default: return;
    }
    st.topLine = std::clamp(top, 0, st.vbar.max());
  } else {
    // A line step is the font's average character width, at least 1 pixel. A page is the area
    // width less one step.
    const int step = std::max(1, st.metrics.averageWidth);
    const int page = std::max(step, area.right - area.left - step);
    int x = st.scrollX;
    switch (code) {
      case SB_LINEUP: x -= step; break;
      case SB_LINEDOWN: x += step; break;
      case SB_PAGEUP: x -= page; break;
      case SB_PAGEDOWN: x += page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: x = pos; break;
      case SB_TOP: x = 0; break;
      case SB_BOTTOM: x = st.hbar.max(); break;
      default: return;
    }
    st.scrollX = std::clamp(x, 0, std::max(0, st.hbar.max()));
  }
  UpdateScrollRanges(hwnd, st);
  // FALSE skips erasing, because PaintEdit fills the whole client area itself.
  InvalidateRect(hwnd, nullptr, FALSE);
}

namespace {

// One line of text from x (client coordinates), the selected part on the
// highlight colours, clipped to the text area.
void PaintLine(HDC dc, const EditState& st, const Line& line, int x, int y, const RECT& area, bool showSelection,
               bool enabled) {
  // Splits the line into runs at each tab and at the selection edges, so each run gets a single
  // colour pair. With showSelection false both bounds are 0, and no byte counts as selected.
  const std::string& text = st.text.text();
  const int selStart = showSelection ? st.text.selStart() : 0;
  const int selEnd = showSelection ? st.text.selEnd() : 0;
  const int lh = LineHeight(st);
  int pos = line.start, cx = 0;
  while (pos < line.end) {
    const bool selected = pos >= selStart && pos < selEnd;
    int end = pos;
    // A run: same selection state, no tab inside (tabs only move x).
    if (text[pos] == '\t') {
      end = pos + 1;
    } else {
      while (end < line.end && text[end] != '\t' && (end >= selStart && end < selEnd) == selected) ++end;
    }
    // Measure also gets cx, the run's x within the line; each tab is measured as a run of its own.
    const int w = st.metrics.widths.Measure(std::string_view(text).substr(pos, end - pos), cx);
    RECT box{x + cx, y, x + cx + w, y + lh};
    RECT clip;
    if (IntersectRect(&clip, &box, &area)) {
      SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : (enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
      // A tab draws no glyph: when selected its cell is filled with the highlight colour,
      // otherwise the window colour already painted shows through.
      if (text[pos] == '\t') {
        if (selected) FillSys(dc, clip, COLOR_HIGHLIGHT);
      } else {
        ExtTextOut(dc, box.left, y, ETO_CLIPPED | (selected ? ETO_OPAQUE : 0), &clip, text.data() + pos,
                   static_cast<UINT>(end - pos), nullptr);
      }
    }
    cx += w;
    pos = end;
  }
}

}  // namespace

void PaintEdit(HWND hwnd, EditState& st) {
  PaintDC dc(hwnd, st.font);
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillSys(dc, client, COLOR_WINDOW);
  const RECT area = TextArea(hwnd, st);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  // ES_NOHIDESEL keeps the selection drawn while the control has no focus.
  const bool showSelection = st.focused || (st.style & ES_NOHIDESEL);
  const int lh = LineHeight(st);
  // x is where column 0 of every line lands. Text scrolled left starts before the area and is
  // clipped by PaintLine.
  const int x = area.left - st.scrollX;
  SetBkMode(dc, OPAQUE);
  for (int i = st.topLine; i < static_cast<int>(st.lines.size()); ++i) {
    int y = area.top + (i - st.topLine) * lh;
    // Stops at the first line that starts below the area, so a line cut by the bottom edge is
    // still drawn, clipped.
    if (y >= area.bottom) break;
    PaintLine(dc, st, st.lines[i], x, y, area, showSelection, enabled);
  }
  if (st.focused) {
    // The caret: a one-pixel line, inverted so that it shows on a selection too.
    int line = LineOf(st.lines, st.text.caret());
    int y = area.top + (line - st.topLine) * lh;
    RECT caret{x + XInLine(st, st.text.caret()), y, 0, y + lh};
    caret.right = caret.left + 1;
    // Allowed into the margin, so that a caret after the last character that
    // fits still shows.
    RECT room{area.left - 1, area.top, area.right + 1, area.bottom};
    RECT visible;
    if (line >= st.topLine && IntersectRect(&visible, &caret, &room)) InvertRect(dc, &visible);
  }
  PaintScrollBar(dc, st.vbar, st.tracker.PressedOn(st.vbar), enabled);
  PaintScrollBar(dc, st.hbar, st.tracker.PressedOn(st.hbar), enabled);
  // Fills the corner square left between the two bars.
  if (st.vbar.visible() && st.hbar.visible())
    FillSys(dc, RECT{st.vbar.rect().left, st.hbar.rect().top, client.right, client.bottom}, COLOR_BTNFACE);
}

}  // namespace win::user::controls
