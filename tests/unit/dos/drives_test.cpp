// Drives: numbering, current directories, types, changers, empty slots,
// write protection, free space and quotas.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "dos/drive.h"
#include "dos/pc.h"
#include "support/dos_drives.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using win::dos::DriveType;
using win::dos::Pc;

// drive1 counts from 1 for A, with 0 meaning the current drive, as CurDir(1) for A and CurDir(3)
// for C show below. The directory comes back without a drive or leading backslash, and as "" for
// the root. Any nonzero reply becomes "error".
std::string CurDir(UINT drive1) {
  char buffer[64];
  if (Int21GetCurDir(drive1, buffer)) return "error";
  return buffer;
}

// The program's DirExists: save, change, change back.
bool DirExists(const char* path) {
  // saved becomes "X:\" plus the current directory of the current drive, so it names that
  // directory absolutely. Int21GetDrive counts from 0 for A.
  char saved[128] = "C:\\";
  saved[0] = static_cast<char>('A' + Int21GetDrive());
  Int21GetCurDir(0, saved + 3);
  // OR with 0x20 lowercases the letter, so 'C' and 'c' both give index 2.
  if (path[1] == ':') Int21SelectDisk((path[0] | 0x20) - 'a');
  bool ok = Int21ChangeDir(path) == 0;
  // Only the saved drive's directory is restored. When path names another drive, that drive keeps
  // path as its current directory. Selecting a missing drive such as Q leaves the current drive as
  // it was.
  Int21SelectDisk((saved[0] | 0x20) - 'a');
  Int21ChangeDir(saved);
  return ok;
}

// Each test adds drives through this member. AddDisk returns the host directory that holds the
// drive's files.
class Drives : public ::testing::Test {
 protected:
  dos_test::Drives drives;
};

TEST_F(Drives, NumberingAndSelection) {
  drives.AddDisk('A');
  drives.AddDisk('C');
  drives.AddDisk('H');
  EXPECT_EQ(Int21GetDrive(), 2u);  // C at start-up
  // SelectDisk replies with a drive count, here 8: one past H's index 7. Selecting a missing drive
  // leaves the selection unchanged.
  EXPECT_EQ(Int21SelectDisk(0), 8u);
  EXPECT_EQ(Int21GetDrive(), 0u);
  EXPECT_EQ(Int21SelectDisk(1), 8u);  // no B: nothing changes
  EXPECT_EQ(Int21GetDrive(), 0u);
  struct {
    int drive;
    UINT type;
  } types[] = {{0, DRIVE_REMOVABLE}, {1, 1}, {2, DRIVE_FIXED}, {7, DRIVE_FIXED}, {25, 1}, {-1, 1}, {26, 1}};
  // GetDriveType counts from 0 for A and gives 1 for indexes with no drive: B, Z at 25, and the
  // out-of-range -1 and 26. A is removable, while C and H are fixed until SetType makes H remote.
  for (auto t : types) EXPECT_EQ(GetDriveType(t.drive), t.type) << t.drive;
  Pc::Get().SetType('H', DriveType::Remote);
  EXPECT_EQ(GetDriveType(7), static_cast<UINT>(DRIVE_REMOTE));
}

TEST_F(Drives, FewerThanFiveDrivesStillReportFive) {
  drives.AddDisk('C');
  // With only C, the highest letter would give 3, yet the reply is 5.
  EXPECT_EQ(Int21SelectDisk(2), 5u);
}

TEST_F(Drives, IoctlTellsFixedLocalDrives) {
  drives.AddDisk('A');
  drives.AddDisk('C');
  drives.AddDisk('N');
  Pc::Get().SetType('N', DriveType::Remote);
  // Both outputs start as 0xFFFF, so a call that leaves them alone shows up.
  WORD attributes = 0xFFFF, fixed = 0xFFFF;
  // These IOCTL calls count from 1 for A, so 1 is A, 3 is C and 14 is N. The remote bit 0x1000 is
  // clear for the local A. Removable A reports 0 and fixed C reports 1.
  EXPECT_EQ(Int21IoctlIsRemote(1, &attributes), 0u);
  EXPECT_EQ(attributes & 0x1000, 0);
  EXPECT_EQ(Int21IoctlIsRemovable(1, &fixed), 0u);
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(Int21IoctlIsRemovable(3, &fixed), 0u);
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(Int21IoctlIsRemote(14, &attributes), 0u);
  EXPECT_EQ(attributes & 0x1000, 0x1000);
  // The removable query fails on the remote drive N, and a query on the missing B gives
  // DOSERR_INVALID_DRIVE.
  EXPECT_NE(Int21IoctlIsRemovable(14, &fixed), 0u);
  EXPECT_EQ(Int21IoctlIsRemote(2, &attributes), static_cast<UINT>(DOSERR_INVALID_DRIVE));
}

