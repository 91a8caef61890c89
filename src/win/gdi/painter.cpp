// The shape and pixel calls of windows.h: rectangles, lines, ellipses,
// pixels, pattern blits and icons, all clipped to the DC.
#include <algorithm>
#include <cstdlib>

#include "gdi/icons.h"
#include "gdi/objects.h"

namespace win::gdi {
namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

// ROP codes that PatBlt understands besides PATCOPY.
constexpr DWORD kPatInvert = 0x005A0049;
constexpr DWORD kDstInvert = 0x00550009;
constexpr DWORD kBlackness = 0x00000042;
constexpr DWORD kWhiteness = 0x00FF0062;

void FillTarget(DCState& dc, RECT r, Pixel colour) { dc.target->Fill(Intersect(ToTarget(dc, r), dc.clip), colour); }

bool InClip(const DCState& dc, int tx, int ty) {
  return tx >= dc.clip.left && tx < dc.clip.right && ty >= dc.clip.top && ty < dc.clip.bottom;
}

// Plots pixel `step` of a line drawn with the DC's pen at logical (x, y).
// Dotted pens draw every other pixel and fill the gaps with the background
// colour in OPAQUE mode, as styled lines do.
void Plot(DCState& dc, const Pen& pen, int x, int y, int step) {
  Pixel colour = pen.colour;
  if (pen.style == PS_DOT && (step & 1)) {
    if (dc.bkMode != OPAQUE) return;
    colour = ToPixel(dc.bkColour);
  }
  int w = pen.width;
  int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
  for (int py = y0; py < y0 + w; ++py)
    for (int px = x0; px < x0 + w; ++px) {
      int tx = px + dc.origin.x, ty = py + dc.origin.y;
      if (InClip(dc, tx, ty)) dc.target->Row(ty)[tx] = colour;
    }
}

// Bresenham from (x0, y0) towards (x1, y1), the end point left out, as
// LineTo draws. Returns the number of pixels plotted.
int Line(DCState& dc, const Pen& pen, int x0, int y0, int x1, int y1, int step) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int n = 0;
  while (x0 != x1 || y0 != y1) {
    Plot(dc, pen, x0, y0, step + n++);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  return n;
}

const Pen* CurrentPen(const DCState& dc) {
  const Pen* pen = Find<Pen>(dc.pen);
  return pen && !pen->null ? pen : nullptr;
}

// Inside test of the ellipse that fills the box (l, t, r, b), by pixel
// centres, in integers: ((2x+1-(l+r))/W)^2 + ((2y+1-(t+b))/H)^2 <= 1.
bool InEllipse(int x, int y, int l, int t, int r, int b) {
  int64_t w = r - l, h = b - t;
  int64_t ex = 2 * x + 1 - (l + r), ey = 2 * y + 1 - (t + b);
  return ex * ex * h * h + ey * ey * w * w <= w * w * h * h;
}

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DCState* dc = Find<DCState>(hdc);
  Pixel colour;
  if (!dc || !rect) return 0;
  if (BrushColour(brush, &colour)) FillTarget(*dc, *rect, colour);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DCState* dc = Find<DCState>(hdc);
  Pixel colour;
  if (!dc || !rect) return 0;
  if (IsEmpty(*rect) || !BrushColour(brush, &colour)) return 1;
  const RECT& r = *rect;
  FillTarget(*dc, {r.left, r.top, r.right, r.top + 1}, colour);
  FillTarget(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  FillTarget(*dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
  FillTarget(*dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
  return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc || !rect) return;
  dc->target->Invert(Intersect(ToTarget(*dc, *rect), dc->clip));
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc || !rect || IsEmpty(*rect)) return;
  const RECT& r = *rect;
  // Every other pixel of the border is inverted, so that a second call with
  // the same rectangle takes the focus rectangle away again. Each border
  // pixel is visited once, corners included.
  auto flip = [&](int x, int y) {
    if ((x + y) & 1) return;
    int tx = x + dc->origin.x, ty = y + dc->origin.y;
    if (InClip(*dc, tx, ty)) dc->target->Row(ty)[tx] ^= 0x00FFFFFF;
  };
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return FALSE;
  RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
  RECT t = Intersect(ToTarget(*dc, r), dc->clip);
  Pixel colour = 0;
  bool hasBrush = BrushColour(dc->brush, &colour);
  switch (rop) {
    case PATCOPY:
      if (hasBrush) dc->target->Fill(t, colour);
      return TRUE;
    case kPatInvert:
      if (hasBrush)
        for (int ty = t.top; ty < t.bottom; ++ty)
          for (int tx = t.left; tx < t.right; ++tx) dc->target->Row(ty)[tx] ^= colour;
      return TRUE;
    case kDstInvert: dc->target->Invert(t); return TRUE;
    case kBlackness: dc->target->Fill(t, 0x000000); return TRUE;
    case kWhiteness: dc->target->Fill(t, 0xFFFFFF); return TRUE;
    default: return FALSE;
  }
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return FALSE;
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  const Pen* pen = CurrentPen(*dc);
  Pixel colour;
  if (!pen) {
    // Without a pen the figure is one pixel smaller on the right and at the
    // bottom, as in Windows: the outline would have covered that edge.
    if (BrushColour(dc->brush, &colour)) FillTarget(*dc, {r.left, r.top, r.right - 1, r.bottom - 1}, colour);
    return TRUE;
  }
  int w = pen->width;
  if (BrushColour(dc->brush, &colour)) FillTarget(*dc, {r.left + w, r.top + w, r.right - w, r.bottom - w}, colour);
  Pen thin = *pen;
  thin.width = 1;
  for (int i = 0; i < w && r.right - r.left > 2 * i && r.bottom - r.top > 2 * i; ++i) {
    int l = r.left + i, t = r.top + i, rr = r.right - 1 - i, b = r.bottom - 1 - i;
    if (l == rr) {
      Line(*dc, thin, l, t, l, b + 1, 0);
      continue;
    }
    if (t == b) {
      Line(*dc, thin, l, t, rr + 1, t, 0);
      continue;
    }
    int step = Line(*dc, thin, l, t, rr, t, 0);
    step += Line(*dc, thin, rr, t, rr, b, step);
    step += Line(*dc, thin, rr, b, l, b, step);
    Line(*dc, thin, l, b, l, t, step);
  }
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return FALSE;
  int l = std::min(left, right), r = std::max(left, right);
  int t = std::min(top, bottom), b = std::max(top, bottom);
  if (r - l < 1 || b - t < 1) return TRUE;
  const Pen* pen = CurrentPen(*dc);
  Pixel fill = 0;
  bool hasBrush = BrushColour(dc->brush, &fill);
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      if (!InEllipse(x, y, l, t, r, b)) continue;
      // The outline: inside pixels with a 4-neighbour outside, which makes a
      // thin 8-connected ring.
      bool edge = !InEllipse(x - 1, y, l, t, r, b) || !InEllipse(x + 1, y, l, t, r, b) ||
                  !InEllipse(x, y - 1, l, t, r, b) || !InEllipse(x, y + 1, l, t, r, b);
      int tx = x + dc->origin.x, ty = y + dc->origin.y;
      if (!InClip(*dc, tx, ty)) continue;
      if (edge && pen)
        dc->target->Row(ty)[tx] = pen->colour;
      else if (hasBrush)
        dc->target->Row(ty)[tx] = fill;
    }
  }
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return 0;
  POINT old = dc->position;
  dc->position = {x, y};
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL LineTo(HDC hdc, int x, int y) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return FALSE;
  if (const Pen* pen = CurrentPen(*dc)) Line(*dc, *pen, dc->position.x, dc->position.y, x, y, 0);
  dc->position = {x, y};
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return kInvalidColour;
  int tx = x + dc->origin.x, ty = y + dc->origin.y;
  if (!InClip(*dc, tx, ty)) return kInvalidColour;
  dc->target->Row(ty)[tx] = ToPixel(color);
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return kInvalidColour;
  int tx = x + dc->origin.x, ty = y + dc->origin.y;
  if (!InClip(*dc, tx, ty)) return kInvalidColour;
  return ToColorRef(dc->target->Row(ty)[tx]);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  DCState* dc = Find<DCState>(hdc);
  const IconImage* image = IconFromHandle(icon);
  if (!dc || !image) return FALSE;
  for (int iy = 0; iy < image->height; ++iy)
    for (int ix = 0; ix < image->width; ++ix) {
      uint32_t p = image->argb[static_cast<size_t>(iy) * image->width + ix];
      int tx = x + ix + dc->origin.x, ty = y + iy + dc->origin.y;
      if ((p >> 24) && InClip(*dc, tx, ty)) dc->target->Row(ty)[tx] = p & 0x00FFFFFF;
    }
  return TRUE;
}
