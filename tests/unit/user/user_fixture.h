// In-process USER tests: a headless screen, the dialog and control classes,
// and a program task whose resources a test sets. A test that would block
// waiting for input ends the test program with a message instead (nothing
// can come), unless it installed an idle hook of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "rc/resources.h"
#include "script/trace.h"
#include "user/controls/controls.h"
#include "user/dialog.h"
#include "user/input.h"
#include "user/scheduler.h"
#include "user/task.h"
#include "user/window.h"

namespace user_test {

inline void FailOnBlock() {
  win::user::SetIdleHook([](const win::user::IdleState& s) {
    if (s.blocked && !s.timerPending) {
      fprintf(stderr, "the test blocked waiting for input that cannot come\n");
      std::abort();
    }
    return false;
  });
}

class UserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::display::Init(640, 480, 1, true);
    win::user::RegisterDialogClass();
    win::user::RegisterControlClasses();
  }
  void SetUp() override { FailOnBlock(); }
  void TearDown() override {
    for (win::user::Window* w : std::vector<win::user::Window*>(win::user::WindowTable::Get().TopLevel())) {
      if (win::user::FromHandle(w->handle)) DestroyWindow(w->handle);
    }
    win::user::ResetInput();
    FailOnBlock();
  }

  static void UseResources(const win::rc::ResourceTable* table) {
    win::user::Tasks::Get().SetProgramResources(table);
  }

  // Takes and handles every queued message as a program's loop would.
  static void Pump(HWND dialog = 0) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (dialog && IsDialogMessage(dialog, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  static HINSTANCE Instance() { return win::user::Tasks::Get().Program().instance; }
};

// The trace of a test, in a temporary file.
class TraceFile {
 public:
  TraceFile() : path_(std::filesystem::temp_directory_path() / ("user-trace-" + std::to_string(getpid()))) {
    win::trace::Open(path_.string());
  }
  ~TraceFile() {
    win::trace::Open("/dev/null");
    std::filesystem::remove(path_);
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(path_);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace user_test
