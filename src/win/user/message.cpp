// Messages: the windows.h calls that read, post, send and dispatch them.
#include <string>

#include "script/trace.h"
#include "user/dialog.h"
#include "user/paint.h"
#include "user/scheduler.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {
namespace {

// The progress dialog is recognised by this template id, and its text lines by the control ids in
// this range, both ends included.
constexpr int kProgressTemplate = 100;
constexpr int kFirstProgressLine = 4001;
constexpr int kLastProgressLine = 4004;

// `progress ID "TEXT"`: a text line of the progress dialog got a new text.
void TraceProgressText(Window* w, LPARAM lParam) {
  // Only a WM_SETTEXT to one of the four line controls directly inside a dialog built from the
  // progress template is traced; anything else returns early.
  if (!trace::Enabled() || w->id < kFirstProgressLine || w->id > kLastProgressLine) return;
  Window* dlg = w->parent;
  if (!dlg || !dlg->dialog || dlg->dialog->templateId != kProgressTemplate) return;
  const char* text = reinterpret_cast<const char*>(lParam);
  trace::Event("progress " + std::to_string(w->id) + " " + trace::Quote(text ? text : ""));
}

bool IsKeyForTranslate(UINT vk) {
  return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB;
}

// Posting at the front makes this the very next message the task reads, ahead of anything already
// queued, so a character arrives right after its key down.
void PostFront(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  w->task->queue.PostFront(MakeMessage(w->handle, message, wParam, lParam));
}

}  // namespace
}  // namespace win::user

using namespace win::user;

// A null msg is pointed at a local so a caller that only asks whether something waits still works;
// PM_REMOVE decides whether the message leaves the queue.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags) {
  MSG local;
  if (!msg) msg = &local;
  return ReadQueue(msg, hwnd, filterMin, filterMax, (flags & PM_REMOVE) != 0, ReadKind::Poll) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG local;
  if (!msg) msg = &local;
  // Blocks in ReadQueue until a message comes; the result is FALSE only for WM_QUIT, which ends
  // the caller's loop.
  ReadQueue(msg, hwnd, filterMin, filterMax, true, ReadKind::Block);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

void WaitMessage() { WaitForNewMessage(); }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  Window* w = FromHandle(msg->hwnd);
  if (!w) return FALSE;
  // Only Return, Escape, Backspace and Tab become WM_CHAR here, with the key code as the
  // character; Ctrl+Return gives a line feed instead.
  if (msg->message == WM_KEYDOWN && IsKeyForTranslate(msg->wParam)) {
    unsigned char c = static_cast<unsigned char>(msg->wParam);
    if (msg->wParam == VK_RETURN && (GetKeyState(VK_CONTROL) & 0x8000)) c = '\n';
    PostFront(w, WM_CHAR, c, msg->lParam);
    return TRUE;
  }
  // Alt with a letter, a digit or Space gives WM_SYSCHAR, with letters in lower case: Alt+F (vk
  // 'F') posts 'f'. Other system keys are not translated.
  if (msg->message == WM_SYSKEYDOWN) {
    WPARAM vk = msg->wParam;
    unsigned char c = 0;
    if (vk >= 'A' && vk <= 'Z') c = static_cast<unsigned char>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') c = static_cast<unsigned char>(vk);
    if (vk == VK_SPACE) c = ' ';
    if (c) {
      PostFront(w, WM_SYSCHAR, c, msg->lParam);
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // PostDueTimers stores a timer's callback in lParam, so such a timer is handled by calling the
  // callback with the clock's time instead of the window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(Clock::Get().Now()));
    return 0;
  }
  Window* w = FromHandle(msg->hwnd);
  if (!w) return 0;
  // Painting goes through PaintNow, which clears the update rectangle after WM_PAINT even when the
  // procedure does not validate.
  if (msg->message == WM_PAINT) {
    PaintNow(w);
    return 0;
  }
  return Send(w, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Task* task;
  // A null window posts to the current task's queue; an unknown handle posts nothing and fails.
  if (hwnd == 0) {
    task = &Tasks::Get().Current();
  } else {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    task = w->task;
  }
  task->queue.Post(MakeMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

BOOL PostAppMessage(HANDLE taskHandle, UINT message, WPARAM wParam, LPARAM lParam) {
  Task* task = Tasks::Get().ByHandle(taskHandle);
  if (!task) return FALSE;
  task->queue.Post(MakeMessage(0, message, wParam, lParam));
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  LRESULT result = Send(w, message, wParam, lParam);
  // The send can destroy the window, so it is looked up again before the trace reads it.
  if (message == WM_SETTEXT && FromHandle(hwnd)) TraceProgressText(w, lParam);
  return result;
}

void PostQuitMessage(int exitCode) { Tasks::Get().Current().queue.PostQuit(exitCode); }
