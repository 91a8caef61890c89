// STATIC: text (wrapped, centred, right-aligned or on one line), icons and
// plain rectangles and frames.
#include "control_util.h"
#include "controls.h"
#include "state_map.h"

namespace win::user::controls {
namespace {

// The low four style bits choose the static type compared against the SS_ values below.
constexpr DWORD kTypeMask = 0x0F;

struct StaticState {
  HFONT font = 0;
  HICON icon = 0;
};

StateMap<StaticState>& States() {
  static StateMap<StaticState> states;
  return states;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The icon named by the window's text, from the instance that made the
// window. An SS_ICON static takes the icon's size, as in Windows.
void LoadNamedIcon(HWND hwnd, StaticState& st, const std::string& name) {
  // An empty name gives no icon. The window is resized to the system icon size only when the load
  // succeeds.
  st.icon = name.empty() ? 0 : LoadIcon(GetWindowWord(hwnd, GWW_HINSTANCE), name.c_str());
  if (st.icon)
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

UINT TextFormat(DWORD style) {
  // SS_NOPREFIX makes DrawText show an ampersand as itself.
  UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & kTypeMask) {
    case SS_CENTER: return DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | prefix;
    case SS_RIGHT: return DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS | prefix;
    case SS_LEFTNOWORDWRAP: return DT_LEFT | DT_EXPANDTABS | prefix;
    // SS_SIMPLE draws one line with no wrapping and no tab expansion.
    case SS_SIMPLE: return DT_LEFT | DT_SINGLELINE | prefix;
    default: return DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | prefix;
  }
}

void Paint(HWND hwnd, StaticState& st) {
  PaintDC dc(hwnd, st.font);
  if (!dc) return;
  RECT r;
  GetClientRect(hwnd, &r);
  DWORD style = Style(hwnd);
  switch (style & kTypeMask) {
    // The rectangle types fill the client area with a system colour and draw no text.
    case SS_BLACKRECT: FillSys(dc, r, COLOR_WINDOWFRAME); return;
    case SS_GRAYRECT: FillSys(dc, r, COLOR_BTNSHADOW); return;
    case SS_WHITERECT: FillSys(dc, r, COLOR_WINDOW); return;
    case SS_BLACKFRAME: {
      // The frame is the window colour inside a one-pixel frame in the frame colour.
      FillSys(dc, r, COLOR_WINDOW);
      SysBrush black(COLOR_WINDOWFRAME);
      FrameRect(dc, &r, black);
      return;
    }
    case SS_ICON:
      FillSys(dc, r, COLOR_WINDOW);
      // The icon is drawn at the client origin.
      if (st.icon) DrawIcon(dc, 0, 0, st.icon);
      return;
    default: break;
  }
  // The background is filled here because WM_ERASEBKGND returns 1 without erasing.
  FillSys(dc, r, COLOR_WINDOW);
  std::string text = WindowText(hwnd);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(style));
}

}  // namespace

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_CREATE replaces any state that Get made for earlier messages. The local shared_ptr keeps
  // the state alive for the whole call, even across WM_NCDESTROY.
  std::shared_ptr<StaticState> st = message == WM_CREATE ? States().Create(hwnd) : States().Get(hwnd);
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // For SS_ICON, the creation text names the icon to load.
      if ((Style(hwnd) & kTypeMask) == SS_ICON && cs && cs->lpszName) LoadNamedIcon(hwnd, *st, cs->lpszName);
      return 0;
    }
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *st); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // DefWindowProc stores the text first, so WindowText reads the new icon name.
      if ((Style(hwnd) & kTypeMask) == SS_ICON) LoadNamedIcon(hwnd, *st, WindowText(hwnd));
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT:
      st->font = static_cast<HFONT>(wParam);
      // A nonzero lParam asks for a redraw with the new font.
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return st->font;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: {
      HICON old = st->icon;
      st->icon = static_cast<HICON>(wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      // The old icon is returned. Unlike the name path, this does not resize the window.
      return old;
    }
    case STM_GETICON: return st->icon;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::user::controls
