// The hidden window through which the program talks DDE with Program Manager.
#include "progman/progman.h"

namespace {
constexpr char kDdeClass[] = "ddeClass";
}

LRESULT DDEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class is registered by the first instance only; the window is never
// shown. Returns 0 when either cannot be made.
HWND CreateDdeWindow(HINSTANCE instance, HINSTANCE prevInstance) {
  if (!prevInstance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DDEWNDPROC;
    wc.hInstance = instance;
    wc.lpszClassName = kDdeClass;
    if (!RegisterClass(&wc)) return 0;
  }
  DdeClientWindow = CreateWindow(kDdeClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, instance, nullptr);
  return DdeClientWindow;
}
