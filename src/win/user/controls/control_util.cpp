/*
 * Helpers shared by the controls: WM_COMMAND notification to the parent, reading the text the
 * default procedure stores, scope-bound device contexts that select a font and restore the old
 * one, per-character width tables, and solid fills in system colours. MeasureFont relies on
 * MeasureDC, so its metrics reflect the control's own font.
 */
#include "control_util.h"

#include <vector>

namespace win::user::controls {
namespace {

// Tab stops of edits fall every eight average character widths, as in
// Windows (32 dialog units).
constexpr int kTabChars = 8;

}  // namespace

void NotifyParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // The parent receives the control id in wParam, and the handle and notification code packed into
  // lParam.
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELONG(hwnd, code));
}

std::string WindowText(HWND hwnd) {
  // Reads through DefWindowProc, so the stored window text is returned even for a control that
  // answers WM_GETTEXT itself.
  int length = static_cast<int>(DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  // The room passed in wParam is capped at 0xFFFF.
  int got = static_cast<int>(DefWindowProc(hwnd, WM_GETTEXT, static_cast<WPARAM>(buffer.size() > 0xFFFF ? 0xFFFF : buffer.size()),
                                           reinterpret_cast<LPARAM>(buffer.data())));
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

PaintDC::PaintDC(HWND hwnd, HFONT font) : hwnd_(hwnd) {
  BeginPaint(hwnd, &ps_);
  // The old font is kept only when one was selected, and the destructor restores only then.
  if (font && ps_.hdc) oldFont_ = SelectObject(ps_.hdc, font);
}

PaintDC::~PaintDC() {
  if (oldFont_) SelectObject(ps_.hdc, oldFont_);
  EndPaint(hwnd_, &ps_);
}

MeasureDC::MeasureDC(HWND hwnd, HFONT font) : hwnd_(hwnd), hdc_(GetDC(hwnd)) {
  if (font && hdc_) oldFont_ = SelectObject(hdc_, font);
}

MeasureDC::~MeasureDC() {
  if (oldFont_) SelectObject(hdc_, oldFont_);
  if (hdc_) ReleaseDC(hwnd_, hdc_);
}

FontMetrics MeasureFont(HWND hwnd, HFONT font) {
  FontMetrics m;
  MeasureDC dc(hwnd, font);
  if (!dc) return m;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  m.height = tm.tmHeight;
  m.averageWidth = tm.tmAveCharWidth;
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    // The low word of the extent is the character's width.
    m.widths.width[c] = LOWORD(GetTextExtent(dc, &ch, 1));
  }
  // Tab stops follow the average width: an average of 7 pixels gives 56; a zero average falls back
  // to 1, giving 8.
  m.widths.tabWidth = kTabChars * (m.averageWidth > 0 ? m.averageWidth : 1);
  return m;
}

void FillSys(HDC hdc, const RECT& rect, int colorIndex) {
  SysBrush brush(colorIndex);
  FillRect(hdc, &rect, brush);
}

}  // namespace win::user::controls
