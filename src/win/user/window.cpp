/*
 * Keeps the windowing layer's two process-wide registries: window classes, matched by
 * case-insensitive name and owning instance, and windows, each found from its 16-bit handle
 * through a slot vector offset by kFirstHandle. The geometry helpers work out the client area from
 * style-based frame insets, then walk the parent chain to turn a window's position into top-level
 * surface and screen coordinates. Unregister checks the window table first, so a class that is
 * still in use stays registered. Remove parks windows until Reset, and Send calls a procedure
 * under its window's task.
 */
#include "user/window.h"

#include <strings.h>

#include <algorithm>

#include "user/dialog.h"
#include "user/metrics.h"
#include "user/task.h"

namespace win::user {
namespace {

// Window handles start above the small numbers that the program uses as
// control ids and stay clear of 0xFFFF (-1 as an id).
constexpr HWND kFirstHandle = 0x0200;
constexpr HWND kLastHandle = 0xFF00;

}  // namespace

// --- classes ---------------------------------------------------------------

ClassRegistry& ClassRegistry::Get() {
  static ClassRegistry registry;
  return registry;
}

bool ClassRegistry::Register(const WNDCLASS& wc, bool system) {
  if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) return false;
  // A name whose high bits are all zero is an integer atom, not a string, so it cannot name a
  // class here.
  if (IS_INTRESOURCE(wc.lpszClassName)) return false;
  for (auto& c : classes_) {
    // The system flag must match, so a program may register a name a system class already uses.
    // Two system classes clash by name alone, while two program classes clash only within one
    // instance.
    if (strcasecmp(c->name.c_str(), wc.lpszClassName) == 0 && (c->system == system) &&
        (system || c->instance == wc.hInstance)) {
      return false;  // already registered, as Windows refuses it
    }
  }
  auto c = std::make_unique<WindowClass>();
  c->name = wc.lpszClassName;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->classExtra = wc.cbClsExtra;
  c->windowExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->system = system;
  classes_.push_back(std::move(c));
  return true;
}

bool ClassRegistry::Unregister(const char* name, HINSTANCE instance) {
  if (!name || IS_INTRESOURCE(name)) return false;
  auto it = std::find_if(classes_.begin(), classes_.end(), [&](const auto& c) {
    return !c->system && c->instance == instance && strcasecmp(c->name.c_str(), name) == 0;
  });
  if (it == classes_.end()) return false;
  // Only live windows count. Windows in the graveyard no longer block unregistering.
  for (Window* w : WindowTable::Get().All()) {
    if (w->cls == it->get()) return false;  // still in use
  }
  classes_.erase(it);
  return true;
}

WindowClass* ClassRegistry::Find(const char* name, HINSTANCE instance) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  WindowClass* any = nullptr;
  WindowClass* system = nullptr;
  for (auto& c : classes_) {
    if (strcasecmp(c->name.c_str(), name) != 0) continue;
    // The calling instance's own class wins at once. Failing that, the first program class of
    // another instance is chosen, and then the last matching system class seen.
    if (!c->system && c->instance == instance) return c.get();
    if (c->system) {
      system = c.get();
    } else if (!any) {
      any = c.get();
    }
  }
  // A class of another instance of the same program still serves: the
  // second instance of Setup registers nothing and uses the first one's.
  return any ? any : system;
}

void ClassRegistry::Reset() { classes_.clear(); }

// --- windows ---------------------------------------------------------------

Window::Window() = default;
Window::~Window() = default;

Window* Window::TopLevel() {
  Window* w = this;
  while (w->parent) w = w->parent;
  return w;
}

RECT NonClientInsets(DWORD style, bool dialogFrame) {
  int frame = 0;
  // A thick frame outranks a dialog frame, which outranks a plain border. WS_CAPTION is
  // WS_BORDER|WS_DLGFRAME, so a captioned, non-sizing window gets kBorderWidth on each side plus
  // kCaptionHeight on top.
  if (style & WS_THICKFRAME) {
    frame = kFrameWidth;
  } else if (dialogFrame || (style & WS_CAPTION) == WS_DLGFRAME) {
    frame = kDlgFrameWidth;
  } else if (style & WS_BORDER) {
    frame = kBorderWidth;
  }
  RECT r{frame, frame, frame, frame};
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += kCaptionHeight;
  return r;
}

