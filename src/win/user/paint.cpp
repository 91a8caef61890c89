// Invalidation and painting: update rectangles, WM_PAINT, BeginPaint/EndPaint
// and GetDC/ReleaseDC over the top-level window's surface.
#include "user/paint.h"

#include <algorithm>
#include <vector>

#include "display/display.h"
#include "gdi/dc.h"
#include "user/compositor.h"
#include "user/frame.h"
#include "user/window.h"

namespace win::user {
namespace {

using win::gdi::IsEmpty;

// An empty rectangle adds nothing, so a window with no update takes the new rect as it is;
// otherwise the result is the bounding box of both.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

RECT VisibleClientInTop(Window* w) {
  // A hidden window has nothing visible. Otherwise the client rect in surface coordinates is cut
  // down by each ancestor's client area, so a child reaching past its parent shows only the shared
  // part.
  if (!w->IsShown()) return {0, 0, 0, 0};
  POINT o = w->OriginInTop();
  RECT c = w->ClientInWindow();
  RECT r{o.x + c.left, o.y + c.top, o.x + c.right, o.y + c.bottom};
  for (Window* p = w->parent; p; p = p->parent) {
    POINT po = p->OriginInTop();
    RECT pc = p->ClientInWindow();
    r = gdi::Intersect(r, {po.x + pc.left, po.y + pc.top, po.x + pc.right, po.y + pc.bottom});
  }
  return r;
}

POINT ClientOriginInTop(Window* w) {
  POINT o = w->OriginInTop();
  RECT c = w->ClientInWindow();
  return {o.x + c.left, o.y + c.top};
}

void Invalidate(Window* w, const RECT* rect, bool erase) {
  RECT client = w->ClientRect();
  // The rect is clipped to the client area; one that misses it entirely changes nothing and marks
  // nothing dirty.
  RECT r = rect ? gdi::Intersect(*rect, client) : client;
  if (IsEmpty(r)) return;
  w->update = Union(w->update, r);
  w->eraseNeeded = w->eraseNeeded || erase;
  MarkScreenDirty();
  if (w->style & WS_CLIPCHILDREN) return;
  // The parent paints over its children (no WS_CLIPCHILDREN), so what it
  // repaints of them must be painted again by them.
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    // Child rects are in the parent's client coordinates, and the overlap is moved into the
    // child's client coordinates. A child at (10,10) with a client inset of (1,1) turns
    // (20,20)-(30,30) into (9,9)-(19,19).
    RECT overlap = gdi::Intersect(r, c->rect);
    if (IsEmpty(overlap)) continue;
    // The parent's painting also covers the child's frame, so the frame must be drawn again.
    c->frameDirty = true;
    RECT inner = c->ClientInWindow();
    RECT local{overlap.left - c->rect.left - inner.left, overlap.top - c->rect.top - inner.top,
               overlap.right - c->rect.left - inner.left, overlap.bottom - c->rect.top - inner.top};
    Invalidate(c, &local, erase);
  }
}

void InvalidateAll(Window* w) {
  w->frameDirty = true;
  Invalidate(w, nullptr, true);
}

void PaintNow(Window* w) {
  DrawFrameIfDirty(w);
  if (!win::gdi::IsEmpty(w->update)) {
    Send(w, WM_PAINT, 0, 0);
    // A window procedure that does not validate would be asked forever.
    if (FromHandle(w->handle)) w->update = {0, 0, 0, 0};
  }
}

}  // namespace win::user

// --- the windows.h facade ------------------------------------------------------

using namespace win::user;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == 0) {
    // A null window invalidates every top-level window in full, frame included, whatever rect and
    // erase say.
    for (Window* w : WindowTable::Get().TopLevel()) InvalidateAll(w);
    return;
  }
  if (Window* w = FromHandle(hwnd)) Invalidate(w, rect, erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = FromHandle(hwnd);
  if (!w) return;
  if (!rect) {
    w->update = {0, 0, 0, 0};
    return;
  }
  RECT u = w->update;
  // Only a rect that covers the whole update rectangle validates it; a smaller one leaves the
  // update unchanged.
  if (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom) {
    w->update = {0, 0, 0, 0};
  }
}

void UpdateWindow(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w || !w->IsShown()) return;
  PaintNow(w);
  // The list is copied because painting may create or destroy children. Each child is checked to
  // still exist before it is updated.
  std::vector<Window*> children = w->children;
  for (Window* c : children) {
    if (FromHandle(c->handle) && (c->style & WS_VISIBLE)) UpdateWindow(c->handle);
  }
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = FromHandle(hwnd);
  if (!w || !ps) return 0;
  *ps = PAINTSTRUCT{};
  DrawFrameIfDirty(w);
  Window* top = w->TopLevel();
  // Without a surface on the top-level window no DC is made, and the update stays pending.
  if (!top->surface) return 0;
  // The update is taken and cleared before WM_ERASEBKGND, so anything invalidated while erasing is
  // kept for the next WM_PAINT.
  RECT update = win::gdi::Intersect(w->update, w->ClientRect());
  bool erase = w->eraseNeeded;
  w->update = {0, 0, 0, 0};
  w->eraseNeeded = false;
  POINT origin = ClientOriginInTop(w);
  // Drawing is clipped to both the visible client area and the update rect, each in surface
  // coordinates.
  RECT clip = win::gdi::Intersect(VisibleClientInTop(w), {origin.x + update.left, origin.y + update.top,
                                                     origin.x + update.right, origin.y + update.bottom});
  HDC hdc = win::gdi::CreateSurfaceDC(*top->surface, origin, clip);
  ps->hdc = hdc;
  ps->rcPaint = update;
  // fErase tells the procedure that the background still needs erasing. It is true only when an
  // erase was pending and WM_ERASEBKGND returned 0.
  ps->fErase = erase ? (Send(w, WM_ERASEBKGND, hdc, 0) == 0) : FALSE;
  MarkScreenDirty();
  return hdc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) win::gdi::DeleteSurfaceDC(ps->hdc);
  MarkScreenDirty();
}

HDC GetDC(HWND hwnd) {
  if (hwnd == 0) {
    win::gdi::Surface& screen = win::display::Screen();
    // A null window gets a DC over the whole screen surface, not clipped by any window.
    return win::gdi::CreateSurfaceDC(screen, {0, 0}, screen.bounds());
  }
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  Window* top = w->TopLevel();
  if (!top->surface) return 0;
  // A window DC has its origin at the client's top left and is clipped to the visible client area,
  // but not to the update rect.
  return win::gdi::CreateSurfaceDC(*top->surface, ClientOriginInTop(w), VisibleClientInTop(w));
}

int ReleaseDC(HWND, HDC hdc) {
  if (!hdc) return 0;
  win::gdi::DeleteSurfaceDC(hdc);
  MarkScreenDirty();
  // Returns 1 for any non-null DC.
  return 1;
}
