// The GDI object table: brushes, pens, fonts, icons and device contexts
// behind 16-bit handles.
//
// Handles start at kFirstHandle so that they can never be mistaken for a
// system colour index + 1 (1..21), which Windows accepts wherever a brush is
// expected (a class background, FillRect). Stock objects are made on first
// use and never deleted.
#pragma once

#include <variant>

#include "gdi/icons.h"
#include "gdi/surface.h"
#include "windows.h"

namespace win::gdi {

class Font;

struct Brush {
  Pixel colour = 0;
  bool hollow = false;
};

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  Pixel colour = 0;
  bool null = false;
};

struct DCState {
  Surface* target = nullptr;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};  // target coordinates, inside the target
  COLORREF bkColour = RGB(255, 255, 255);
  COLORREF textColour = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  POINT position{0, 0};
};

struct FontRef {
  const Font* font;
};

using Object = std::variant<Brush, Pen, FontRef, IconImage, DCState>;

constexpr WORD kFirstHandle = 0x4000;
// A system colour index + 1 used as a brush (COLOR_WINDOW + 1 and so on).
constexpr WORD kLastSysColourBrush = COLOR_BTNHIGHLIGHT + 1;

// Stores an object and returns its handle; 0 when all handles are taken.
HANDLE AddObject(Object object, bool stock = false);
// The object behind a handle, or null.
Object* FindObject(HANDLE handle);
template <class T>
T* Find(HANDLE handle) {
  Object* o = FindObject(handle);
  return o ? std::get_if<T>(o) : nullptr;
}
// Removes a non-stock object; false for stock objects and unknown handles.
bool RemoveObject(HANDLE handle);
bool IsStock(HANDLE handle);

// Logical coordinates of a DC to coordinates of its target.
inline RECT ToTarget(const DCState& dc, RECT r) {
  return {r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x, r.bottom + dc.origin.y};
}

// The colour a brush handle paints with: a brush, a system colour index + 1,
// or nothing (null brush, unknown handle).
bool BrushColour(HBRUSH brush, Pixel* colour);

}  // namespace win::gdi
