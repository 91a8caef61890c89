// Windows and window classes: the tree that USER keeps.
//
// A Window is what an HWND names: its class, its place in the tree (parent,
// children in Z order, top first), its rectangle, style, text, extra bytes,
// the task that created it, and what the painter needs (the update rectangle
// and, for a top-level window, the Surface it paints into). Every HWND of the
// run maps to one Window through the WindowTable; handles are never reused
// during a run, so a stale handle is simply not a window any more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "windows.h"

namespace win::user {

struct Task;
struct DialogState;

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::vector<uint8_t> extra;
  bool system = false;  // BUTTON, STATIC, ...: shared by every instance
};

// The class registry. Names compare without regard to case; a program's
// class is found before a system class of the same name.
class ClassRegistry {
 public:
  static ClassRegistry& Get();
  bool Register(const WNDCLASS& wc, bool system);
  bool Unregister(const char* name, HINSTANCE instance);
  WindowClass* Find(const char* name, HINSTANCE instance);
  void Reset();

 private:
  std::vector<std::unique_ptr<WindowClass>> classes_;
};

class Window {
 public:
  HWND handle = 0;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  Task* task = nullptr;
  HINSTANCE instance = 0;
  Window* parent = nullptr;  // null for top-level windows
  Window* owner = nullptr;   // top-level windows: the owner, if any
  std::vector<Window*> children;  // Z order, top (first created) first
  DWORD style = 0;
  int id = 0;
  std::string text;
  RECT rect{};  // parent's client coordinates (screen for top-level windows)
  std::vector<uint8_t> extra;
  bool destroying = false;

  // Painting.
  RECT update{};          // client coordinates; empty = valid
  bool eraseNeeded = false;
  bool frameDirty = true;  // the non-client part must be drawn again
  std::unique_ptr<gdi::Surface> surface;  // top-level windows only

  // Set for dialogs made by the dialog manager (and message boxes).
  std::unique_ptr<DialogState> dialog;

  Window();
  ~Window();

  bool IsTopLevel() const { return parent == nullptr; }
  Window* TopLevel();
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  // The client area inside the window rectangle, in window coordinates
  // (0,0 = the window's top left).
  RECT ClientInWindow() const;
  RECT ClientRect() const;  // (0, 0, width, height) of the client area
  // The window's own top left in its top-level window's surface.
  POINT OriginInTop() const;
  // The client area's top left in screen coordinates.
  POINT ClientOriginOnScreen() const;
  // Visible itself and every ancestor.
  bool IsShown() const;
  // Enabled itself and every ancestor.
  bool IsEnabledDeep() const;
  bool ClassIs(const char* name) const;
};

// Non-client widths that a style gives (left, top, right, bottom).
// dialogFrame: a dialog with DS_MODALFRAME (the bit means other things for
// other classes).
RECT NonClientInsets(DWORD style, bool dialogFrame);

class WindowTable {
 public:
  static WindowTable& Get();
  Window* Find(HWND hwnd) const;
  Window& Add(std::unique_ptr<Window> window);
  void Remove(HWND hwnd);
  // Top-level windows, front to back.
  std::vector<Window*>& TopLevel() { return topLevel_; }
  void BringToTop(Window* w);
  void Reset();
  // All windows, in creation order.
  std::vector<Window*> All() const;

 private:
  std::vector<std::unique_ptr<Window>> windows_;  // indexed by handle - kFirstHandle
  // Destroyed windows stay allocated until Reset: code further up the stack
  // may still hold a pointer to the window it was called for.
  std::vector<std::unique_ptr<Window>> graveyard_;
  std::vector<Window*> topLevel_;
};

inline Window* FromHandle(HWND hwnd) { return WindowTable::Get().Find(hwnd); }

// Sends a message straight to the window procedure (switching to the
// window's task for the call).
LRESULT Send(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win::user
