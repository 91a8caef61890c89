// Runs an entry function of a test as the program inside the real platform
// (headless, with a trace) on a simulated PC made for the test, in a child
// process. The entry reads what it needs from the test's globals, which the
// child inherits, and reports failed expectations through its exit code.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace progman_test {

// The exit code of an entry: 1 when an expectation failed in the child.
inline int Outcome() { return ::testing::Test::HasFailure() ? 1 : 0; }

struct PlatformRun {
  setup_test::SimulatedPc pc;
  std::vector<std::string> options;  // further options (--progman stopped, ...)
  std::string muteProgman;           // "mute": the stand-in never answers an execute
  std::vector<std::string> trace;

  PlatformRun() { pc.Disk('C'); }

  int Run(win::host::Entry entry) {
    setup_test::RunOptions run;
    run.args = options;
    if (!muteProgman.empty()) setenv("MIRASTEL_PROGMAN", muteProgman.c_str(), 1);
    setup_test::RunResult result = program_test::RunEntryOn(entry, pc, run);
    unsetenv("MIRASTEL_PROGMAN");
    trace = result.traceLines;
    return result.exitCode;
  }

  // Trace lines that begin with one of the prefixes, in order.
  std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    for (const auto& line : trace)
      for (const char* p : prefixes)
        if (line.rfind(p, 0) == 0) {
          out.push_back(line);
          break;
        }
    return out;
  }
  std::string TraceText() const {
    std::string text;
    for (const auto& t : trace) text += t + "\n";
    return text;
  }
};

// `dde "COMMAND" -> yes|no` as the trace writes it.
inline std::string DdeLine(const std::string& command, bool yes) {
  return "dde " + setup_test::TraceQuote(command) + (yes ? " -> yes" : " -> no");
}

}  // namespace progman_test
