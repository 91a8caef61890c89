/*
 * Works out a scroll bar's geometry from its rectangle and direction: an arrow square at each end,
 * a track between them, and a square thumb placed along the track in proportion to pos over max.
 * HitTest and the drag methods all use this geometry, so Place has to come before them, and
 * SetRange or SetPos only change where the thumb falls. StartDrag records where the pointer sits
 * inside the thumb, and DragTo subtracts that offset so the thumb does not jump to the pointer.
 */
#include "scroll_bar.h"

#include <algorithm>

namespace win::user::controls {

void ScrollBar::Place(const RECT& rect, bool vertical) {
  rect_ = rect;
  vertical_ = vertical;
}

int ScrollBar::Thickness() const { return vertical_ ? rect_.right - rect_.left : rect_.bottom - rect_.top; }

RECT ScrollBar::ArrowRect(bool first) const {
  const int length = vertical_ ? rect_.bottom - rect_.top : rect_.right - rect_.left;
  // Arrows are capped at half the length, so they share a short bar: a vertical bar 16 wide and 20
  // tall gets two arrows 10 long.
  const int arrow = std::min(Thickness(), length / 2);
  RECT r = rect_;
  if (vertical_) {
    if (first) r.bottom = r.top + arrow;
    else r.top = r.bottom - arrow;
  } else {
    if (first) r.right = r.left + arrow;
    else r.left = r.right - arrow;
  }
  return r;
}

int ScrollBar::TrackStart() const {
  RECT a = ArrowRect(true);
  return vertical_ ? a.bottom : a.right;
}

int ScrollBar::TrackLength() const {
  RECT b = ArrowRect(false);
  // The room between the arrows less one thumb length: for 16 wide and 100 tall, the track starts
  // at 16, the second arrow begins at 84, so the length is 84 - 16 - 16 = 52. It is negative when
  // arrows and thumb do not fit.
  return (vertical_ ? b.top : b.left) - TrackStart() - Thickness();
}

RECT ScrollBar::ThumbRect() const {
  RECT r{};
  if (max_ <= 0 || TrackLength() < 0) return r;
  // The product is taken in long long so that large ranges cannot overflow; with length 52, pos 5
  // and max 10, the thumb starts at 16 + 26 = 42.
  const int at = TrackStart() + static_cast<int>(static_cast<long long>(TrackLength()) * pos_ / max_);
  r = rect_;
  if (vertical_) {
    r.top = at;
    r.bottom = at + Thickness();
  } else {
    r.left = at;
    r.right = at + Thickness();
  }
  return r;
}

ScrollBar::Part ScrollBar::HitTest(POINT p) const {
  if (!PtInRect(&rect_, p)) return Part::None;
  RECT up = ArrowRect(true), down = ArrowRect(false), thumb = ThumbRect();
  if (PtInRect(&up, p)) return Part::LineUp;
  if (PtInRect(&down, p)) return Part::LineDown;
  if (IsRectEmpty(&thumb)) return Part::None;  // a bar with nothing to scroll has no page areas
  if (PtInRect(&thumb, p)) return Part::Thumb;
  // Clicks between the arrows and off the thumb page toward whichever side of the thumb they fall
  // on.
  return Along(p) < (vertical_ ? thumb.top : thumb.left) ? Part::PageUp : Part::PageDown;
}

void ScrollBar::StartDrag(POINT p) {
  RECT thumb = ThumbRect();
  dragOffset_ = Along(p) - (vertical_ ? thumb.top : thumb.left);
}

int ScrollBar::DragTo(POINT p) const {
  const int length = TrackLength();
  if (length <= 0 || max_ <= 0) return pos_;
  // Clamped so that dragging past either end gives 0 or max, not a position out of range.
  const int offset = std::clamp(Along(p) - dragOffset_ - TrackStart(), 0, length);
  // Rounded to the nearest position, so that the thumb lands where it is let go.
  return static_cast<int>((static_cast<long long>(offset) * max_ + length / 2) / length);
}

}  // namespace win::user::controls
