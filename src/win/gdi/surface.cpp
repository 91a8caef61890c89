// Surface: the framebuffer that all painting ends in.
#include "gdi/surface.h"

#include <algorithm>

namespace win::gdi {

// Zero width or height counts as empty, as does a rectangle whose right lies left of its left.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Every empty result comes back as {0,0,0,0}, so callers looping top to bottom and left to right
// simply do nothing.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) return {0, 0, 0, 0};
  return r;
}

Surface::Surface(int width, int height, Pixel fill) { Resize(width, height, fill); }

// Negative sizes are clamped to 0, and the old pixels are always discarded.
void Surface::Resize(int width, int height, Pixel fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

Pixel Surface::At(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }

void Surface::Set(int x, int y, Pixel p) {
  if (Contains(x, y)) Row(y)[x] = p;
}

// Clipping to bounds first keeps the unchecked Row access inside the pixel buffer.
void Surface::Fill(const RECT& r, Pixel p) {
  RECT c = Intersect(r, bounds());
  for (int y = c.top; y < c.bottom; ++y) std::fill(Row(y) + c.left, Row(y) + c.right, p);
}

// XOR with 0x00FFFFFF turns each channel c into 255 - c and leaves the top byte as it was.
void Surface::Invert(const RECT& r) {
  RECT c = Intersect(r, bounds());
  for (int y = c.top; y < c.bottom; ++y)
    for (Pixel* p = Row(y) + c.left; p != Row(y) + c.right; ++p) *p ^= 0x00FFFFFF;
}

void Surface::Blit(const Surface& src, const RECT& srcRect, int dstX, int dstY, const RECT* clip) {
  RECT from = Intersect(srcRect, src.bounds());
  if (IsEmpty(from)) return;
  // The destination rectangle of what survived the source clip, then the
  // destination clips; map back to find where in the source to start.
  int dx = dstX + (from.left - srcRect.left);
  // Example: srcRect {-2,0,4,3} on a 10x10 source gives from {0,0,4,3}, so the copy starts 2
  // pixels right of dstX.
  int dy = dstY + (from.top - srcRect.top);
  RECT to{dx, dy, dx + (from.right - from.left), dy + (from.bottom - from.top)};
  to = Intersect(to, bounds());
  if (clip) to = Intersect(to, *clip);
  if (IsEmpty(to)) return;
  // Whatever the destination clip cut off at the left or top is skipped in the source too, so
  // pixels stay aligned.
  int sx = from.left + (to.left - dx);
  int sy = from.top + (to.top - dy);
  for (int y = to.top; y < to.bottom; ++y) {
    const Pixel* s = src.Row(sy + (y - to.top)) + sx;
    std::copy(s, s + (to.right - to.left), Row(y) + to.left);
  }
}

}  // namespace win::gdi
