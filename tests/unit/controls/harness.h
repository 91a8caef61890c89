// Runs a test entry as a program inside the real platform (headless, in a
// child process, as the host ends the process), with a parent window that
// records the notifications its controls send.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"
#include "support/popup.h"
#include "user/input.h"
#include "windows.h"

namespace controls_test {

using Entry = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// The child's exit code: 0 when the entry's checks passed.
inline int RunProgram(Entry entry, const win::rc::ResourceTable* resources = nullptr) {
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<std::string> args = {"controls-test", "--ui", "headless"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = win::host::Main(static_cast<int>(args.size()), argv.data(), entry, resources);
    fflush(stdout);
    fflush(stderr);
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline int Result() { return ::testing::Test::HasFailure() ? 1 : 0; }

struct Note {
  int id;
  WORD code;
  bool operator==(const Note&) const = default;
};

inline std::vector<Note>& Notes() {
  static std::vector<Note> notes;
  return notes;
}

inline LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    Notes().push_back(Note{static_cast<SHORT>(wParam), HIWORD(lParam)});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A visible, active top-level window at the screen's top left to put
// controls in.
inline HWND MakeHost(HINSTANCE instance) {
  HWND host = setup_test::MakePopup(instance, "ControlsTestHost", HostProc, 400, 300);
  SetActiveWindow(host);
  return host;
}

inline HWND MakeControl(HWND host, const char* cls, const char* text, DWORD style, int id, RECT r) {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      host, static_cast<HMENU>(id), GetWindowWord(host, GWW_HINSTANCE),
                      nullptr);
}

// Dispatches everything queued, as the program's loop would.
inline void Pump() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

inline void Key(int vk) {
  win::user::InjectKey(vk, true);
  win::user::InjectKey(vk, false);
  Pump();
}

// A key with a modifier held (VK_SHIFT, VK_CONTROL).
inline void KeyWith(int modifier, int vk) {
  win::user::InjectKey(modifier, true);
  Pump();
  Key(vk);
  win::user::InjectKey(modifier, false);
  Pump();
}

inline void Type(const std::string& text) {
  for (unsigned char c : text) win::user::InjectChar(c);
  Pump();
}

inline std::string Text(HWND hwnd) {
  std::vector<char> buffer(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1);
  GetWindowText(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

inline int Count(int id, WORD code) {
  int n = 0;
  for (const Note& note : Notes()) n += note.id == id && note.code == code;
  return n;
}

inline LPARAM At(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

}  // namespace controls_test
