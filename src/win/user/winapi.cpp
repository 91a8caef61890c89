// Windows: creation, destruction, showing, placement, enabling, classes.
#include <string>
#include <vector>

#include "script/trace.h"
#include "user/compositor.h"
#include "user/dialog.h"
#include "user/frame.h"
#include "user/input.h"
#include "user/metrics.h"
#include "user/paint.h"
#include "user/scheduler.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {
namespace {

void Unlink(Window* w) {
  if (w->parent) {
    std::erase(w->parent->children, w);
  }
}

// The destroying flag makes any re-entry return at once, for example a WM_DESTROY handler that
// destroys the window again. The parent's area is invalidated while the old rectangle is still
// known, and owned pop-ups go before the owner gets WM_DESTROY. Children are destroyed between
// WM_DESTROY and WM_NCDESTROY. Only then are its timers and queued messages dropped and the handle
// removed.
void Destroy(Window* w) {
  if (w->destroying) return;
  w->destroying = true;
  HWND handle = w->handle;
  bool wasShown = w->IsShown();
  if (wasShown && w->parent) {
    RECT r = w->rect;
    Invalidate(w->parent, &r, true);
  }
  w->style &= ~WS_VISIBLE;
  MarkScreenDirty();
  // Owned pop-ups go with their owner.
  for (Window* other : WindowTable::Get().All()) {
    if (other->owner == w && !other->destroying) Destroy(other);
  }
  ForgetWindow(w);
  Send(w, WM_DESTROY, 0, 0);
  // The list is copied because each child's Destroy unlinks it from w->children during the loop.
  std::vector<Window*> children = w->children;
  for (Window* c : children) Destroy(c);
  Send(w, WM_NCDESTROY, 0, 0);
  KillTimersOf(handle);
  // Messages for the handle are dropped from every task's queue, not only the owning task's.
  for (auto& t : Tasks::Get().All()) t->queue.DropFor(handle);
  Unlink(w);
  WindowTable::Get().Remove(handle);
}

// When the flag already has the wanted value, the only effect is re-activating a visible top-level
// window. WM_SHOWWINDOW goes out before the flag changes.
void SetVisible(Window* w, bool visible, bool activate) {
  bool was = (w->style & WS_VISIBLE) != 0;
  if (was == visible) {
    if (visible && activate && w->IsTopLevel()) Activate(w);
    return;
  }
  Send(w, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  // The handler of WM_SHOWWINDOW may have destroyed the window.
  if (!FromHandle(w->handle)) return;
  if (visible) {
    w->style |= WS_VISIBLE;
    InvalidateAll(w);
    if (w->IsTopLevel() && activate) Activate(w);
    // A dialog that is really on screen requests a screenshot: "message" for a message box,
    // otherwise "dialog" plus the template id. Template 105 gives "dialog105", and only a nonzero
    // id is traced.
    if (w->dialog && w->IsShown()) {
      if (w->dialog->isMessageBox) {
        RequestScreenshot("message");
      } else {
        if (w->dialog->templateId && trace::Enabled()) {
          trace::Event("dialog " + std::to_string(w->dialog->templateId) + " shown");
        }
        RequestScreenshot("dialog" + std::to_string(w->dialog->templateId));
      }
    }
  } else {
    w->style &= ~WS_VISIBLE;
    if (w->parent) {
      RECT r = w->rect;
      Invalidate(w->parent, &r, true);
    }
    // Hiding a top-level window passes activation on to another window.
    if (w->IsTopLevel()) ActivateNext(w);
  }
  MarkScreenDirty();
}

// A move keeps the size and a resize keeps the left and top; a negative size counts as 0. For
// example, {10,10,110,60} moved to (20,30) becomes {20,30,120,80}. If nothing changes, no message
// is sent.
void Place(Window* w, int x, int y, int cx, int cy, bool move, bool size) {
  RECT old = w->rect;
  RECT r = old;
  if (move) {
    r.right = x + (r.right - r.left);
    r.bottom = y + (r.bottom - r.top);
    r.left = x;
    r.top = y;
  }
  if (size) {
    r.right = r.left + (cx < 0 ? 0 : cx);
    r.bottom = r.top + (cy < 0 ? 0 : cy);
  }
  if (r.left == old.left && r.top == old.top && r.right == old.right && r.bottom == old.bottom) return;
  bool resized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
  if (w->parent && (w->style & WS_VISIBLE)) Invalidate(w->parent, &old, true);
  w->rect = r;
  if (w->IsTopLevel() && resized && w->surface) w->surface->Resize(w->Width(), w->Height());
  // A child is repainted even when it only moves; a top-level window that only moves is not
  // invalidated.
  if (resized || w->parent) InvalidateAll(w);
  MarkScreenDirty();
  if (r.left != old.left || r.top != old.top) {
    RECT inner = w->ClientInWindow();
    // WM_MOVE reports where the client area starts: the window's origin plus the client offset
    // inside the frame.
    Send(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left + inner.left), static_cast<WORD>(r.top + inner.top)));
  }
  // WM_SIZE is skipped if a WM_MOVE handler destroyed the window; it reports the client width and
  // height.
  if (resized && FromHandle(w->handle)) {
    RECT client = w->ClientRect();
    Send(w, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
}

}  // namespace

ScreenSize& Screen() {
  static ScreenSize size;
  return size;
}

}  // namespace win::user

