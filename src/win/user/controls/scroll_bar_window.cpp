/*
 * Paints a ScrollBar and turns mouse input on it into scroll requests for a control's handler.
 * ScrollTracker keeps the bar, the pressed part, the handler and the last pointer position from
 * Press until Release or Cancel. Press takes capture and either starts a thumb drag or sends the
 * first line or page code and arms a timer. Timer repeats that code while the pointer stays on the
 * part, and Move sends SB_THUMBTRACK during drags or repaints when the pointer crosses the part's
 * edge. Release sends SB_THUMBPOSITION for drags, then SB_ENDSCROLL, and PressedOn tells
 * PaintScrollBar which arrow to draw sunken.
 */
#include "scroll_bar_window.h"

#include "control_util.h"

namespace win::user::controls {
namespace {

// Held arrows repeat after a pause, then steadily, as Windows does.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// Thumb and None have no repeatable code; they map to SB_ENDSCROLL, and the tracker never calls
// this for the thumb.
int CodeOf(ScrollBar::Part part) {
  switch (part) {
    case ScrollBar::Part::LineUp: return SB_LINEUP;
    case ScrollBar::Part::LineDown: return SB_LINEDOWN;
    case ScrollBar::Part::PageUp: return SB_PAGEUP;
    case ScrollBar::Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

// A raised 3-D button face inside r (or a sunken one).
void PaintFace(HDC dc, RECT r, bool sunken) {
  if (IsRectEmpty(&r)) return;
  FillSys(dc, r, COLOR_BTNFACE);
  if (sunken) {
    // Sunken faces get only a shadow line on the top and left and no highlight, which makes them
    // look pressed in.
    FillSys(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
    FillSys(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
    return;
  }
  // The highlight stops one pixel short at the far ends, so the shadow lines drawn next own the
  // corners.
  FillSys(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
  FillSys(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  FillSys(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
  FillSys(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
}

// A solid triangle pointing up, down, left or right, centred in r.
void PaintArrowGlyph(HDC dc, const RECT& r, bool vertical, bool first, int colorIndex, int shift) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Glyph height scales with the face: a face 16 wide gives (16 - 2) / 4 = 3 rows, which are 1, 3
  // and 5 pixels wide.
  const int size = ((vertical ? w : h) - 2) / 4;
  if (size < 1) return;
  // A pressed face shifts the glyph one pixel down and right.
  const int cx = r.left + w / 2 + shift, cy = r.top + h / 2 + shift;
  for (int k = 0; k < size; ++k) {
    // Row k from the tip: 2k + 1 pixels wide.
    int along = (first ? -size / 2 + k : size / 2 - k);
    if (vertical) FillSys(dc, RECT{cx - k, cy + along, cx + k + 1, cy + along + 1}, colorIndex);
    else FillSys(dc, RECT{cx + along, cy - k, cx + along + 1, cy + k + 1}, colorIndex);
  }
}

}  // namespace

void PaintScrollBar(HDC dc, const ScrollBar& bar, ScrollBar::Part pressed, bool enabled) {
  if (!bar.visible()) return;
  const RECT& r = bar.rect();
  const bool v = bar.vertical();
  FillSys(dc, r, COLOR_SCROLLBAR);
  // The line between the bar and the text.
  RECT edge = v ? RECT{r.left, r.top, r.left + 1, r.bottom} : RECT{r.left, r.top, r.right, r.top + 1};
  FillSys(dc, edge, COLOR_WINDOWFRAME);
  // A disabled bar, or one with nothing to scroll, gets grey arrows and no thumb.
  const bool live = enabled && bar.max() > 0;
  for (bool first : {true, false}) {
    RECT a = bar.ArrowRect(first);
    if (v) {
      // The one-pixel edge line drawn above is left uncovered by the arrow face.
      a.left += 1;
      // The separator goes on the side of the arrow that faces the track.
      RECT sep = first ? RECT{a.left, a.bottom - 1, a.right, a.bottom} : RECT{a.left, a.top, a.right, a.top + 1};
      FillSys(dc, sep, COLOR_WINDOWFRAME);
      if (first) a.bottom -= 1;
      else a.top += 1;
    } else {
      a.top += 1;
      RECT sep = first ? RECT{a.right - 1, a.top, a.right, a.bottom} : RECT{a.left, a.top, a.left + 1, a.bottom};
      FillSys(dc, sep, COLOR_WINDOWFRAME);
      if (first) a.right -= 1;
      else a.left += 1;
    }
    bool down = pressed == (first ? ScrollBar::Part::LineUp : ScrollBar::Part::LineDown);
    PaintFace(dc, a, down);
    PaintArrowGlyph(dc, a, v, first, live ? COLOR_BTNTEXT : COLOR_GRAYTEXT, down ? 1 : 0);
  }
  RECT thumb = bar.ThumbRect();
  // The thumb gets frame lines on its two ends and its face is inset between them.
  if (!IsRectEmpty(&thumb) && live) {
    if (v) {
      thumb.left += 1;
      FillSys(dc, RECT{thumb.left, thumb.top, thumb.right, thumb.top + 1}, COLOR_WINDOWFRAME);
      FillSys(dc, RECT{thumb.left, thumb.bottom - 1, thumb.right, thumb.bottom}, COLOR_WINDOWFRAME);
      InflateRect(&thumb, 0, -1);
    } else {
      thumb.top += 1;
      FillSys(dc, RECT{thumb.left, thumb.top, thumb.left + 1, thumb.bottom}, COLOR_WINDOWFRAME);
      FillSys(dc, RECT{thumb.right - 1, thumb.top, thumb.right, thumb.bottom}, COLOR_WINDOWFRAME);
      InflateRect(&thumb, -1, 0);
    }
    PaintFace(dc, thumb, false);
  }
}

bool ScrollTracker::Press(HWND hwnd, ScrollBar& bar, POINT p, ScrollHandler handler) {
  ScrollBar::Part part = bar.HitTest(p);
  // A click inside the bar that hits no part (the track of a bar with nothing to scroll) still
  // reports true, so the caller takes it as used, but no tracking starts.
  if (part == ScrollBar::Part::None) return bar.visible() && PtInRect(&bar.rect(), p);
  bar_ = &bar;
  part_ = part;
  handler_ = handler;
  last_ = p;
  SetCapture(hwnd);
  if (part == ScrollBar::Part::Thumb) {
    bar.StartDrag(p);
  } else {
    handler_(hwnd, bar.vertical(), CodeOf(part), 0);
    // The first repeat waits longer; Timer rearms at kRepeatMs on each tick.
    SetTimer(hwnd, kTimerId, kFirstRepeatMs, nullptr);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

void ScrollTracker::Move(HWND hwnd, POINT p) {
  if (!bar_) return;
  // Taken from the previous position before last_ changes, so a repaint happens only when the
  // pointer crosses onto or off the held part.
  bool wasOn = bar_->HitTest(last_) == part_;
  last_ = p;
  if (part_ == ScrollBar::Part::Thumb) handler_(hwnd, bar_->vertical(), SB_THUMBTRACK, bar_->DragTo(p));
  else if (wasOn != (bar_->HitTest(p) == part_)) InvalidateRect(hwnd, nullptr, FALSE);
}

void ScrollTracker::Timer(HWND hwnd) {
  // The thumb does not repeat, and a timer left over after tracking ended is stopped.
  if (!bar_ || part_ == ScrollBar::Part::Thumb) {
    KillTimer(hwnd, kTimerId);
    return;
  }
  SetTimer(hwnd, kTimerId, kRepeatMs, nullptr);
  // While the pointer is off the held part the timer keeps ticking but sends nothing, so scrolling
  // resumes when it comes back.
  if (bar_->HitTest(last_) == part_) handler_(hwnd, bar_->vertical(), CodeOf(part_), 0);
}

void ScrollTracker::Release(HWND hwnd, POINT p) {
  if (!bar_) return;
  // Copied first because Cancel clears bar_, part_ and handler_ before the final requests go out.
  ScrollBar* bar = bar_;
  ScrollBar::Part part = part_;
  ScrollHandler handler = handler_;
  Cancel(hwnd);
  if (part == ScrollBar::Part::Thumb) handler(hwnd, bar->vertical(), SB_THUMBPOSITION, bar->DragTo(p));
  handler(hwnd, bar->vertical(), SB_ENDSCROLL, 0);
}

void ScrollTracker::Cancel(HWND hwnd) {
  if (!bar_) return;
  bar_ = nullptr;
  part_ = ScrollBar::Part::None;
  KillTimer(hwnd, kTimerId);
  // Capture is released only if this window still holds it.
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
}

ScrollBar::Part ScrollTracker::PressedOn(const ScrollBar& bar) const {
  // The thumb is never drawn pressed, and neither is any part of another bar.
  if (bar_ != &bar || part_ == ScrollBar::Part::Thumb) return ScrollBar::Part::None;
  return bar.HitTest(last_) == part_ ? part_ : ScrollBar::Part::None;
}

}  // namespace win::user::controls
