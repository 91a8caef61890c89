// Per-window state of a control class, kept beside the window rather than in
// its extra bytes. A handler holds the state by shared_ptr for its whole run,
// so that a parent which destroys the control while handling a notification
// never leaves the handler with a dangling object.
#pragma once

#include <memory>
#include <unordered_map>

#include "windows.h"

namespace win::user::controls {

template <typename State>
class StateMap {
 public:
  // A fresh state for a window being created (replacing anything stale).
  std::shared_ptr<State>& Create(HWND hwnd) { return map_[hwnd] = std::make_shared<State>(); }
  // The window's state, made on first use for messages that come before
  // WM_CREATE.
  std::shared_ptr<State> Get(HWND hwnd) {
    auto& slot = map_[hwnd];
    if (!slot) slot = std::make_shared<State>();
    return slot;
  }
  void Erase(HWND hwnd) { map_.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::shared_ptr<State>> map_;
};

}  // namespace win::user::controls
