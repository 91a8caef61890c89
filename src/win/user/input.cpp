/*
 * Keeps the input state shared by every task: the focus, active, capture and system-modal windows,
 * all stored as handles, so a destroyed window reads as null through FromHandle. Keys and
 * characters are queued raw and get a target only when a task takes them, while mouse events are
 * hit-tested at once and posted to the target window's task queue. Key state is held twice: as
 * injected, which routing uses, and as the program has taken the messages, which GetKeyState
 * reports. Activation and focus changes send WM_ACTIVATE, WM_KILLFOCUS and WM_SETFOCUS and mark
 * frames for redrawing.
 */
#include "user/input.h"

#include <array>
#include <deque>

#include "display/display.h"
#include "user/dialog.h"
#include "user/frame.h"
#include "user/metrics.h"
#include "user/scheduler.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {
namespace {

HWND g_focus = 0;
HWND g_active = 0;
HWND g_capture = 0;
HWND g_sysModal = 0;
std::array<bool, 256> g_held{};   // as injected
std::array<bool, 256> g_taken{};  // as the program has taken the messages

struct RawKey {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
};
// Keys wait here in injection order until the task that owns the current key target takes them.
std::deque<RawKey> g_keys;

struct Drag {
  HWND window = 0;
  POINT grab{};  // where the window was taken, from its top left
};
Drag g_drag;

// The window a key goes to now: the focus, else the active window; none
// while a system-modal window shuts the target out.
Window* KeyTarget() {
  Window* target = FocusWindow();
  if (!target) target = ActiveWindow();
  if (!target) return nullptr;
  if (Window* modal = SystemModal(); modal && target->TopLevel() != modal) return nullptr;
  return target;
}

void PostTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // The message goes to the queue of the task that owns w, whichever task is running now.
  w->task->queue.Post(MakeMessage(w->handle, message, wParam, lParam));
}

// Whether input may reach w at all: enabled, shown, and not shut out by a
// system-modal window.
bool TakesInput(Window* w) {
  if (!w || !w->IsShown() || !w->IsEnabledDeep()) return false;
  Window* modal = SystemModal();
  // With no system-modal window, every shown, enabled window qualifies.
  return !modal || w->TopLevel() == modal;
}

Window* ChildAt(Window* w, POINT screen) {
  for (Window* c : w->children) {
    // Children are tried in list order, and the first visible one that contains the point wins.
    // The search then descends into it until no child contains the point.
    if (!(c->style & WS_VISIBLE)) continue;
    POINT o = c->parent->ClientOriginOnScreen();
    RECT r = c->rect;
    if (screen.x >= o.x + r.left && screen.x < o.x + r.right && screen.y >= o.y + r.top && screen.y < o.y + r.bottom) {
      // A disabled control gives the click to the dialog under it.
      if (c->style & WS_DISABLED) return w;
      return ChildAt(c, screen);
    }
  }
  return w;
}

bool InSystemBox(Window* top, POINT p) {
  if ((top->style & WS_CAPTION) != WS_CAPTION || !(top->style & WS_SYSMENU)) return false;
  RECT in = NonClientInsets(top->style, top->dialog && (top->style & DS_MODALFRAME));
  // The system box starts inside the frame, whose width is the left inset. It is kCaptionHeight
  // wide and one pixel less tall.
  int left = top->rect.left + in.left, upper = top->rect.top + in.left;
  return p.x >= left && p.x < left + kCaptionHeight && p.y >= upper && p.y < upper + kCaptionHeight - 1;
}

bool InCaption(Window* top, POINT p) {
  if ((top->style & WS_CAPTION) != WS_CAPTION) return false;
  RECT in = NonClientInsets(top->style, top->dialog && (top->style & DS_MODALFRAME));
  // The caption covers the rows from the frame down to the top inset, between the left and right
  // frames.
  return p.x >= top->rect.left + in.left && p.x < top->rect.right - in.right && p.y >= top->rect.top + in.left &&
         p.y < top->rect.top + in.top;
}

Window* TopLevelAt(POINT p) {
  for (Window* w : WindowTable::Get().TopLevel()) {
    if (!(w->style & WS_VISIBLE)) continue;
    if (p.x >= w->rect.left && p.x < w->rect.right && p.y >= w->rect.top && p.y < w->rect.bottom) return w;
  }
  return nullptr;
}

}  // namespace

Window* FocusWindow() { return FromHandle(g_focus); }
Window* ActiveWindow() { return FromHandle(g_active); }
Window* SystemModal() { return FromHandle(g_sysModal); }
void SetSystemModal(Window* w) { g_sysModal = w ? w->handle : 0; }

bool KeyHeld(int vk) { return vk >= 0 && vk < 256 && g_held[static_cast<size_t>(vk)]; }

void InjectKey(int vk, bool down) {
  if (vk <= 0 || vk >= 256) return;
  g_held[static_cast<size_t>(vk)] = down;
  // Alt turns every other key into a system key, while Alt itself stays WM_KEYDOWN and WM_KEYUP.
  bool alt = KeyHeld(VK_MENU) && vk != VK_MENU;
  UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  // The low word holds a repeat count of 1, bit 29 marks Alt, and bits 30 and 31 are set on
  // release for the previous state and the transition.
  LPARAM lParam = MAKELONG(1, 0) | (alt ? (1L << 29) : 0) | (down ? 0 : (3L << 30));
  g_keys.push_back({message, static_cast<WPARAM>(vk), lParam, static_cast<DWORD>(Clock::Get().Now())});
}

