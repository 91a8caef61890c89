// The display: one screen for the whole run, shown in an SDL2 window or kept
// in memory only (headless).
//
// USER composes the desktop and its windows into Screen() and calls Present;
// the backend only reads the surface. Headless, nothing here depends on time
// or on the host: Present shows nothing, Poll never has an event and
// WaitForEvent returns at once.
//
// The SDL2 window is the screen scaled by a whole factor (nearest neighbour),
// with a strip below it for the disk changers of the simulated PC (see
// diskstrip.h): the keys and clicks that change disks are handled here and
// never reach the program.
#pragma once

#include <string>

#include "display/input.h"
#include "gdi/surface.h"

namespace win::display {

// Opens the display: a screen of width x height pixels (headless), or also a
// window of that size times scale. Returns false and fills *error (when given)
// when the window cannot be opened; the caller may then go headless. Calling
// it again replaces the earlier display.
bool Init(int width, int height, int scale, bool headless, std::string* error = nullptr);
// Closes the window, if any. Safe to call when nothing is open.
void Shutdown();

bool IsHeadless();
// Whether a window could be opened here at all (an X11 or Wayland display is
// named in the environment); for the host's default of --ui.
bool HostHasDisplay();

// The screen framebuffer (0 x 0 before Init).
gdi::Surface& Screen();

// Shows the surface (normally Screen()). Headless: nothing.
void Present(const gdi::Surface& screen);
// Takes the next input event, if one is there. Headless: always false.
bool Poll(InputEvent& event);
// Blocks until input may be there or timeoutMs passed (negative: no time-out).
// Headless: returns at once.
void WaitForEvent(int timeoutMs);

// Writes the surface as an 8-bit RGB PNG. False (and nothing left behind)
// when the file cannot be written.
bool SavePng(const gdi::Surface& surface, const std::string& path);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped) into *surface; false when the
// file is missing or not such a PNG. For tests and comparisons.
bool LoadPng(const std::string& path, gdi::Surface* surface);

}  // namespace win::display