TEST_F(Drives, CurrentDirectoryPerDrive) {
  fs::path a = drives.AddDisk('A');
  fs::path c = drives.AddDisk('C');
  fs::create_directories(c / "WINDOWS" / "SYSTEM");
  fs::create_directories(a / "DISK1");
  EXPECT_EQ(CurDir(0), "");
  // Lowercase input is accepted and stored as "WINDOWS\SYSTEM".
  EXPECT_EQ(Int21ChangeDir("c:\\windows\\system"), 0u);
  EXPECT_EQ(Int21ChangeDir("A:DISK1"), 0u);  // relative to A's own directory
  EXPECT_EQ(CurDir(0), "WINDOWS\\SYSTEM");
  EXPECT_EQ(CurDir(1), "DISK1");
  EXPECT_EQ(Int21GetDrive(), 2u);  // changing A's directory does not select A
  // ".." without a drive works on the current drive C, going up one level.
  EXPECT_EQ(Int21ChangeDir(".."), 0u);
  EXPECT_EQ(CurDir(3), "WINDOWS");
  // A missing directory gives 3 and leaves C's directory as it was. A path that ends at a file
  // does the same, as the last check shows.
  EXPECT_EQ(Int21ChangeDir("C:\\NOWHERE"), 3u);
  EXPECT_EQ(CurDir(3), "WINDOWS");
  EXPECT_EQ(CurDir(2), "error");  // no drive B
  dos_test::Write(c / "FILE.TXT", "x");
  EXPECT_EQ(Int21ChangeDir("C:\\FILE.TXT"), 3u);
}

TEST_F(Drives, CurrentDirectoryKeepsDosLimit) {
  fs::path c = drives.AddDisk('C');
  std::string dos = "C:";
  fs::path host = c;
  for (int i = 0; i < 8; ++i) {  // 8 x 9 - 1 = 71 characters: over 63
    dos += "\\ABCDEFGH";
    host /= "ABCDEFGH";
  }
  fs::create_directories(host);
  // Refused with 3 although the directories exist on the host. Seven parts make 7 x 9 - 1 = 62
  // characters and are accepted.
  EXPECT_EQ(Int21ChangeDir(dos.c_str()), 3u);
  dos.resize(dos.size() - 9);
  EXPECT_EQ(Int21ChangeDir(dos.c_str()), 0u);
}

TEST_F(Drives, DirExistsLeavesCurrentDrivesAsDosDoes) {
  fs::path a = drives.AddDisk('A');
  fs::path c = drives.AddDisk('C');
  fs::create_directories(a / "SUB");
  fs::create_directories(c / "DEST");
  dos_test::Write(c / "FILE", "x");
  EXPECT_TRUE(DirExists("A:\\SUB"));
  EXPECT_EQ(Int21GetDrive(), 2u);
  EXPECT_EQ(CurDir(1), "SUB");  // the other drive keeps the tested path
  EXPECT_TRUE(DirExists("C:\\DEST"));
  // DirExists saved C at its root before testing C:\DEST, so C is back at the root.
  EXPECT_EQ(CurDir(3), "");
  EXPECT_FALSE(DirExists("C:\\FILE"));
  // Q has no drive, so the change fails and the current drive stays C.
  EXPECT_FALSE(DirExists("Q:\\"));
  EXPECT_EQ(Int21GetDrive(), 2u);
}

