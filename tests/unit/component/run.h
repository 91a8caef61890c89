// Runs a function of the test as the setup program's WinMain inside the real
// platform, headless, in a child process, with the program's own resources
// (its string table and dialog templates). The child's exit code comes back.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"
#include "windows.h"

const win::rc::ResourceTable& ProgramResources();

namespace component_test {

using Entry = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

inline int FailuresSoFar() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test ? test->result()->total_part_count() : 0;
}
inline int FailuresBeforeChild = 0;

// What an entry returns: 1 when it failed a check of its own. The child
// inherits the failures of the test so far, so only later ones count.
inline int ChildResult() { return FailuresSoFar() > FailuresBeforeChild ? 1 : 0; }

// -1 when the child did not exit by itself.
inline int RunProgram(Entry entry, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"setup-test", "--ui", "headless"};
  args.insert(args.end(), options.begin(), options.end());
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    FailuresBeforeChild = FailuresSoFar();
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int code = win::host::Main(static_cast<int>(args.size()), argv.data(), entry, &ProgramResources());
    fflush(stdout);
    fflush(stderr);
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace component_test
