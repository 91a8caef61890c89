// The display facade: the screen surface and the backend in use.
#include "display/display.h"

#include <cstdlib>

#include "display/backend.h"

namespace win::display {
namespace {

// The one display of the process: its framebuffer and, unless headless, the window backend.
struct State {
  gdi::Surface screen;
  std::unique_ptr<Backend> backend;  // null: headless
};

// Created on first use, so Screen() is valid, at 0 x 0, even before Init.
State& Current() {
  static State state;
  return state;
}

}  // namespace

bool Init(int width, int height, int scale, bool headless, std::string* error) {
  State& s = Current();
  // The old window is closed before the new one opens. The screen is sized even when the window
  // then fails, so a caller falling back to headless already has its framebuffer.
  s.backend.reset();
  s.screen.Resize(width, height);
  if (headless) return true;
  std::string why;
  // A scale below 1 is treated as 1.
  s.backend = MakeSdlBackend(width, height, scale < 1 ? 1 : scale, &why);
  if (!s.backend && error) *error = why;
  return s.backend != nullptr;
}

void Shutdown() { Current().backend.reset(); }

bool IsHeadless() { return !Current().backend; }

bool HostHasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty does not count.
  return (x11 && *x11) || (wayland && *wayland);
}

gdi::Surface& Screen() { return Current().screen; }

void Present(const gdi::Surface& screen) {
  if (Backend* b = Current().backend.get()) b->Present(screen);
}

bool Poll(InputEvent& event) {
  Backend* b = Current().backend.get();
  return b && b->Poll(event);
}

void WaitForEvent(int timeoutMs) {
  if (Backend* b = Current().backend.get()) b->WaitForEvent(timeoutMs);
}

}  // namespace win::display
