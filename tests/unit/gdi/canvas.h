// A tiny surface with a device context over it, for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gdi/dc.h"
#include "gdi/surface.h"

namespace gditest {

using win::gdi::Pixel;
using win::gdi::Surface;

constexpr Pixel kGrey = 0x808080;  // untouched background: no GDI call paints it by default
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
constexpr Pixel kBlue = 0x0000FF;

struct Canvas {
  Surface surface;
  HDC dc;
  Canvas(int w, int h, Pixel fill = kGrey, POINT origin = {0, 0})
      : surface(w, h, fill), dc(win::gdi::CreateSurfaceDC(surface, origin, surface.bounds())) {}
  Canvas(int w, int h, Pixel fill, POINT origin, RECT clip)
      : surface(w, h, fill), dc(win::gdi::CreateSurfaceDC(surface, origin, clip)) {}
  ~Canvas() { win::gdi::DeleteSurfaceDC(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Pixel at(int x, int y) const { return surface.At(x, y); }
};

inline bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The surface as text, one character a pixel, for readable failure messages.
inline std::string Picture(const Surface& s) {
  std::string out;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      Pixel p = s.At(x, y);
      out += p == kGrey ? '.' : p == kWhite ? 'w' : p == kBlack ? '#' : p == kBlue ? 'b' : '?';
    }
    out += '\n';
  }
  return out;
}

// "" when both surfaces hold the same pixels, else where they first differ.
inline std::string FirstDifference(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.At(x, y) != b.At(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.At(x, y)) + " vs " +
               std::to_string(b.At(x, y));
  return "";
}

// Ink pixels: those that differ from the background colour.
inline int CountOther(const Surface& s, Pixel background) {
  int n = 0;
  for (Pixel p : s.pixels()) n += p != background;
  return n;
}

}  // namespace gditest
