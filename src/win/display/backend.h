// What a display backend does; display.cpp holds the one in use.
#pragma once

#include <memory>
#include <string>

#include "display/input.h"
#include "gdi/surface.h"

namespace win::display {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Present(const gdi::Surface& screen) = 0;
  virtual bool Poll(InputEvent& event) = 0;
  virtual void WaitForEvent(int timeoutMs) = 0;
};

// A window of width x height times scale; null (and *error filled) when SDL
// cannot open one.
std::unique_ptr<Backend> MakeSdlBackend(int width, int height, int scale, std::string* error);

}  // namespace win::display