RECT Window::ClientInWindow() const {
  RECT in = NonClientInsets(style, dialog && (style & DS_MODALFRAME));
  RECT r{in.left, in.top, Width() - in.right, Height() - in.bottom};
  // If the window is smaller than its frame, the client area shrinks to empty instead of having a
  // negative size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RECT Window::ClientRect() const {
  RECT c = ClientInWindow();
  return {0, 0, c.right - c.left, c.bottom - c.top};
}

POINT Window::OriginInTop() const {
  POINT p{0, 0};
  // Each step adds the window's offset in its parent's client area plus that client area's inset
  // in the parent. For example, a child at (10,5) in a dialog with client inset (3,22) yields
  // (13,27). The top-level window's own rect is never added.
  for (const Window* w = this; w->parent; w = w->parent) {
    RECT pc = w->parent->ClientInWindow();
    p.x += w->rect.left + pc.left;
    p.y += w->rect.top + pc.top;
  }
  return p;
}

POINT Window::ClientOriginOnScreen() const {
  const Window* top = this;
  while (top->parent) top = top->parent;
  POINT o = OriginInTop();
  RECT c = ClientInWindow();
  // Starts from the top-level window's screen position, adds the offset within its surface, then
  // adds this window's own client inset.
  return {top->rect.left + o.x + c.left, top->rect.top + o.y + c.top};
}

bool Window::IsShown() const {
  for (const Window* w = this; w; w = w->parent) {
    if (!(w->style & WS_VISIBLE)) return false;
  }
  return true;
}

bool Window::IsEnabledDeep() const {
  for (const Window* w = this; w; w = w->parent) {
    if (w->style & WS_DISABLED) return false;
  }
  return true;
}

bool Window::ClassIs(const char* name) const { return cls && strcasecmp(cls->name.c_str(), name) == 0; }

WindowTable& WindowTable::Get() {
  static WindowTable table;
  return table;
}

Window* WindowTable::Find(HWND hwnd) const {
  // Small numbers such as control ids and 0 are never windows. Slots emptied by Remove hold null,
  // so stale handles resolve to nullptr.
  if (hwnd < kFirstHandle) return nullptr;
  size_t i = static_cast<size_t>(hwnd - kFirstHandle);
  if (i >= windows_.size()) return nullptr;
  return windows_[i].get();
}

Window& WindowTable::Add(std::unique_ptr<Window> window) {
  // Handles are not reused within a run; a run that makes more windows than
  // the 16-bit handle space holds reuses the lowest free slot.
  size_t slot = windows_.size();
  // Once the next fresh handle would pass kLastHandle, the scan takes the lowest slot that Remove
  // has emptied.
  if (kFirstHandle + slot > kLastHandle) {
    slot = 0;
    while (slot < windows_.size() && windows_[slot]) ++slot;
  }
  window->handle = static_cast<HWND>(kFirstHandle + slot);
  if (slot == windows_.size()) windows_.push_back(nullptr);
  windows_[slot] = std::move(window);
  return *windows_[slot];
}

void WindowTable::Remove(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  std::erase(topLevel_, w);
  // Moving the window to the graveyard leaves its slot null while keeping the object alive until
  // Reset.
  graveyard_.push_back(std::move(windows_[static_cast<size_t>(hwnd - kFirstHandle)]));
}

void WindowTable::BringToTop(Window* w) {
  auto it = std::find(topLevel_.begin(), topLevel_.end(), w);
  if (it == topLevel_.end()) return;
  topLevel_.erase(it);
  // Index 0 is the front window. A window not on the list is left alone.
  topLevel_.insert(topLevel_.begin(), w);
}

void WindowTable::Reset() {
  topLevel_.clear();
  windows_.clear();
  graveyard_.clear();
}

std::vector<Window*> WindowTable::All() const {
  std::vector<Window*> all;
  for (auto& w : windows_) {
    if (w) all.push_back(w.get());
  }
  return all;
}

LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // A missing window or procedure answers 0 without switching tasks.
  if (!w || !w->proc) return 0;
  TaskSwitch to(w->task);
  return w->proc(w->handle, message, wParam, lParam);
}

}  // namespace win::user
