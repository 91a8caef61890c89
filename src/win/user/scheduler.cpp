#include "user/scheduler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "user/compositor.h"
#include "user/input.h"
#include "user/settings.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {
namespace {

IdleHook g_hook;
// Whether the last empty PeekMessage could have taken input: a WaitMessage
// after a look for DDE messages only waits for another task, not the user.
bool g_lastPeekTakesInput = true;
// Whether it could have taken WM_PAINT: a window waiting to be painted wakes
// a WaitMessage only for a reader that would then paint it, so a loop that
// looks for DDE messages only does not spin while a dialog waits for paint.
bool g_lastPeekTakesPaint = true;

// A stand-in that keeps posting to itself must not starve the program.
constexpr int kMaxForeignMessagesPerTurn = 1000;
// The simulated clock moves this much for each empty look at the queue, so a
// loop that polls until some time has passed ends, and ends the same way in
// every run.
constexpr uint64_t kPollTickMs = 1;

struct Timer {
  HWND hwnd;
  UINT id;
  UINT elapse;
  TIMERPROC proc;
  Task* task;
  uint64_t due;
};
std::vector<Timer> g_timers;

bool FilterTakesInput(UINT min, UINT max) {
  return InRange(WM_KEYDOWN, min, max) || InRange(WM_CHAR, min, max) || InRange(WM_LBUTTONDOWN, min, max);
}

bool WantsPaint(Window* w, HWND filter) {
  if (!w->IsShown() || gdi::IsEmpty(w->update)) return false;
  if (filter == 0) return true;
  for (Window* p = w; p; p = p->parent) {
    if (p->handle == filter) return true;
  }
  return false;
}

Window* FirstToPaint(Window* w, Task& task, HWND filter) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->task == &task && WantsPaint(w, filter)) return w;
  for (Window* c : w->children) {
    if (Window* found = FirstToPaint(c, task, filter)) return found;
  }
  return nullptr;
}

[[noreturn]] void Stuck(bool waitsForInput) {
  fprintf(stderr, "%s: %s\n", RunSettings().name.c_str(),
          waitsForInput ? "the program waits for input and none can come"
                        : "the program waits for a message that no task will send");
  fflush(stderr);
  Int21Exit(3);
}

}  // namespace

void SetIdleHook(IdleHook hook) { g_hook = std::move(hook); }

// --- clock -------------------------------------------------------------------

Clock& Clock::Get() {
  static Clock clock;
  return clock;
}

void Clock::SetSimulated(bool simulated) { simulated_ = simulated; }

