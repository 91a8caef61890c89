// Tasks: Windows 3.0 cooperative tasks, all in one thread.
//
// The program is the first task and runs its own loops. Stand-ins (Program
// Manager, Notepad) are tasks that WinExec starts by calling a start function
// that makes their windows and returns; from then on the scheduler dispatches
// their queued messages whenever the task that runs waits. A task has a
// message queue, an instance handle and a module name.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rc/resources.h"
#include "user/standin.h"
#include "windows.h"

namespace win::user {

class Window;

// Whether message passes a GetMessage filter (min = max = 0: every message).
bool InRange(UINT message, UINT min, UINT max);
// A message for hwnd, stamped with the clock's time as it is posted.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Keeps posted messages in order; WM_QUIT waits until the queue is otherwise
// empty, as in Windows.
class MessageQueue {
 public:
  void Post(const MSG& msg);
  // Puts a message first: TranslateMessage's characters come right after
  // their key.
  void PostFront(const MSG& msg);
  // Drops the pending WM_TIMER of a timer that is killed.
  void DropTimer(HWND hwnd, UINT id);
  // The first message that passes the filters (hwnd 0 = any window of the
  // task; hwnd also takes its descendants' messages; min = max = 0 = every
  // message). With remove, it leaves the queue.
  bool Take(MSG* out, HWND hwnd, UINT min, UINT max, bool remove);
  bool Empty() const { return messages_.empty() && !quit_; }
  bool HasMessageFor(HWND hwnd, UINT message) const;
  void PostQuit(int code) { quit_ = true; quitCode_ = code; }
  // Drops every message for a window that is being destroyed.
  void DropFor(HWND hwnd);
  // True once since the last call when something was posted: WaitMessage
  // returns for new messages only.
  bool TakeNewFlag();
  size_t Size() const { return messages_.size(); }

 private:
  std::deque<MSG> messages_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool newMessages_ = false;
};

struct Task {
  HANDLE handle = 0;
  HINSTANCE instance = 0;
  std::string module;
  MessageQueue queue;
  const rc::ResourceTable* resources = nullptr;
  bool isProgram = false;  // the task whose loops are the run's own
};

class Tasks {
 public:
  static Tasks& Get();

  // The program's task, made on first use (also for tests that never start
  // a host).
  Task& Program();
  Task& Current();
  Task* ByHandle(HANDLE handle);
  Task* ByInstance(HINSTANCE instance);
  Task& Create(const std::string& module, const rc::ResourceTable* resources);
  std::vector<std::unique_ptr<Task>>& All() { return tasks_; }
  void SetCurrent(Task* task) { current_ = task; }
  void SetProgramResources(const rc::ResourceTable* resources);
  void Reset();

  void RegisterStandIn(const std::string& module, StandInStart start);
  const StandInStart* FindStandIn(const std::string& module) const;

 private:
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<std::pair<std::string, StandInStart>> standIns_;
  Task* current_ = nullptr;
  HANDLE nextHandle_ = 0x0100;
};

// Makes another task current for a scope (a sent message, a stand-in's start).
class TaskSwitch {
 public:
  explicit TaskSwitch(Task* task) : previous_(&Tasks::Get().Current()) {
    if (task) Tasks::Get().SetCurrent(task);
  }
  ~TaskSwitch() { Tasks::Get().SetCurrent(previous_); }
  TaskSwitch(const TaskSwitch&) = delete;
  TaskSwitch& operator=(const TaskSwitch&) = delete;

 private:
  Task* previous_;
};

// Starts a registered stand-in for a command line without tracing it (the
// host starts Program Manager before the program); its instance handle, or
// 2 when there is no such program.
UINT StartStandIn(const std::string& commandLine);

}  // namespace win::user