void InjectChar(unsigned char c) {
  // With Alt down a letter is a mnemonic (WM_SYSCHAR from its key), never text.
  if (KeyHeld(VK_MENU)) return;
  g_keys.push_back({WM_CHAR, c, 1, static_cast<DWORD>(Clock::Get().Now())});
}

bool TakeInput(MSG* out, const Task& task, HWND hwnd, UINT min, UINT max, bool remove) {
  while (!g_keys.empty()) {
    // The target is chosen when the key is taken, not when it was injected, so a focus change made
    // while handling one key redirects the keys after it.
    Window* target = KeyTarget();
    if (!target) {
      g_keys.pop_front();  // nobody can take it: lost, as a key pressed into no window
      continue;
    }
    const RawKey& k = g_keys.front();
    // The front key blocks the queue. If it belongs to another task or falls outside the filter,
    // it stays, and no later key is handed out either.
    if (target->task != &task || !InRange(k.message, min, max)) return false;
    if (hwnd && hwnd != target->handle && !IsChild(hwnd, target->handle)) return false;
    *out = MSG{};
    out->hwnd = target->handle;
    out->message = k.message;
    out->wParam = k.wParam;
    out->lParam = k.lParam;
    out->time = k.time;
    // A peek without removal leaves the key for the next call.
    if (remove) g_keys.pop_front();
    return true;
  }
  return false;
}

bool InputPendingFor(const Task& task) {
  Window* target = KeyTarget();
  return !g_keys.empty() && target && target->task == &task;
}

void InjectMouse(MouseAction action, int x, int y) {
  POINT p{x, y};
  if (Window* moving = FromHandle(g_drag.window)) {
    // A window dragged by its caption follows the mouse until the button is up.
    SetWindowPos(moving->handle, 0, x - g_drag.grab.x, y - g_drag.grab.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (action == MouseAction::LeftUp) g_drag.window = 0;
    return;
  }
  // A captured window gets every event, with no hit testing, activation or caption checks.
  Window* target = FromHandle(g_capture);
  if (!target) {
    Window* top = TopLevelAt(p);
    if (!top) return;
    target = ChildAt(top, p);
    // A left click on a disabled or shut-out window only beeps; moves and releases are dropped
    // silently.
    if (!TakesInput(target)) {
      if (action == MouseAction::LeftDown) MessageBeep(0);
      return;
    }
    // Activation comes before the caption and system-box checks, so a click on either also
    // activates the window.
    if (action == MouseAction::LeftDown && top->handle != g_active) Activate(top);
    if (action == MouseAction::LeftDown && target == top && InSystemBox(top, p)) {
      // The system-menu box closes the window (its menu's Close).
      PostTo(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    }
    if (action == MouseAction::LeftDown && target == top && InCaption(top, p)) {
      g_drag.window = top->handle;
      g_drag.grab = {x - top->rect.left, y - top->rect.top};
      return;
    }
  }
  POINT o = target->ClientOriginOnScreen();
  // Coordinates are client-relative and cut to 16 bits each, so a point 3 pixels left of the
  // client area arrives as 0xFFFD, which reads back as -3 when taken as signed.
  LPARAM pos = MAKELPARAM(static_cast<WORD>(x - o.x), static_cast<WORD>(y - o.y));
  WPARAM keys = (KeyHeld(VK_SHIFT) ? MK_SHIFT : 0) | (KeyHeld(VK_CONTROL) ? MK_CONTROL : 0);
  switch (action) {
    case MouseAction::Move:
      // The left-button flag comes from the injected state, so a move reports the button for as
      // long as it is down.
      PostTo(target, WM_MOUSEMOVE, keys | (KeyHeld(VK_LBUTTON) ? MK_LBUTTON : 0), pos);
      break;
    case MouseAction::LeftDown:
      g_held[VK_LBUTTON] = true;
      PostTo(target, WM_LBUTTONDOWN, keys | MK_LBUTTON, pos);
      break;
    case MouseAction::LeftUp:
      g_held[VK_LBUTTON] = false;
      PostTo(target, WM_LBUTTONUP, keys, pos);
      break;
  }
}

bool PollDisplayInput() {
  bool any = false;
  display::InputEvent e;
  // Drains every pending display event; of the mouse buttons, only the left one is passed on.
  while (display::Poll(e)) {
    any = true;
    switch (e.kind) {
      case display::InputKind::KeyDown: InjectKey(e.vk, true); break;
      case display::InputKind::KeyUp: InjectKey(e.vk, false); break;
      case display::InputKind::Char: InjectChar(e.ch); break;
      case display::InputKind::MouseMove: InjectMouse(MouseAction::Move, e.x, e.y); break;
      case display::InputKind::MouseDown:
        if (e.button == display::MouseButton::Left) InjectMouse(MouseAction::LeftDown, e.x, e.y);
        break;
      case display::InputKind::MouseUp:
        if (e.button == display::MouseButton::Left) InjectMouse(MouseAction::LeftUp, e.x, e.y);
        break;
      case display::InputKind::Quit:
        // The window's close box asks the active window to close, as its
        // own close box would.
        if (Window* a = ActiveWindow()) PostTo(a, WM_CLOSE, 0, 0);
        break;
    }
  }
  return any;
}

void NoteKeyMessage(const MSG& msg) {
  bool down;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: down = true; break;
    case WM_KEYUP:
    case WM_SYSKEYUP: down = false; break;
    case WM_LBUTTONDOWN: g_taken[VK_LBUTTON] = true; return;
    case WM_LBUTTONUP: g_taken[VK_LBUTTON] = false; return;
    default: return;
  }
  // Key codes of 256 and above are not tracked.
  if (msg.wParam < 256) g_taken[msg.wParam] = down;
}

void Activate(Window* top) {
  if (top) top = top->TopLevel();
  Window* old = ActiveWindow();
  // The window is brought to the top even when it is already active.
  if (top) WindowTable::Get().BringToTop(top);
  if (old == top) return;
  // g_active changes before the messages go out, so WM_ACTIVATE handlers already see the new
  // active window.
  g_active = top ? top->handle : 0;
  if (old) {
    Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(top ? top->handle : 0, 0));
    InvalidateFrame(old);
  }
  // The lookup is repeated because the old window's WM_ACTIVATE handler can destroy the new one.
  if (top && FromHandle(top->handle)) {
    Send(top, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old ? old->handle : 0, 0));
    InvalidateFrame(top);
  }
}