uint64_t Clock::Now() const {
  if (simulated_) return simulatedNow_;
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void Clock::Advance(uint64_t ms) {
  if (simulated_) simulatedNow_ += ms;
}

void Clock::Reset() {
  simulatedNow_ = 0;
  g_timers.clear();
}

// --- timers ------------------------------------------------------------------

void PostDueTimers(Task& task) {
  uint64_t now = Clock::Get().Now();
  for (Timer& t : g_timers) {
    if (t.task != &task || t.due > now) continue;
    if (!task.queue.HasMessageFor(t.hwnd, WM_TIMER)) {
      task.queue.Post(MakeMessage(t.hwnd, WM_TIMER, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(t.proc)));
    }
    t.due = now + (t.elapse ? t.elapse : 1);
  }
}

bool NextTimerDue(uint64_t* due) {
  bool any = false;
  for (const Timer& t : g_timers) {
    if (!any || t.due < *due) *due = t.due;
    any = true;
  }
  return any;
}

void KillTimersOf(HWND hwnd) {
  std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

// --- the pump ----------------------------------------------------------------

Window* NextToPaint(Task& task, HWND hwnd) {
  auto& tops = WindowTable::Get().TopLevel();
  for (Window* w : tops) {
    if (Window* found = FirstToPaint(w, task, hwnd)) return found;
  }
  return nullptr;
}

bool RunOtherTasks() {
  Task& self = Tasks::Get().Current();
  bool did = false;
  for (size_t i = 0; i < Tasks::Get().All().size(); ++i) {
    Task* t = Tasks::Get().All()[i].get();
    if (t == &self || t->isProgram) continue;
    TaskSwitch to(t);
    for (int n = 0; n < kMaxForeignMessagesPerTurn; ++n) {
      PostDueTimers(*t);
      MSG m;
      if (t->queue.Take(&m, 0, 0, 0, true) || TakeInput(&m, *t, 0, 0, 0, true)) {
        if (m.message == WM_QUIT) continue;  // a stand-in has no loop to end
        NoteKeyMessage(m);
        TranslateMessage(&m);
        DispatchMessage(&m);
        did = true;
        continue;
      }
      if (Window* w = NextToPaint(*t, 0)) {
        m = MSG{};
        m.hwnd = w->handle;
        m.message = WM_PAINT;
        DispatchMessage(&m);
        did = true;
        continue;
      }
      break;
    }
  }
  return did;
}

void Idle(ReadKind kind, bool waitsForInput) {
  if (RunOtherTasks()) return;
  if (PollDisplayInput()) return;
  PresentScreen();

  uint64_t due = 0;
  bool timer = NextTimerDue(&due);
  // The hook serves every task's loop: a stand-in's message box, shown while
  // the program waits below it, needs the script or unattended mode too.
  if (g_hook) {
    IdleState state;
    state.blocked = kind == ReadKind::Block;
    state.timerPending = timer;
    state.waitsForInput = waitsForInput;
    if (g_hook(state)) return;
  }
  Clock& clock = Clock::Get();
  if (kind == ReadKind::Poll) {
    clock.Advance(kPollTickMs);
    return;
  }
  if (timer) {
    uint64_t now = clock.Now();
    if (due > now) {
      if (clock.simulated()) {
        clock.Advance(due - now);
      } else {
        display::WaitForEvent(static_cast<int>(due - now));
      }
    }
    for (auto& t : Tasks::Get().All()) PostDueTimers(*t);
    return;
  }
  if (!display::IsHeadless()) {
    display::WaitForEvent(-1);
    return;
  }
  Stuck(waitsForInput);
}

bool ReadQueue(MSG* msg, HWND hwnd, UINT min, UINT max, bool remove, ReadKind kind) {
  for (int turn = 0;; ++turn) {
    Task& task = Tasks::Get().Current();
    PostDueTimers(task);
    if (task.queue.Take(msg, hwnd, min, max, remove) || TakeInput(msg, task, hwnd, min, max, remove)) {
      if (remove) NoteKeyMessage(*msg);
      return true;
    }
    if (InRange(WM_PAINT, min, max)) {
      if (Window* w = NextToPaint(task, hwnd)) {
        *msg = MSG{};
        msg->hwnd = w->handle;
        msg->message = WM_PAINT;
        msg->time = static_cast<DWORD>(Clock::Get().Now());
        return true;
      }
    }
    if (kind == ReadKind::Poll && turn > 0) {
      g_lastPeekTakesInput = FilterTakesInput(min, max) && hwnd == 0;
      g_lastPeekTakesPaint = InRange(WM_PAINT, min, max);
      return false;
    }
    Idle(kind, FilterTakesInput(min, max));
  }
}

void WaitForNewMessage() {
  Task& task = Tasks::Get().Current();
  task.queue.TakeNewFlag();
  for (;;) {
    PostDueTimers(task);
    if (task.queue.TakeNewFlag() || InputPendingFor(task)) return;
    if (g_lastPeekTakesPaint && NextToPaint(task, 0)) return;
    Idle(ReadKind::Block, g_lastPeekTakesInput);
  }
}

}  // namespace win::user

// --- the windows.h facade ------------------------------------------------------

using namespace win::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
  Window* w = FromHandle(hwnd);
  if (hwnd && !w) return 0;
  Task* task = w ? w->task : &Tasks::Get().Current();
  for (Timer& t : g_timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapseMs;
      t.proc = proc;
      t.due = Clock::Get().Now() + elapseMs;
      return id ? id : 1;
    }
  }
  g_timers.push_back(Timer{hwnd, id, elapseMs, proc, task, Clock::Get().Now() + elapseMs});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  for (auto& t : Tasks::Get().All()) t->queue.DropTimer(hwnd, id);
  auto before = g_timers.size();
  std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return g_timers.size() != before;
}

DWORD GetTickCount() { return static_cast<DWORD>(Clock::Get().Now()); }
