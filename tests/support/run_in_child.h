// Running the real platform inside a test program.
//
// win::host::Main ends the process (the program's exit goes through
// Int21Exit, and DosExit ends it at once), so a test runs it in a forked
// child and looks at the exit code:
//
//   int MyEntry(HINSTANCE, HINSTANCE, LPSTR, int) { ...; return 0; }
//   int code = support::RunPlatform({"--ui", "headless", "--drive", "C=" + dir,
//                                    "--script", script, "--trace", traceFile}, MyEntry);
//
// The test program must link winhost (libs.txt: winhost, plus what the entry
// calls). RunInChild runs any function in a child: the child's standard
// output and error are the test's own; a child killed by a signal gives
// 128 + the signal number.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"

namespace support {

inline int RunInChild(const std::function<int()>& fn) {
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int code = fn();
    fflush(stdout);
    fflush(stderr);
    _exit(code);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Runs win::host::Main with these options (argv[0] is added) around entry, in
// a child process; returns the child's exit code.
inline int RunPlatform(const std::vector<std::string>& options, win::host::Entry entry,
                       const win::rc::ResourceTable* resources = nullptr) {
  return RunInChild([&]() {
    std::vector<std::string> args = {"platform-test"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return win::host::Main(static_cast<int>(args.size()), argv.data(), entry, resources);
  });
}

}  // namespace support
