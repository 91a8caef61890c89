// The scroll bars that edits and list boxes draw inside their client area
// (WS_VSCROLL, WS_HSCROLL): geometry, hit testing and thumb dragging here,
// drawing in scroll_bar_paint.cpp.
//
// Windows 3.0 look: an arrow button at each end, square, and a square thumb
// that slides between them over the page areas.
#pragma once

#include "windows.h"

namespace win::user::controls {

class ScrollBar {
 public:
  enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

  // rect: where the bar lies (control client coordinates).
  void Place(const RECT& rect, bool vertical);
  const RECT& rect() const { return rect_; }
  bool vertical() const { return vertical_; }
  bool visible() const { return !IsRectEmpty(&rect_); }

  // The positions run from 0 to max (max 0: nothing to scroll).
  void SetRange(int max) { max_ = max < 0 ? 0 : max; pos_ = pos_ > max_ ? max_ : pos_; }
  void SetPos(int pos) { pos_ = pos < 0 ? 0 : (pos > max_ ? max_ : pos); }
  int max() const { return max_; }
  int pos() const { return pos_; }

  // Arrow buttons and thumb are squares of the bar's thickness; when the bar
  // is too short for two arrows they share its length.
  int Thickness() const;
  RECT ArrowRect(bool first) const;
  RECT ThumbRect() const;  // empty when there is nothing to scroll or no room
  Part HitTest(POINT p) const;

  // Dragging: StartDrag at the pointer's coordinate along the bar; DragTo
  // gives the position that puts the thumb under the pointer.
  void StartDrag(POINT p);
  int DragTo(POINT p) const;

 private:
  int Along(POINT p) const { return vertical_ ? p.y : p.x; }
  int TrackStart() const;
  int TrackLength() const;  // where the thumb can slide, thumb excluded

  RECT rect_{};
  bool vertical_ = true;
  int max_ = 0;
  int pos_ = 0;
  int dragOffset_ = 0;
};

}  // namespace win::user::controls
