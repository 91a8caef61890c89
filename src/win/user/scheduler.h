// The one message pump underneath every loop: GetMessage, PeekMessage,
// WaitMessage, modal dialogs and message boxes all read the current task's
// queue through ReadQueue. When that queue has nothing for the reader, the
// scheduler runs what else is there: the other tasks' messages, input from the
// display, due timers, and the idle hook (the script, unattended mode, or the
// interactive user).
#pragma once

#include <cstdint>
#include <functional>

#include "windows.h"

namespace win::user {

struct Task;
class Window;

enum class ReadKind {
  Poll,   // PeekMessage: the program only looks and goes on with its work
  Block,  // GetMessage, WaitMessage, a modal loop: the program waits
};

struct IdleState {
  bool blocked = false;       // the program waits and nothing else will run
  bool timerPending = false;  // ... but a timer will end the wait
  bool waitsForInput = true;  // false: its filter takes no input (e.g. the DDE wait)
};

// Called when the program reads its empty queue; returns true when it did
// something (sent input, changed the PC) so that the reader looks again.
using IdleHook = std::function<bool(const IdleState&)>;
void SetIdleHook(IdleHook hook);

// The simulated or real clock, in milliseconds since start-up.
class Clock {
 public:
  static Clock& Get();
  void SetSimulated(bool simulated);
  bool simulated() const { return simulated_; }
  uint64_t Now() const;
  // Simulated only: moves the clock on (real time moves by itself).
  void Advance(uint64_t ms);
  void Reset();

 private:
  bool simulated_ = true;
  uint64_t simulatedNow_ = 0;
};

// Takes (or with remove false, looks at) the first message of the current
// task's queue that passes the filters, making WM_PAINT and WM_TIMER as
// Windows does; Block waits until there is one, Poll gives up after one turn
// of the scheduler.
bool ReadQueue(MSG* msg, HWND hwnd, UINT min, UINT max, bool remove, ReadKind kind);

// Waits until a new message arrives in the current task's queue.
void WaitForNewMessage();

// One turn of the scheduler for a reader that found nothing.
void Idle(ReadKind kind, bool waitsForInput);

// Dispatches the queued messages and paints of every task but the current
// one and the program; true when anything was done.
bool RunOtherTasks();

// The next window of the task that needs WM_PAINT (parents before their
// children), limited to hwnd and its descendants when hwnd is not 0.
Window* NextToPaint(Task& task, HWND hwnd);

// Timers.
void PostDueTimers(Task& task);
bool NextTimerDue(uint64_t* due);
void KillTimersOf(HWND hwnd);

}  // namespace win::user
