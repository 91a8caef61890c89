// Device contexts over a Surface: the platform's side of an HDC.
//
// USER makes a DC for every BeginPaint/GetDC with CreateSurfaceDC; all the
// painting calls of windows.h (FillRect, ExtTextOut, ...) then draw through it.
// A DC maps logical (0,0) to `origin` in its target surface and clips every
// drawing to `clip`, given in target coordinates.
#pragma once

#include "gdi/surface.h"
#include "windows.h"

namespace win::gdi {

// A new DC with the default state: background white, text black, background
// mode OPAQUE, the white brush, the black pen, the system font, current
// position (0,0). The clip is cut to the target's bounds. The target must
// outlive the DC. Returns 0 only when the handle space is exhausted.
HDC CreateSurfaceDC(Surface& target, POINT origin, RECT clip);
// Frees the DC (objects selected into it are not deleted). Unknown handles
// are ignored.
void DeleteSurfaceDC(HDC hdc);

// For the tests: the DC's target and clip (target coordinates); null / an
// empty rectangle for an unknown handle.
Surface* DCSurface(HDC hdc);
RECT DCClip(HDC hdc);

}  // namespace win::gdi
