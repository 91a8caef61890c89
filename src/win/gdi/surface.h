// A framebuffer: 32-bit pixels 0x00RRGGBB, row-major, top row first.
//
// Everything the platform paints ends in a Surface: the screen, a top-level
// window's backing store, a test's tiny canvas. Device contexts (dc.h) draw
// into one; the display backends and the PNG writer only read it.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace win::gdi {

using Pixel = uint32_t;  // 0x00RRGGBB

// COLORREF is 0x00BBGGRR; pixels are stored the other way round.
constexpr Pixel ToPixel(COLORREF c) {
  return (static_cast<Pixel>(GetRValue(c)) << 16) | (static_cast<Pixel>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ToColorRef(Pixel p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// Rectangles are half-open, as in Windows: right and bottom are outside.
RECT Intersect(const RECT& a, const RECT& b);  // empty rectangles come back as {0,0,0,0}
bool IsEmpty(const RECT& r);

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  RECT bounds() const { return {0, 0, width_, height_}; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked access; callers clip first.
  Pixel* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

  // Checked access: outside the surface, At gives 0 and Set does nothing.
  Pixel At(int x, int y) const;
  void Set(int x, int y, Pixel p);

  // Discards the contents and takes the new size, filled with fill.
  void Resize(int width, int height, Pixel fill = 0);

  // Fills r (clipped to the surface).
  void Fill(const RECT& r, Pixel p);
  void Fill(Pixel p) { Fill(bounds(), p); }
  // Inverts r (each channel c becomes 255 - c), clipped to the surface.
  void Invert(const RECT& r);

  // Copies the part srcRect of src so that its top left lands at (dstX, dstY),
  // clipped to src, to this surface and to clip (in this surface's
  // coordinates; null = no further clip). src may not be this surface.
  void Blit(const Surface& src, const RECT& srcRect, int dstX, int dstY, const RECT* clip = nullptr);
  void Blit(const Surface& src, int dstX, int dstY, const RECT* clip = nullptr) {
    Blit(src, src.bounds(), dstX, dstY, clip);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace win::gdi
