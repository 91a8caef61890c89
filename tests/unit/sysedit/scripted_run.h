// Runs an entry function of a test as the program, inside the real platform
// (headless, a script, a trace) on a simulated PC made for the test, in a
// child process (support/run_in_child.h). The entry reads what it needs from
// the test's globals, which the child inherits.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace sysedit_test {

struct ScriptedRun {
  setup_test::SimulatedPc pc;
  std::string script;                // steps; empty: none
  std::vector<std::string> options;  // further options (--readonly C, ...)
  std::vector<std::string> trace;    // the trace lines after Run

  // Runs entry and returns the child's exit code.
  int Run(win::host::Entry entry) {
    setup_test::RunOptions run;
    run.script = script;
    run.args = options;
    setup_test::RunResult result = program_test::RunEntryOn(entry, pc, run);
    trace = result.traceLines;
    int code = result.exitCode;
    return code;
  }

  bool Traced(const std::string& line) const {
    for (const auto& t : trace)
      if (t == line) return true;
    return false;
  }
  // Trace lines that begin with prefix.
  std::vector<std::string> TracedStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& t : trace)
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }
  std::string TraceText() const {
    std::string text;
    for (const auto& t : trace) text += t + "\n";
    return text;
  }
};

}  // namespace sysedit_test
