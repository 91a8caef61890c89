// Sizes of the Windows 3.0 look on a VGA screen, and the screen itself.
#pragma once

namespace win::user {

constexpr int kBorderWidth = 1;     // WS_BORDER
constexpr int kDlgFrameWidth = 4;   // WS_DLGFRAME, DS_MODALFRAME
constexpr int kFrameWidth = 4;      // WS_THICKFRAME
constexpr int kCaptionHeight = 19;  // the caption bar and the line under it
constexpr int kIconSize = 32;

// The screen of the run (--screen), 640 x 480 unless the host says otherwise.
struct ScreenSize {
  int width = 640;
  int height = 480;
};
ScreenSize& Screen();

}  // namespace win::user
