// Drawing a control's scroll bar and following the mouse on it: arrows
// repeat while held (on a timer), page areas page, the thumb drags.
#pragma once

#include "scroll_bar.h"
#include "windows.h"

namespace win::user::controls {

// Paints the bar: the track in the scroll bar colour, 3-D arrow buttons
// (the pressed one sunken) and the thumb. Black lines separate the bar from
// the control's text and its parts from each other; the sides that touch
// the control's edge get none, as the window border is there.
void PaintScrollBar(HDC dc, const ScrollBar& bar, ScrollBar::Part pressed, bool enabled);

// What a control does with a scroll request: the SB_ code of WM_VSCROLL /
// WM_HSCROLL and, for SB_THUMBTRACK and SB_THUMBPOSITION, the position.
using ScrollHandler = void (*)(HWND hwnd, bool vertical, int code, int pos);

class ScrollTracker {
 public:
  // The timer id the tracker uses on the control's window.
  static constexpr UINT kTimerId = 0x5C01;

  // A button press at p: if it hits bar, tracking starts (capture taken)
  // and true is returned.
  bool Press(HWND hwnd, ScrollBar& bar, POINT p, ScrollHandler handler);
  void Move(HWND hwnd, POINT p);
  void Release(HWND hwnd, POINT p);
  void Timer(HWND hwnd);
  // Stops tracking without further scrolling (the focus went elsewhere).
  void Cancel(HWND hwnd);

  bool active() const { return bar_ != nullptr; }
  // The part drawn pressed on bar: the held arrow while the pointer is on it.
  ScrollBar::Part PressedOn(const ScrollBar& bar) const;

 private:
  ScrollBar* bar_ = nullptr;
  ScrollBar::Part part_ = ScrollBar::Part::None;
  ScrollHandler handler_ = nullptr;
  POINT last_{};
};

}  // namespace win::user::controls
