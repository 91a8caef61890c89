// Device contexts: creation over a surface, and their state calls
// (colours, background mode).
#include "gdi/dc.h"

#include "gdi/font.h"
#include "gdi/objects.h"

namespace win::gdi {

HDC CreateSurfaceDC(Surface& target, POINT origin, RECT clip) {
  DCState dc;
  dc.target = &target;
  dc.origin = origin;
  // The stored clip never reaches outside the target, whatever the caller passes.
  dc.clip = Intersect(clip, target.bounds());
  dc.brush = GetStockObject(WHITE_BRUSH);
  dc.pen = GetStockObject(BLACK_PEN);
  dc.font = SystemFont();
  return AddObject(dc);
}

void DeleteSurfaceDC(HDC hdc) {
  // The type check keeps the handle of some other GDI object from being removed here.
  if (Find<DCState>(hdc)) RemoveObject(hdc);
}

// Null for an unknown handle or one of another object type.
Surface* DCSurface(HDC hdc) {
  DCState* dc = Find<DCState>(hdc);
  return dc ? dc->target : nullptr;
}

RECT DCClip(HDC hdc) {
  DCState* dc = Find<DCState>(hdc);
  return dc ? dc->clip : RECT{0, 0, 0, 0};
}


}  // namespace win::gdi

using win::gdi::DCState;
using win::gdi::Find;

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DCState* dc = Find<DCState>(hdc);
  // Returns 0 for an unknown handle; 0 is also the value of black.
  if (!dc) return 0;
  COLORREF old = dc->bkColour;
  dc->bkColour = color;
  return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return 0;
  COLORREF old = dc->textColour;
  dc->textColour = color;
  return old;
}

COLORREF GetBkColor(HDC hdc) {
  DCState* dc = Find<DCState>(hdc);
  return dc ? dc->bkColour : 0;
}

COLORREF GetTextColor(HDC hdc) {
  DCState* dc = Find<DCState>(hdc);
  return dc ? dc->textColour : 0;
}

int SetBkMode(HDC hdc, int mode) {
  DCState* dc = Find<DCState>(hdc);
  // Only TRANSPARENT and OPAQUE are accepted; anything else, like an unknown handle, returns 0 and
  // changes nothing.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}
