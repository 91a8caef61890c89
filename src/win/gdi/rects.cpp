// The rectangle helpers of windows.h. Rectangles are half-open: right and
// bottom lie outside.
#include <algorithm>

#include "gdi/surface.h"
#include "windows.h"

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect) *rect = {left, top, right, bottom};
}

void SetRectEmpty(RECT* rect) { SetRect(rect, 0, 0, 0, 0); }

void CopyRect(RECT* dst, const RECT* src) {
  if (dst && src) *dst = *src;
}

// Positive amounts grow each side, negative ones shrink it with no check: {0,0,10,10} with dx = dy
// = -6 becomes {6,6,4,4}, which is empty.
void InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return;
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
}

void OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

// A null pointer counts as empty.
BOOL IsRectEmpty(const RECT* rect) { return !rect || win::gdi::IsEmpty(*rect); }

// With no overlap dst receives {0,0,0,0}, as Intersect gives.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  *dst = win::gdi::Intersect(*a, *b);
  return !win::gdi::IsEmpty(*dst);
}

// Two non-empty rectangles give their bounding box: {0,0,2,2} and {5,5,6,6} give {0,0,6,6}.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty rectangle adds nothing to the union.
  bool ea = win::gdi::IsEmpty(*a), eb = win::gdi::IsEmpty(*b);
  if (ea && eb) {
    *dst = {0, 0, 0, 0};
    return FALSE;
  }
  if (ea) {
    *dst = *b;
  } else if (eb) {
    *dst = *a;
  } else {
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

// Half-open: a point on the right or bottom edge is outside.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}
