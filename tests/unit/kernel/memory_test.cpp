// Global and local memory, their failure hooks, and global atoms.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/memory.h"
#include "windows.h"

namespace {

using win::kernel::AllocationFaults;

// Fixture that resets the allocation fault hooks after each test, so that a size limit or failure
// count set by one test cannot make allocations fail in a later one.
class Memory : public ::testing::Test {
 protected:
  void TearDown() override { win::kernel::ResetAllocationFaults(); }
};

TEST_F(Memory, BlocksBehindSmallHandles) {
  // Counting live blocks before and comparing at the end checks that each GlobalFree really
  // releases its block, whatever blocks other code still holds.
  int before = win::kernel::LiveGlobalBlocks();
  HGLOBAL a = GlobalAlloc(GHND, 1000);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 10);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(GlobalSize(a), 1000u);
  auto* p = static_cast<unsigned char*>(GlobalLock(a));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;  // GMEM_ZEROINIT
  std::memset(p, 7, 1000);
  EXPECT_TRUE(GlobalUnlock(a) == FALSE);  // no lock left
  // Growing with GMEM_ZEROINIT keeps the same handle and the first 1000 bytes, all set to 7, and
  // zeroes the 1000 new bytes; 999, 1000 and 1999 test both sides of the boundary and the end.
  ASSERT_EQ(GlobalReAlloc(a, 2000, GMEM_ZEROINIT), a);
  p = static_cast<unsigned char*>(GlobalLock(a));
  EXPECT_EQ(p[999], 7);
  EXPECT_EQ(p[1000], 0);
  EXPECT_EQ(p[1999], 0);
  GlobalUnlock(a);
  // GlobalFree returns 0 on success and the handle itself on failure, as the second free shows.
  EXPECT_EQ(GlobalFree(a), 0);
  EXPECT_EQ(GlobalFree(a), a);  // a second free fails
  // Once freed, the handle is dead: locking it gives null and its size is 0.
  EXPECT_EQ(GlobalLock(a), nullptr);
  EXPECT_EQ(GlobalSize(a), 0u);
  EXPECT_EQ(GlobalFree(b), 0);
  EXPECT_EQ(win::kernel::LiveGlobalBlocks(), before);
  // One byte past kMaxGlobalBlock is refused with a 0 handle, with no fault hook set.
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, win::kernel::kMaxGlobalBlock + 1), 0);
}

TEST_F(Memory, LocalHeapIsSeparate) {
  HLOCAL l = LocalAlloc(LPTR, 300);
  ASSERT_NE(l, 0);
  EXPECT_EQ(LocalSize(l), 300u);
  EXPECT_EQ(GlobalSize(l), 0u);  // not a global handle, unless one happens to share its number
  auto* p = static_cast<char*>(LocalLock(l));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[299], 0);
  LocalUnlock(l);
  // Shrinking with no flags keeps the handle, and LocalSize then reports the new 10 bytes.
  ASSERT_EQ(LocalReAlloc(l, 10, 0), l);
  EXPECT_EQ(LocalSize(l), 10u);
  EXPECT_EQ(LocalFree(l), 0);
  EXPECT_EQ(LocalLock(l), nullptr);
}

TEST_F(Memory, SizeLimitHookFailsLargeBlocks) {
  // The copy buffer falls back from 61,440 to 30,720 bytes.
  win::kernel::SetAllocationFaults(AllocationFaults{30720, 0});
  // The first field of AllocationFaults is the largest size that still succeeds: 61440 fails and
  // 30720 itself succeeds, so the limit is inclusive; with 0 as the second field, only the size
  // limit applies here.
  EXPECT_EQ(GlobalAlloc(GPTR, 61440), 0);
  HGLOBAL h = GlobalAlloc(GPTR, 30720);
  EXPECT_NE(h, 0);
  EXPECT_EQ(GlobalReAlloc(h, 30721, 0), 0);  // growing counts too
  EXPECT_EQ(GlobalSize(h), 30720u);           // and leaves the block as it was
  GlobalFree(h);
  EXPECT_EQ(LocalAlloc(LPTR, 40000), 0);
  // Four attempts are counted: both GlobalAlloc calls, the refused GlobalReAlloc and the refused
  // LocalAlloc; failed attempts count, and GlobalFree does not.
  EXPECT_EQ(win::kernel::AllocationCount(), 4);
}

TEST_F(Memory, NthAllocationFails) {
  // The count runs across both heaps: a is the first attempt, the local b the second, c the third
  // and the only one that fails, d the fourth.
  win::kernel::SetAllocationFaults(AllocationFaults{UINT64_MAX, 3});
  HGLOBAL a = GlobalAlloc(GPTR, 16);
  HLOCAL b = LocalAlloc(LPTR, 16);
  HGLOBAL c = GlobalAlloc(GPTR, 16);
  HGLOBAL d = GlobalAlloc(GPTR, 16);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_NE(d, 0);
  GlobalFree(a);
  LocalFree(b);
  GlobalFree(d);
}

TEST(Atoms, CaseInsensitiveAndCounted) {
  ATOM a = GlobalAddAtom("PROGMAN");
  // String atoms are numbered from 0xC000 up; numbers below that are left to integer atoms.
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("progman"), a);
  EXPECT_EQ(GlobalFindAtom("ProgMan"), a);
  char name[16];
  // The returned length does not include the terminating zero: 7 for PROGMAN in a 16-byte buffer.
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 7u);
  EXPECT_STREQ(name, "PROGMAN");  // the first spelling stays
  // With 4 bytes, 3 characters fit plus the zero, and 3 is returned.
  EXPECT_EQ(GlobalGetAtomName(a, name, 4), 3u);
  EXPECT_STREQ(name, "PRO");
  // Each add takes one reference, so the two adds above need two deletes; a delete returns 0 while
  // the atom existed, and the atom itself once it is gone.
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), a);  // one reference left
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  EXPECT_EQ(GlobalDeleteAtom(a), a);
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 0u);
  ATOM b = GlobalAddAtom("OTHER");
  // Different names get different atoms.
  EXPECT_NE(GlobalAddAtom("THIRD"), b);
  // Empty and null names give no atom.
  EXPECT_EQ(GlobalAddAtom(""), 0);
  EXPECT_EQ(GlobalAddAtom(nullptr), 0);
}

TEST(Atoms, IntegerAtoms) {
  // A '#' followed by a decimal number yields that number as the atom, as MAKEINTRESOURCE(77)
  // yields 77.
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalFindAtom("#123"), 123);
  EXPECT_EQ(GlobalAddAtom(MAKEINTRESOURCE(77)), 77);
  char name[8];
  // The name of an integer atom is rebuilt as '#' and its decimal digits, 4 characters for 123.
  EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#123");
  EXPECT_GE(GlobalAddAtom("#99999"), 0xC000);  // too large: a plain name
}

}  // namespace
