// Runs a function of the test as the setup program's WinMain inside the real
// platform, headless, in a child process, with the program's own resources
// (its string table and dialog templates). The child's exit code comes back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_in_child.h"
#include "windows.h"

const win::rc::ResourceTable& ProgramResources();

namespace component_test {

inline int FailuresSoFar() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test ? test->result()->total_part_count() : 0;
}
inline int FailuresBeforeChild = 0;

// What an entry returns: 1 when it failed a check of its own. The child
// inherits the failures of the test so far, so only later ones count.
inline int ChildResult() { return FailuresSoFar() > FailuresBeforeChild ? 1 : 0; }

// -1 when the child did not exit by itself.
inline int RunProgram(win::host::Entry entry, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"--ui", "headless"};
  args.insert(args.end(), options.begin(), options.end());
  FailuresBeforeChild = FailuresSoFar();
  return support::RunPlatform(args, entry, &ProgramResources());
}

}  // namespace component_test
