// DefWindowProc: what a window does with the messages its procedure leaves.
#include "user/frame.h"
#include "user/input.h"
#include "user/window.h"

namespace win::user {
namespace {

// A class background is a brush, or a system colour index + 1 (as the
// program's classes give COLOR_WINDOW + 1).
constexpr HBRUSH kLastColourBrush = COLOR_BTNHIGHLIGHT + 1;

// Brush values up to kLastColourBrush are a colour index + 1, so COLOR_WINDOW + 1 fills with
// GetSysColor(COLOR_WINDOW) through a solid brush made and deleted on each erase. Larger values
// are used as brushes.
void EraseBackground(Window* w, HDC hdc) {
  HBRUSH brush = w->cls ? w->cls->background : 0;
  if (!brush) return;
  RECT r = w->ClientRect();
  if (brush <= kLastColourBrush) {
    HBRUSH solid = CreateSolidBrush(GetSysColor(brush - 1));
    FillRect(hdc, &r, solid);
    DeleteObject(solid);
  } else {
    FillRect(hdc, &r, brush);
  }
}

LRESULT CopyText(Window* w, WPARAM size, LPARAM lParam) {
  char* buffer = reinterpret_cast<char*>(lParam);
  // lstrcpyn copies at most size - 1 characters plus the terminator; the copied length is
  // returned.
  if (!buffer || size == 0) return 0;
  return lstrlen(lstrcpyn(buffer, w->text.c_str(), size));
}

}  // namespace
}  // namespace win::user

using namespace win::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      // Only a window with a caption bar has its frame repainted for new text.
      if ((w->style & WS_CAPTION) == WS_CAPTION) InvalidateFrame(w);
      return TRUE;
    }
    case WM_GETTEXT: return CopyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, whichever of its windows has the focus.
      if (wParam == VK_F4) PostMessage(w->TopLevel()->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command carry other data, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_ERASEBKGND: EraseBackground(w, static_cast<HDC>(wParam)); return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // An empty BeginPaint/EndPaint pair validates the update region, so WM_PAINT stops arriving.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE) {
        bool inside = false;
        // This walks from the focus window up through its parents. Focus moves to the activated
        // window only if it is not already inside it.
        for (Window* f = FocusWindow(); f; f = f->parent) inside = inside || f == w;
        if (!inside) SetFocus(hwnd);
      }
      return 0;
    case WM_CTLCOLOR: {
      HDC hdc = static_cast<HDC>(wParam);
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      // By default, controls get the window colours and the stock white brush.
      return static_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    default: return 0;
  }
}