using namespace win::user;

BOOL RegisterClass(const WNDCLASS* wc) { return wc && ClassRegistry::Get().Register(*wc, false) ? TRUE : FALSE; }

BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
  return ClassRegistry::Get().Unregister(className, hInstance) ? TRUE : FALSE;
}

// Returns 0 for an unknown class, a parent handle that does not exist, or WS_CHILD without a
// parent. WS_VISIBLE is held back until WM_CREATE has run, then applied through ShowWindow.
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE hInstance, void* param) {
  WindowClass* cls = ClassRegistry::Get().Find(className, hInstance);
  if (!cls) return 0;
  Window* parentWindow = FromHandle(parent);
  if (parent && !parentWindow) return 0;
  bool child = (style & WS_CHILD) != 0;
  if (child && !parentWindow) return 0;

  auto owned = std::make_unique<Window>();
  Window& w = WindowTable::Get().Add(std::move(owned));
  w.cls = cls;
  w.proc = cls->proc;
  w.task = &Tasks::Get().Current();
  w.instance = hInstance;
  w.style = style & ~WS_VISIBLE;
  // A title given as an integer resource id leaves the text empty.
  w.text = title && !IS_INTRESOURCE(title) ? title : "";
  w.extra.assign(static_cast<size_t>(cls->windowExtra), 0);
  // CW_USEDEFAULT in x also overrides y, and in width also overrides height. On a 640x480 screen
  // this gives (80,60) and 480x360.
  if (x == CW_USEDEFAULT) {
    x = Screen().width / 8;
    y = Screen().height / 8;
  }
  if (width == CW_USEDEFAULT) {
    width = Screen().width * 3 / 4;
    height = Screen().height * 3 / 4;
  }
  w.rect = {x, y, x + (width < 0 ? 0 : width), y + (height < 0 ? 0 : height)};
  if (child) {
    w.parent = parentWindow;
    // The child id is the low 16 bits of menuOrId, sign-extended.
    w.id = static_cast<int>(static_cast<SHORT>(menuOrId));
    // A new child goes last among its siblings, while a new top-level window goes first in the
    // top-level list.
    parentWindow->children.push_back(&w);
  } else {
    // A pop-up's owner is the top-level ancestor of the window given as parent.
    w.owner = parentWindow ? parentWindow->TopLevel() : nullptr;
    w.surface = std::make_unique<win::gdi::Surface>(w.Width(), w.Height());
    WindowTable::Get().TopLevel().insert(WindowTable::Get().TopLevel().begin(), &w);
  }
  HWND handle = w.handle;

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = hInstance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = className;
  // A WM_CREATE result of -1 destroys the window. A handler that destroyed it itself also makes
  // the call return 0.
  if (Send(&w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  if (!FromHandle(handle)) return 0;
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) return FALSE;
  Destroy(w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

BOOL ShowWindow(HWND hwnd, int cmdShow) {
  Window* w = FromHandle(hwnd);
  if (!w) return FALSE;
  BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  // SW_HIDE hides, and SW_SHOWNOACTIVATE shows without activating. Every other command shows and
  // activates, and the result is the previous visibility flag.
  SetVisible(w, cmdShow != SW_HIDE, cmdShow != SW_SHOWNOACTIVATE && cmdShow != SW_HIDE);
  return was;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w && w->IsShown() ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FromHandle(hwnd);
  if (!w) return FALSE;
  // Placement comes before the z-order, and showing or hiding comes last. With both SWP_SHOWWINDOW
  // and SWP_HIDEWINDOW set, the window ends up hidden. An insertAfter other than HWND_TOP or
  // HWND_BOTTOM leaves the order unchanged.
  Place(w, x, y, cx, cy, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
  if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOP) {
    if (w->IsTopLevel()) {
      WindowTable::Get().BringToTop(w);
    } else {
      auto& siblings = w->parent->children;
      std::erase(siblings, w);
      siblings.insert(siblings.begin(), w);
    }
    MarkScreenDirty();
  } else if (!(flags & SWP_NOZORDER) && insertAfter == HWND_BOTTOM) {
    // Behind every sibling: a window that must not cover the others.
    auto& siblings = w->IsTopLevel() ? WindowTable::Get().TopLevel() : w->parent->children;
    std::erase(siblings, w);
    siblings.push_back(w);
    MarkScreenDirty();
  }
  if (flags & SWP_SHOWWINDOW) SetVisible(w, true, !(flags & SWP_NOACTIVATE));
  if (flags & SWP_HIDEWINDOW) SetVisible(w, false, false);
  return TRUE;
}

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // The repaint flag is ignored, and the z-order and activation stay as they are.
  SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = FromHandle(hwnd);
  *rect = w ? w->ClientRect() : RECT{0, 0, 0, 0};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = FromHandle(hwnd);
  if (!w) {
    *rect = {0, 0, 0, 0};
    return;
  }
  // A top-level rectangle is already in screen coordinates. A child's is relative to its parent's
  // client area, so that area's screen origin is added.
  if (w->IsTopLevel()) {
    *rect = w->rect;
    return;
  }
  POINT o = w->parent->ClientOriginOnScreen();
  *rect = {o.x + w->rect.left, o.y + w->rect.top, o.x + w->rect.right, o.y + w->rect.bottom};
}

void ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = FromHandle(hwnd);
  if (!w || !point) return;
  POINT o = w->ClientOriginOnScreen();
  point->x += o.x;
  point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = FromHandle(hwnd);
  if (!w || !point) return;
  POINT o = w->ClientOriginOnScreen();
  point->x -= o.x;
  point->y -= o.y;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return Screen().width;
    case SM_CYSCREEN: return Screen().height;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    // The caption height includes one border. Unknown indexes give 0.
    case SM_CYCAPTION: return kCaptionHeight + kBorderWidth;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDlgFrameWidth;
    case SM_CXICON:
    case SM_CYICON: return kIconSize;
    default: return 0;
  }
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FromHandle(hwnd);
  if (!w) return FALSE;
  // Returns the previous disabled state. No WM_ENABLE is sent when the state does not change.
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // A disabled window cannot keep the focus.
    for (Window* f = FocusWindow(); f; f = f->parent) {
      if (f == w) {
        SetFocus(0);
        break;
      }
    }
    // SetFocus may send messages that destroy the window.
    if (FromHandle(hwnd)) Send(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
