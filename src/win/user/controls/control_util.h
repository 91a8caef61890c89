// Small helpers that every control of this folder shares: notifying the
// parent, reading mouse and key state, device contexts with the control's
// font, and brushes of system colours.
#pragma once

#include <string>

#include "text_layout.h"
#include "windows.h"

namespace win::user::controls {

// Sends WM_COMMAND (id, MAKELONG(hwnd, code)) to the control's parent.
void NotifyParent(HWND hwnd, WORD code);

// Client coordinates of a mouse message (signed 16-bit words).
inline POINT MousePoint(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

inline bool IsKeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The window's text as the default window procedure keeps it.
std::string WindowText(HWND hwnd);

// A brush of a system colour for the length of a scope.
class SysBrush {
 public:
  explicit SysBrush(int colorIndex) : brush_(CreateSolidBrush(GetSysColor(colorIndex))) {}
  ~SysBrush() { DeleteObject(brush_); }
  SysBrush(const SysBrush&) = delete;
  SysBrush& operator=(const SysBrush&) = delete;
  operator HBRUSH() const { return brush_; }

 private:
  HBRUSH brush_;
};

// BeginPaint/EndPaint with the control's font selected (0: the DC's own).
class PaintDC {
 public:
  PaintDC(HWND hwnd, HFONT font);
  ~PaintDC();
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  operator HDC() const { return ps_.hdc; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HGDIOBJ oldFont_ = 0;
};

// GetDC/ReleaseDC with the control's font selected, for measuring.
class MeasureDC {
 public:
  MeasureDC(HWND hwnd, HFONT font);
  ~MeasureDC();
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  operator HDC() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
  HGDIOBJ oldFont_ = 0;
};

// The character widths and line height of a font as the control draws it.
struct FontMetrics {
  CharWidths widths;
  int height = 0;
  int averageWidth = 0;
};
FontMetrics MeasureFont(HWND hwnd, HFONT font);

// Fills rect with a solid system colour.
void FillSys(HDC hdc, const RECT& rect, int colorIndex);

}  // namespace win::user::controls
