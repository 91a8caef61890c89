// Global and local memory of the platform, and its test hooks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::kernel {

// Allocation failures for tests: from now on every allocation (global or
// local, new or grown) of more than aboveBytes fails, and so does the nth
// allocation counted from this call (0 = none). Reset() lifts both.
struct AllocationFaults {
  uint64_t aboveBytes = UINT64_MAX;
  int nth = 0;
};
void SetAllocationFaults(const AllocationFaults& faults);
void ResetAllocationFaults();
// Allocations attempted since the last SetAllocationFaults/Reset.
int AllocationCount();

// Blocks alive in each heap (leak checks in tests).
int LiveGlobalBlocks();
int LiveLocalBlocks();

// The largest block GlobalAlloc hands out, as a 16 MB Windows 3.0 machine.
constexpr uint64_t kMaxGlobalBlock = 16u * 1024 * 1024;

}  // namespace win::kernel
