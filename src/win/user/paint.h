// Invalidation and painting inside USER.
#pragma once

#include "windows.h"

namespace win::user {

class Window;

// Adds rect (client coordinates; null = the whole client area) to the
// window's update rectangle and to the children it covers.
void Invalidate(Window* w, const RECT* rect, bool erase);
// The whole window, frame included, must be painted again.
void InvalidateAll(Window* w);
// Draws a marked frame and sends WM_PAINT if the window has something to
// paint; the window is valid afterwards.
void PaintNow(Window* w);
// The visible part of the client area and the client's top left, in the
// coordinates of the top-level window's surface.
RECT VisibleClientInTop(Window* w);
POINT ClientOriginInTop(Window* w);

}  // namespace win::user
