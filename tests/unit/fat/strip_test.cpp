// The disk strip offers the disk a prompt asks for in one keystroke.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/diskstrip.h"
#include "display/input.h"
#include "dos/pc.h"

namespace {

namespace fs = std::filesystem;
using win::display::DiskStrip;

TEST(DiskStripWanted, OffersTheWantedDiskThenCyclesAgain) {
  DiskStrip strip;
  // A holds disk 1 of 3 and wants disk 3, so NextDisk jumps straight to 3. B already holds its
  // wanted disk 2, so it cycles on to 1.
  strip.Update({{'A', 1, 3, 3}, {'B', 2, 2, 2}}, 640);
  EXPECT_EQ(strip.Label(0), "A: Disk 1 of 3  Disk 3 wanted: press F11");
  EXPECT_EQ(strip.NextDisk('A'), 3);  // one keystroke, not two
  EXPECT_EQ(strip.Label(1), "B: Disk 2 of 2  [F12]");  // the wanted disk is in
  EXPECT_EQ(strip.NextDisk('B'), 1);
}

// Only B has a wanted disk, so A's changer reports 0. Reset clears the wanted disk.
TEST(DiskStripWanted, TheChangersCarryThePcsWantedDisk) {
  fs::path root = fs::temp_directory_path() / "strip-wanted-test";
  for (const char* d : {"a1", "a2", "b1", "b2"}) fs::create_directories(root / d);
  win::dos::Pc& pc = win::dos::Pc::Get();
  pc.Reset();
  for (const char* d : {"a1", "a2"}) ASSERT_TRUE(pc.AddDisk('A', (root / d).string()));
  for (const char* d : {"b1", "b2"}) ASSERT_TRUE(pc.AddDisk('B', (root / d).string()));
  pc.SetWanted({'B', 2, "Disk 2"});
  auto changers = win::display::ListDiskChangers();
  ASSERT_EQ(changers.size(), 2u);
  EXPECT_EQ(changers[0].wanted, 0);
  EXPECT_EQ(changers[1].wanted, 2);
  pc.Reset();
  EXPECT_EQ(pc.Wanted().drive, 0);
  fs::remove_all(root);
}

}  // namespace
