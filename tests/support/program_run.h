// Runs a function of the test as the setup program's WinMain, inside the real
// platform (options, drives, script, trace; headless) and with the program's
// own resources (setup.rc), in a child process. Header-only; the test program
// links setupcore and the platform (the default libraries).
//
//   int Entry(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
//     EXPECT_TRUE(StartSetup(instance, prev));           // any program code
//     return ::testing::Test::HasFailure() ? 1 : 0;      // report back
//   }
//   TEST(X, Y) { EXPECT_EQ(program_test::RunEntry(Entry, {"--drive", "C=/tmp/c"}), 0); }
//
// The child has its own copy of the test's state: a failed EXPECT there is
// printed by the child, and the entry tells the parent through its exit code.
// DosExit ends the child with its code, as it ends the program.
#pragma once

#include <string>
#include <vector>

#include "support/run_in_child.h"
#include "support/setup_run.h"

const win::rc::ResourceTable& ProgramResources();

namespace program_test {

using Entry = win::host::Entry;

// Exit code of the child that ran entry under the platform with these
// options (after --ui headless). resources: the program's own by default; a
// test may hand a changed copy of them.
inline int RunEntry(Entry entry, const std::vector<std::string>& options = {},
                    const win::rc::ResourceTable* resources = nullptr) {
  std::vector<std::string> args = {"--ui", "headless"};
  args.insert(args.end(), options.begin(), options.end());
  return support::RunPlatform(args, entry, resources ? resources : &ProgramResources());
}

// Runs entry as RunEntry does (resources likewise), on pc's drives with a trace and the script and
// switches of options, as build/setup would run; the child's exit code and
// the trace come back.
inline setup_test::RunResult RunEntryOn(Entry entry, const setup_test::SimulatedPc& pc,
                                        const setup_test::RunOptions& options = {},
                                        const win::rc::ResourceTable* resources = nullptr) {
  setup_test::TempDir files("entry-run");
  std::vector<std::string> args = setup_test::RunArgs(pc, options, files.path());
  setup_test::RunResult result;
  result.exitCode = support::RunPlatform(args, entry, resources ? resources : &ProgramResources());
  result.trace = setup_test::ReadHostFile(files.path() / "trace.txt");
  result.traceLines = setup_test::SplitLines(result.trace);
  return result;
}

}  // namespace program_test