TEST_F(Drives, ChangerSwapsDisks) {
  fs::path disk1 = drives.AddDisk('A');
  // Adding A twice puts two disks in A's changer, numbered from 1, with the first one in the slot.
  fs::path disk2 = drives.AddDisk('A');
  dos_test::Write(disk1 / "ONE.TXT", "1");
  dos_test::Write(disk2 / "TWO.TXT", "2");
  fs::create_directories(disk1 / "DIR");
  EXPECT_EQ(Pc::Get().DiskCount('A'), 2);
  EXPECT_EQ(Pc::Get().CurrentDisk('A'), 1);
  // A's directory is changed before the swap so that the reset to the root afterwards can be seen.
  ASSERT_EQ(Int21ChangeDir("A:\\DIR"), 0u);
  HFILE h;
  EXPECT_EQ(Int21Open("A:\\ONE.TXT", 0, &h), 0u);
  Int21Close(h);
  // The drive letter is matched without regard to case.
  ASSERT_TRUE(Pc::Get().InsertDisk('a', 2));
  EXPECT_EQ(Pc::Get().CurrentDisk('A'), 2);
  EXPECT_EQ(CurDir(1), "");  // DOS forgets the directory of a changed disk
  EXPECT_EQ(Int21Open("A:\\ONE.TXT", 0, &h), 2u);
  EXPECT_EQ(Int21Open("A:\\TWO.TXT", 0, &h), 0u);
  Int21Close(h);
  // A disk number past the changer's count, or a drive with no changer, is refused, and the
  // current disk stays.
  EXPECT_FALSE(Pc::Get().InsertDisk('A', 3));
  EXPECT_FALSE(Pc::Get().InsertDisk('B', 1));
  EXPECT_EQ(Pc::Get().CurrentDisk('A'), 2);
}

TEST_F(Drives, EmptySlotFollowsTheCriticalErrorMode) {
  drives.AddDisk('C');
  fs::path disk = drives.AddDisk('A');
  dos_test::Write(disk / "F.TXT", "x");
  // Disk 0 leaves the slot empty. Calls that need the medium then fail with 21.
  ASSERT_TRUE(Pc::Get().InsertDisk('A', 0));
  HFILE h;
  WORD spc, freeClusters, bps, total;

  // Error mode 0 without a handler: plain failure.
  EXPECT_EQ(Int21Open("A:\\F.TXT", 0, &h), 21u);

  // Error mode 1: the handler is never asked.
  int asked = 0;
  // The handler receives the drive letter; returning false cancels.
  Pc::Get().SetCriticalErrorHandler([&](char letter) {
    EXPECT_EQ(letter, 'A');
    ++asked;
    return false;
  });
  SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(Int21Open("A:\\F.TXT", 0, &h), 21u);
  EXPECT_EQ(Int21GetDiskFree(1, &spc, &freeClusters, &bps, &total), 21u);
  // A failed free-space query sets sectors per cluster to 0xFFFF.
  EXPECT_EQ(spc, 0xFFFF);
  EXPECT_EQ(asked, 0);

  // Error mode 0: asked; Cancel fails with 21.
  EXPECT_EQ(SetErrorMode(0), static_cast<UINT>(SEM_FAILCRITICALERRORS));
  EXPECT_EQ(Int21ChangeDir("A:\\"), 21u);
  EXPECT_EQ(asked, 1);

  // Retry after the user put the disk in goes on.
  Pc::Get().SetCriticalErrorHandler([&](char letter) {
    // This handler puts disk 1 in and returns true, so the open is retried and succeeds after a
    // single question.
    ++asked;
    return Pc::Get().InsertDisk(letter, 1);
  });
  EXPECT_EQ(Int21Open("A:\\F.TXT", 0, &h), 0u);
  Int21Close(h);
  EXPECT_EQ(asked, 2);

  // Calls that do not touch the medium do not ask.
  Pc::Get().InsertDisk('A', 0);
  EXPECT_EQ(GetDriveType(0), static_cast<UINT>(DRIVE_REMOVABLE));
  // Selecting A asks nothing even with the slot empty. The reply 5 is the least drive count, since
  // only A and C exist.
  EXPECT_EQ(Int21SelectDisk(0), 5u);
  EXPECT_EQ(asked, 2);
}

