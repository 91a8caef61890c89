// Runs a script, unattended mode and the headless "nobody is there" rule as
// USER's idle hook.
//
// Steps run in order, each when the program reads its message queue with
// nothing left in it. A wait that holds lets the next step run at once; one
// that does not hold yet lets the program go on while it only polls, and is
// a failure (exit 3, naming what was expected and what is on screen) when
// the program is blocked waiting for input. After an action step the program
// runs on until it reads its empty queue again. When no step is left and the
// program waits for input: --unattended presses the default button of the
// window that takes input (a disk prompt gets the next disk first); headless
// otherwise ends with exit 3; with a window, the user carries on.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "script/script.h"
#include "user/scheduler.h"

namespace win::script {

class Runner {
 public:
  Runner(std::optional<Script> script, bool unattended, bool headless);
  // The idle hook.
  bool OnIdle(const user::IdleState& state);

  // What the window taking the program's input is, for messages:
  // `dialog 12`, `message "TEXT"`, or `no dialog`.
  static std::string DescribeInput();

 private:
  bool RunStep(const Step& step);
  bool Holds(const Step& step) const;
  bool Pausing(const user::IdleState& state);
  bool PressDefault();
  [[noreturn]] void Fail(const std::string& reason, const Step* step);

  std::optional<Script> script_;
  size_t next_ = 0;
  bool unattended_;
  bool headless_;
  bool pausing_ = false;
  uint64_t pauseUntil_ = 0;
  std::map<std::string, int> pressed_;  // unattended: presses per screen
};

// The window that takes the keyboard input: the topmost visible, enabled
// dialog (or message box) that has not ended; null when none. It is the
// program's own, except while a stand-in's message box is up over it.
user::Window* InputWindow();

}  // namespace win::script
