// A visible top-level popup at the screen's top left, for tests that need a
// window to put controls in or one that stands in for a window of the
// program. Its class is registered on first use (a second registration in
// the same run is refused, which is fine).
#pragma once

#include "windows.h"

namespace setup_test {

inline HWND MakePopup(HINSTANCE instance, LPCSTR className, WNDPROC proc, int width, int height, HWND owner = 0,
                      LPCSTR title = "") {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = className;
  RegisterClass(&wc);
  return CreateWindow(className, title, WS_POPUP | WS_VISIBLE, 0, 0, width, height, owner, 0, instance, nullptr);
}

}  // namespace setup_test