void ActivateNext(Window* leaving) {
  if (!leaving || leaving->handle != g_active) return;
  Window* next = nullptr;
  // The owner takes the activation back when it is shown and not being destroyed. Otherwise the
  // first shown, enabled, non-empty top-level window in table order does.
  if (leaving->owner && leaving->owner->IsShown() && !leaving->owner->destroying) next = leaving->owner;
  if (!next) {
    for (Window* w : WindowTable::Get().TopLevel()) {
      if (w != leaving && !w->destroying && w->IsShown() && w->IsEnabledDeep() && w->Width() > 0) {
        next = w;
        break;
      }
    }
  }
  if (next) {
    Activate(next);
  } else {
    g_active = 0;
  }
}

void ForgetWindow(Window* w) {
  // The focus is cleared when it lies in w or in any of w's descendants.
  for (Window* f = FocusWindow(); f; f = f->parent) {
    if (f == w) {
      g_focus = 0;
      break;
    }
  }
  if (g_capture == w->handle) g_capture = 0;
  if (g_sysModal == w->handle) g_sysModal = 0;
  if (g_active == w->handle) ActivateNext(w);
  if (g_active == w->handle) g_active = 0;
}

void ResetInput() {
  g_focus = g_active = g_capture = g_sysModal = 0;
  g_held.fill(false);
  g_taken.fill(false);
  g_keys.clear();
  g_drag = Drag{};
}

}  // namespace win::user

// --- the windows.h facade ------------------------------------------------------

using namespace win::user;

HWND SetFocus(HWND hwnd) {
  HWND old = g_focus;
  Window* w = FromHandle(hwnd);
  // A non-zero handle that names no window changes nothing, while a zero handle clears the focus.
  if (hwnd && !w) return old;
  if (hwnd == old) return old;
  Window* oldWindow = FromHandle(old);
  // A hidden top-level window is not activated, but its control still takes the focus.
  if (w && w->TopLevel()->handle != g_active && w->TopLevel()->IsShown()) {
    // Focus in another top-level window activates it first; the activation
    // may itself move the focus, which this call then overrides.
    Activate(w->TopLevel());
    old = g_focus;
    oldWindow = FromHandle(old);
    if (old == hwnd) return old;
  }
  // The focus is set before WM_KILLFOCUS goes out, so the losing window already sees the new
  // focus.
  g_focus = hwnd;
  if (oldWindow) Send(oldWindow, WM_KILLFOCUS, hwnd, 0);
  if (g_focus != hwnd) return old;  // the old window moved the focus on
  // The default push button is updated before WM_SETFOCUS, so the control already has its final
  // look when it gets the focus.
  TrackDefaultButton(oldWindow, w);
  if (w) Send(w, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetFocus() { return g_focus; }
HWND GetActiveWindow() { return g_active; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = g_active;
  Window* w = FromHandle(hwnd);
  if (w) Activate(w->TopLevel());
  return old;
}

HWND SetCapture(HWND hwnd) {
  HWND old = g_capture;
  // An unknown handle releases the capture rather than keeping the old one.
  g_capture = FromHandle(hwnd) ? hwnd : 0;
  return old;
}

void ReleaseCapture() { g_capture = 0; }
HWND GetCapture() { return g_capture; }

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return 0;
  // Only the pressed bit 0x8000 is reported; no toggle state is kept, and the state follows the
  // messages the program has taken.
  return g_taken[static_cast<size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

void MessageBeep(UINT) {}
