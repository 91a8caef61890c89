#include "user/task.h"

#include <strings.h>

#include <algorithm>

#include "user/scheduler.h"
#include "user/window.h"

namespace win::user {
namespace {

// Instance handles are spaced apart from task handles so that mixing the two
// up shows at once.
constexpr HINSTANCE kFirstInstance = 0x1000;
constexpr HINSTANCE kInstanceStep = 0x10;


// Filter 0 takes every window. Otherwise the target matches when it is the filter or when the
// filter appears on its parent chain. Owners are not followed, and a handle that is no longer in
// the table matches only itself.
bool MatchesWindow(HWND filter, HWND target) {
  if (filter == 0 || filter == target) return true;
  Window* w = FromHandle(target);
  for (; w; w = w->parent) {
    if (w->handle == filter) return true;
  }
  return false;
}

}  // namespace

// Both bounds zero means no filter; otherwise the bounds are inclusive. For example, min 0x100 and
// max 0x108 pass both 0x100 and 0x108, and min greater than max passes nothing.
bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  // The millisecond clock is cut to the 32 bits of the time field.
  m.time = static_cast<DWORD>(Clock::Get().Now());
  return m;
}

void MessageQueue::Post(const MSG& msg) {
  messages_.push_back(msg);
  // The flag lets a waiting reader see that something arrived since it last looked, even if the
  // message has since been taken.
  newMessages_ = true;
}

void MessageQueue::PostFront(const MSG& msg) {
  messages_.push_front(msg);
  newMessages_ = true;
}

void MessageQueue::DropTimer(HWND hwnd, UINT id) {
  std::erase_if(messages_, [&](const MSG& m) { return m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id; });
}

// With remove false this is a peek: the same message is found again next time. Messages that don't
// match stay in place, ahead of later ones.
bool MessageQueue::Take(MSG* out, HWND hwnd, UINT min, UINT max, bool remove) {
  for (auto it = messages_.begin(); it != messages_.end(); ++it) {
    if (!InRange(it->message, min, max) || !MatchesWindow(hwnd, it->hwnd)) continue;
    *out = *it;
    if (remove) messages_.erase(it);
    return true;
  }
  // WM_QUIT needs a queue with no messages left at all, not just none that match, and no window
  // filter. A peek leaves it pending.
  if (quit_ && messages_.empty() && InRange(WM_QUIT, min, max) && hwnd == 0) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(quitCode_);
    if (remove) quit_ = false;
    return true;
  }
  return false;
}

bool MessageQueue::HasMessageFor(HWND hwnd, UINT message) const {
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const MSG& m) { return m.hwnd == hwnd && m.message == message; });
}

void MessageQueue::DropFor(HWND hwnd) {
  std::erase_if(messages_, [&](const MSG& m) { return m.hwnd == hwnd; });
}

// Reading clears the flag, so two calls with no post in between give true, then false.
bool MessageQueue::TakeNewFlag() {
  bool was = newMessages_;
  newMessages_ = false;
  return was;
}

Tasks& Tasks::Get() {
  static Tasks tasks;
  return tasks;
}

// The program task has module "PROGRAM" and no resources until SetProgramResources. It becomes
// current only when no task is current yet.
Task& Tasks::Program() {
  for (auto& t : tasks_) {
    if (t->isProgram) return *t;
  }
  Task& t = Create("PROGRAM", nullptr);
  t.isProgram = true;
  if (!current_) current_ = &t;
  return t;
}

Task& Tasks::Current() {
  if (!current_) current_ = &Program();
  return *current_;
}

Task* Tasks::ByHandle(HANDLE handle) {
  for (auto& t : tasks_) {
    if (t->handle == handle) return t.get();
  }
  return nullptr;
}

Task* Tasks::ByInstance(HINSTANCE instance) {
  for (auto& t : tasks_) {
    if (t->instance == instance) return t.get();
  }
  return nullptr;
}

Task& Tasks::Create(const std::string& module, const rc::ResourceTable* resources) {
  auto task = std::make_unique<Task>();
  task->handle = nextHandle_++;
  // The instance is 0x1000 plus 0x10 per task already present: with two tasks, the new one gets
  // 0x1020. After Reset, numbering starts again at 0x1000 and task handles at 0x0100.
  task->instance = static_cast<HINSTANCE>(kFirstInstance + kInstanceStep * tasks_.size());
  task->module = module;
  task->resources = resources;
  tasks_.push_back(std::move(task));
  return *tasks_.back();
}

void Tasks::SetProgramResources(const rc::ResourceTable* resources) { Program().resources = resources; }

void Tasks::Reset() {
  tasks_.clear();
  current_ = nullptr;
  nextHandle_ = 0x0100;
}

// A name that differs only in case replaces the earlier function in its place; a new name is added
// at the end.
void Tasks::RegisterStandIn(const std::string& module, StandInStart start) {
  for (auto& [name, fn] : standIns_) {
    if (strcasecmp(name.c_str(), module.c_str()) == 0) {
      fn = std::move(start);
      return;
    }
  }
  standIns_.emplace_back(module, std::move(start));
}

const StandInStart* Tasks::FindStandIn(const std::string& module) const {
  for (auto& [name, fn] : standIns_) {
    if (strcasecmp(name.c_str(), module.c_str()) == 0) return &fn;
  }
  return nullptr;
}

void RegisterStandIn(const std::string& module, StandInStart start) {
  Tasks::Get().RegisterStandIn(module, std::move(start));
}

}  // namespace win::user
