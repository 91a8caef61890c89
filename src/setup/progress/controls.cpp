// The progress dialog's two control classes: "STEXT", a static text that
// repaints without flicker, and "PRO", the percentage bar.
#include "progress/progress.h"

namespace {

// Window words of a "PRO" control: signed 16-bit, never clamped when stored.
constexpr int kTotalWord = 0;
constexpr int kPositionWord = 2;
constexpr int kBarExtraBytes = 4;
constexpr WORD kInitialTotal = 100;

constexpr int kTextBytes = 150;
constexpr UINT kBarTextOptions = ETO_OPAQUE | ETO_CLIPPED;

// Set when the classes are registered (or registration is skipped for a
// second instance), never changed afterwards.
COLORREF FillColour;
COLORREF EmptyColour;

// The new value shows before the message returns, even while the caller is
// busy copying and not pumping messages.
void RepaintNow(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// A framed field that fills with blue from the left, the percentage centred
// over it, white on the blue part and blue on the white part. Every pixel of
// the inside is painted by the two passes, so nothing is erased first.
void PaintBar(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT inner;
  GetClientRect(hwnd, &inner);
  FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&inner, -1, -1);

  auto total = static_cast<short>(GetWindowWord(hwnd, kTotalWord));
  auto position = static_cast<short>(GetWindowWord(hwnd, kPositionWord));
  if (position < 0) position = 0;
  if (total <= 0) total = 1;
  if (position > total) position = total;

  // Split is one past the filled columns' end: 1 at 0 %, R + 1 at 100 %.
  DWORD split = static_cast<DWORD>(position) * static_cast<DWORD>(inner.right) / static_cast<DWORD>(total) + 1;
  DWORD percent = static_cast<DWORD>(position) * 100u / static_cast<DWORD>(total);
  char text[8];
  wsprintf(text, "%3d%%", static_cast<int>(percent));

  // Both halvings are of unsigned 16-bit differences: a text wider than the
  // bar lands far to the right instead of at a negative position.
  DWORD extent = GetTextExtent(dc, text, 4);
  int x = static_cast<WORD>(inner.right - LOWORD(extent)) >> 1;
  int y = static_cast<WORD>(inner.bottom - HIWORD(extent)) >> 1;

  RECT filled = inner;
  filled.right = static_cast<int>(split);
  SetBkColor(dc, FillColour);
  SetTextColor(dc, EmptyColour);
  ExtTextOut(dc, x, y, kBarTextOptions, &filled, text, 4, nullptr);

  RECT empty = inner;
  empty.left = static_cast<int>(split);
  SetBkColor(dc, EmptyColour);
  SetTextColor(dc, FillColour);
  ExtTextOut(dc, x, y, kBarTextOptions, &empty, text, 4, nullptr);

  EndPaint(hwnd, &ps);
}

void PaintText(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  char text[kTextBytes];
  int length = GetWindowText(hwnd, text, kTextBytes);
  // The lines use the dialog's own font: in the display's default font, the
  // system font, a line such as "To exit Setup without installing NAME,
  // press F3." no longer fits the 200-unit line and is cut off.
  HFONT font = static_cast<HFONT>(SendMessage(GetParent(hwnd), WM_GETFONT, 0, 0));
  HGDIOBJ previous = font ? SelectObject(dc, font) : 0;
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  ExtTextOut(dc, 0, 0, ETO_OPAQUE, &client, text, static_cast<UINT>(length), nullptr);
  if (previous) SelectObject(dc, previous);
  EndPaint(hwnd, &ps);
}

bool RegisterControlClass(HINSTANCE instance, LPCSTR name, WNDPROC proc, int extraBytes) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extraBytes;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace

// A second instance finds the classes registered by the first; only the bar
// colours are set then. Returns 0 when a registration fails.
BOOL RegisterProgressClasses(HINSTANCE prevInstance, HINSTANCE instance) {
  if (!prevInstance) {
    if (!RegisterControlClass(instance, "STEXT", PROTEXTPROC, 0)) return 0;
    if (!RegisterControlClass(instance, "PRO", PROBARPROC, kBarExtraBytes)) return 0;
  }
  FillColour = RGB(0, 0, 255);
  EmptyColour = RGB(255, 255, 255);
  return 1;
}

LRESULT PROBARPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetWindowWord(hwnd, kTotalWord, kInitialTotal);
      SetWindowWord(hwnd, kPositionWord, 0);
      return 0;
    case PRO_SETTOTAL:
      SetWindowWord(hwnd, kTotalWord, wParam);
      RepaintNow(hwnd);
      return 0;
    case PRO_SETPOS:
      SetWindowWord(hwnd, kPositionWord, wParam);
      RepaintNow(hwnd);
      return 0;
    case PRO_ADVANCE:
      SetWindowWord(hwnd, kPositionWord, static_cast<WORD>(GetWindowWord(hwnd, kPositionWord) + wParam));
      RepaintNow(hwnd);
      return 0;
    case WM_PAINT:
      PaintBar(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Never erases: the text is drawn opaquely over the whole control instead,
// so a line that changes while files are copied does not flicker.
LRESULT PROTEXTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 0;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      RepaintNow(hwnd);
      return 0;
    case WM_PAINT:
      PaintText(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
