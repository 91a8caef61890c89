// The compositor: every top-level window paints into a surface of its own;
// the compositor draws the desktop and the visible top-level windows, back to
// front, into the display's screen and presents it. It also takes the PNG
// screenshots (--screenshots and the script's screenshot step).
#pragma once

#include <string>

namespace win::user {

void MarkScreenDirty();
// Draws any dirty frames, then the desktop and the windows into the screen.
void ComposeScreen();
// Composes when something changed, presents, and saves a pending automatic
// screenshot. Called whenever the program reads its empty queue.
void PresentScreen();

// Automatic screenshots: with a folder set, each dialog that is shown and
// each message box that appears is saved as NNNN-what.png once it has been
// painted.
void SetScreenshotFolder(const std::string& folder);
void RequestScreenshot(const std::string& what);
// Composes now and saves the screen; false when the file cannot be written.
bool SaveScreenshot(const std::string& path);

}  // namespace win::user
