// The non-client parts of windows, drawn by USER in the Windows 3.0 look:
// the one-pixel border, the dialog frame, the sizing frame, the caption bar
// with its title in the system font and the system-menu box.
#pragma once

#include "windows.h"

namespace win::user {

class Window;

// The frame must be drawn again (activation, a new title, a new size).
void InvalidateFrame(Window* w);
// Draws the frame of w into its top-level surface if it is marked.
void DrawFrameIfDirty(Window* w);

}  // namespace win::user