// Path errors win over the drive's write protection: a missing folder still gives 3 and a missing
// file gives 2. Each listed change to an existing file or folder, or to a new name in an existing
// folder, gives 5.
TEST_F(Drives, ReadOnlyDriveRefusesChangesAfterPathChecks) {
  fs::path c = drives.AddDisk('C');
  dos_test::Write(c / "OLD.TXT", "old");
  fs::create_directories(c / "DIR");
  Pc::Get().SetReadOnly('C', true);
  HFILE h;
  struct {
    const char* what;
    unsigned got, want;
  } cases[] = {
      {"create new", Int21Create("C:\\NEW.TXT", 0, &h), 5},
      {"create over", Int21Create("C:\\OLD.TXT", 0, &h), 5},
      {"create in missing folder", Int21Create("C:\\NO\\NEW.TXT", 0, &h), 3},
      {"create new only", Int21CreateNew("C:\\NEW.TXT", 0, &h), 5},
      {"open for writing", Int21Open("C:\\OLD.TXT", 1, &h), 5},
      {"delete", Int21Delete("C:\\OLD.TXT"), 5},
      {"delete missing", Int21Delete("C:\\NONE.TXT"), 2},
      {"delete in missing folder", Int21Delete("C:\\NO\\NONE.TXT"), 3},
      {"rename", Int21Rename("C:\\OLD.TXT", "C:\\NEW.TXT"), 5},
      {"rename missing", Int21Rename("C:\\NONE.TXT", "C:\\NEW.TXT"), 2},
      {"mkdir", Int21MakeDir("C:\\NEWDIR"), 5},
      {"mkdir in missing folder", Int21MakeDir("C:\\NO\\NEWDIR"), 3},
      {"rmdir", Int21RemoveDir("C:\\DIR"), 5},
  };
  // The calls ran in order while the array was built, so each case saw the drive as the earlier
  // ones left it: unchanged.
  for (const auto& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
  ASSERT_EQ(Int21Open("C:\\OLD.TXT", 0, &h), 0u);  // reading is fine
  UINT moved;
  // Opening for reading succeeds, but writing through that handle is refused, and the file keeps
  // "old".
  EXPECT_EQ(Int21Write(h, "x", 1, &moved), 5u);
  Int21Close(h);
  EXPECT_EQ(dos_test::Read(c / "OLD.TXT"), "old");
  EXPECT_FALSE(fs::exists(c / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(c / "NEWDIR"));
}

// In these cases bytesPerSector stays 512 and sectorsPerCluster is the least of 1, 2, 4 up to 64
// that lets the free clusters fit a word, with the count held at 65535 beyond that. For example,
// 100 MB is 204800 sectors, which would still need 102400 clusters at 2 sectors each, so 4 sectors
// give 51200.
TEST(DiskGeometry, DosFieldsStayMeaningful) {
  struct {
    uint64_t freeBytes;
    uint16_t spc, freeClusters;
  } cases[] = {
      {0, 1, 0},
      {1000, 1, 1},
      {65535ull * 512, 1, 65535},
      {65536ull * 512, 2, 32768},
      {100ull << 20, 4, 51200},
      {40ull << 30, 64, 65535},  // the most the words can say: 2 GB - 32 KB
  };
  for (const auto& k : cases) {
    // Free and total bytes are passed as the same value, so totalClusters must at least match the
    // free count.
    auto g = win::dos::GeometryFor(k.freeBytes, k.freeBytes);
    EXPECT_EQ(g.bytesPerSector, 512) << k.freeBytes;
    EXPECT_EQ(g.sectorsPerCluster, k.spc) << k.freeBytes;
    EXPECT_EQ(g.freeClusters, k.freeClusters) << k.freeBytes;
    EXPECT_GE(g.totalClusters, g.freeClusters);
    // The program's product of the first two words fits 16 bits.
    EXPECT_LE(g.sectorsPerCluster * g.bytesPerSector, 0xFFFF);
  }
}

// The fixture adds drive C itself. Free gives the byte count a DOS program derives from the
// free-space words: sectors per cluster times bytes per sector times free clusters.
class Quota : public Drives {
 protected:
  fs::path c = drives.AddDisk('C');

  uint64_t Free() {
    WORD spc, freeClusters, bps, total;
    EXPECT_EQ(Int21GetDiskFree(3, &spc, &freeClusters, &bps, &total), 0u);
    return uint64_t{spc} * bps * freeClusters;
  }
  HFILE Create(const char* path) {
    HFILE h = HFILE_ERROR;
    EXPECT_EQ(Int21Create(path, 0, &h), 0u);
    return h;
  }
};

TEST_F(Quota, CountsWholeClusters) {
  dos_test::Write(c / "BIG.DAT", std::string(100000, 'x'));  // not counted
  // The quota's extra 300 bytes are less than a cluster, so 10 clusters of 512 show.
  Pc::Get().SetQuota('C', 10 * 512 + 300);
  EXPECT_EQ(Free(), 10u * 512);
  HFILE h = Create("C:\\A.DAT");
  EXPECT_EQ(Free(), 10u * 512);  // an empty file takes nothing
  UINT moved;
  ASSERT_EQ(Int21Write(h, "x", 1, &moved), 0u);
  // One byte takes a whole cluster.
  EXPECT_EQ(Free(), 9u * 512);
  std::string block(511, 'y');
  ASSERT_EQ(Int21Write(h, block.data(), 511, &moved), 0u);  // fills the cluster exactly
  EXPECT_EQ(Free(), 9u * 512);
  ASSERT_EQ(Int21Write(h, "z", 1, &moved), 0u);
  EXPECT_EQ(Free(), 8u * 512);
  Int21Close(h);
  EXPECT_EQ(Int21MakeDir("C:\\SUB"), 0u);
  // A new directory takes one cluster, which comes back when the directory is removed.
  EXPECT_EQ(Free(), 7u * 512);
  EXPECT_EQ(Int21RemoveDir("C:\\SUB"), 0u);
  EXPECT_EQ(Free(), 8u * 512);
  EXPECT_EQ(Int21Delete("C:\\A.DAT"), 0u);
  EXPECT_EQ(Free(), 10u * 512);
  EXPECT_EQ(Int21Delete("C:\\BIG.DAT"), 0u);  // an older file gives its space too
  // BIG.DAT existed before the quota and was not charged, yet deleting it frees its 100000 bytes,
  // rounded up to 196 clusters.
  EXPECT_EQ(Free(), 10u * 512 + 196 * 512);
}

TEST_F(Quota, FullDiskWritesWhatFits) {
  // Two clusters: 1024 bytes.
  Pc::Get().SetQuota('C', 2 * 512);
  HFILE h = Create("C:\\A.DAT");
  std::string data(1500, 'q');
  UINT moved = 0;
  // The write succeeds with the short count 1024, and later writes succeed while moving nothing.
  EXPECT_EQ(Int21Write(h, data.data(), 1500, &moved), 0u);
  EXPECT_EQ(moved, 1024u);
  EXPECT_EQ(Int21Write(h, data.data(), 10, &moved), 0u);
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(_lwrite(h, data.data(), 10), 0u);  // a short count, not an error
  Int21Close(h);
  EXPECT_EQ(fs::file_size(c / "A.DAT"), 1024u);
  EXPECT_EQ(Free(), 0u);
  // No cluster is left for a directory, so it is refused with 5.
  EXPECT_EQ(Int21MakeDir("C:\\SUB"), 5u);
}

TEST_F(Quota, TruncationGivesSpaceBack) {
  Pc::Get().SetQuota('C', 8 * 512);
  HFILE h = Create("C:\\A.DAT");
  std::string data(2048, 'q');
  UINT moved;
  ASSERT_EQ(Int21Write(h, data.data(), 2048, &moved), 0u);
  // 2048 bytes take 4 of the 8 clusters.
  EXPECT_EQ(Free(), 4u * 512);
  DWORD pos;
  ASSERT_EQ(Int21Seek(h, 100, 0, &pos), 0u);
  ASSERT_EQ(Int21Write(h, data.data(), 0, &moved), 0u);  // DOS: truncate here
  Int21Close(h);
  EXPECT_EQ(fs::file_size(c / "A.DAT"), 100u);
  // The 100 bytes left take one cluster, so 7 are free.
  EXPECT_EQ(Free(), 7u * 512);
  Int21Close(Create("C:\\A.DAT"));  // re-creation truncates to 0
  EXPECT_EQ(Free(), 8u * 512);
}

TEST_F(Quota, HostSpaceWithoutQuota) {
  uint64_t free = Free();
  EXPECT_GT(free, 0u);
  // Without a quota the host's free space shows, held to what the words can say: 65535 clusters of
  // 32768 bytes.
  EXPECT_LE(free, 65535ull * 32768);
}

TEST_F(Quota, InvalidDrive) {
  WORD spc = 0, freeClusters, bps, total;
  // Drive 2 is B, which does not exist: error 15. spc is set to 0xFFFF even though it started at
  // 0.
  EXPECT_EQ(Int21GetDiskFree(2, &spc, &freeClusters, &bps, &total), 15u);
  EXPECT_EQ(spc, 0xFFFF);
}

}  // namespace
