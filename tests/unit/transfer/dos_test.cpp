// The program's DOS services over the simulated PC.
#include <gtest/gtest.h>

#include <string>

#include "dos/pc.h"
#include "support/dos_drives.h"
#include "transfer/transfer.h"

namespace {

using win::dos::DriveType;
using win::dos::Pc;

// Five disks A: to E: are made. C: holds WINDOWS\SYSTEM and FILE.TXT, D: holds DATA, and each test
// starts on drive C: in C:\WINDOWS.
class DosServices : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char letter : {'A', 'B', 'C', 'D', 'E'}) folders_[letter - 'A'] = drives_.AddDisk(letter);
    dos_test::fs::create_directories(folders_[2] / "WINDOWS" / "SYSTEM");
    dos_test::fs::create_directories(folders_[3] / "DATA");
    dos_test::Write(folders_[2] / "FILE.TXT", "x");
    // DosSelectDrive and DosGetDrive number drives from 0 for A:, so 2 is C:.
    DosSelectDrive(2);
    ASSERT_EQ(DosChangeDir("C:\\WINDOWS"), 0u);
  }

  std::string CurDir() {
    char text[67];
    EXPECT_EQ(DosGetCurDir(text), 0u);
    return text;
  }

  dos_test::Drives drives_;
  dos_test::fs::path folders_[5];
};

TEST_F(DosServices, CurrentDirectoryText) {
  EXPECT_EQ(CurDir(), "C:\\WINDOWS");
  ASSERT_EQ(DosChangeDir("SYSTEM"), 0u);
  EXPECT_EQ(CurDir(), "C:\\WINDOWS\\SYSTEM");
  ASSERT_EQ(DosChangeDir("\\"), 0u);
  EXPECT_EQ(CurDir(), "C:\\");
  EXPECT_EQ(DosGetDrive(), 2u);
}

// DosChangeDir switches to the drive named in the path first, so a failed change on d: still
// leaves D: current.
TEST_F(DosServices, ChangeDirSelectsTheDriveEvenWhenItFails) {
  EXPECT_NE(DosChangeDir("d:\\nowhere"), 0u);
  EXPECT_EQ(DosGetDrive(), 3u);
  EXPECT_EQ(DosChangeDir("b:\\"), 0u);
  EXPECT_EQ(DosGetDrive(), 1u);
}

TEST_F(DosServices, DirExistsPutsDriveAndDirectoryBack) {
  struct Case {
    const char* path;
    BOOL exists;
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM", TRUE},
      {"D:\\DATA", TRUE},
      {"C:\\FILE.TXT", FALSE},  // a file is no directory
      {"C:\\NOWHERE", FALSE},
      {"Q:\\", FALSE},          // no such drive
      {"SYSTEM", TRUE},         // relative to the current directory
  };
  // DirExists must restore both the current drive and C:'s directory whatever the answer,
  // including for a file, a missing drive or a relative path.
  for (const auto& c : cases) {
    EXPECT_EQ(DirExists(c.path), c.exists) << c.path;
    EXPECT_EQ(DosGetDrive(), 2u) << c.path;
    EXPECT_EQ(CurDir(), "C:\\WINDOWS") << c.path;
  }
  // The other drive keeps the tested directory as its current one.
  DosSelectDrive(3);
  EXPECT_EQ(CurDir(), "D:\\DATA");
}

TEST_F(DosServices, MakeDeleteRename) {
  // DOS code 3 (path not found): the parent A does not exist yet.
  EXPECT_EQ(DosMakeDir("C:\\A\\B"), 3u);  // one level only
  EXPECT_EQ(DosMakeDir("C:\\A"), 0u);
  EXPECT_EQ(DosMakeDir("C:\\A\\B"), 0u);
  EXPECT_TRUE(dos_test::fs::is_directory(folders_[2] / "A" / "B"));
  EXPECT_EQ(DosRename("C:\\FILE.TXT", "C:\\A\\MOVED.TXT"), 0u);
  EXPECT_EQ(dos_test::Read(folders_[2] / "A" / "MOVED.TXT"), "x");
  EXPECT_EQ(DosDelete("C:\\A\\MOVED.TXT"), 0u);
  // A second delete finds nothing and returns 2.
  EXPECT_EQ(DosDelete("C:\\A\\MOVED.TXT"), 2u);
}

TEST_F(DosServices, FindFirstHonoursTheAttributeMask) {
  HFILE file = HFILE_ERROR;
  ASSERT_EQ(Int21Create("C:\\HIDDEN.SYS", _A_HIDDEN, &file), 0u);
  Int21Close(file);
  ASSERT_EQ(Int21Create("C:\\SYSTEM.SYS", _A_SYSTEM, &file), 0u);
  Int21Close(file);
  DOSFINDREC found;
  // Mask 5 is read-only (1) plus system (4). Plain files always match, the system file matches,
  // and the hidden one needs bit 2. The name comes back uppercase though it was searched in
  // lowercase.
  EXPECT_TRUE(DosFindFirst(&found, "C:\\file.txt", 5));
  EXPECT_STREQ(found.name, "FILE.TXT");
  EXPECT_TRUE(DosFindFirst(&found, "C:\\SYSTEM.SYS", 5));
  EXPECT_FALSE(DosFindFirst(&found, "C:\\HIDDEN.SYS", 5));
  EXPECT_TRUE(DosFindFirst(&found, "C:\\HIDDEN.SYS", _A_HIDDEN));
  EXPECT_FALSE(DosFindFirst(&found, "C:\\WINDOWS", 5));  // directories only with their bit
  EXPECT_FALSE(DosFindFirst(&found, "C:\\NONE.TXT", 5));
}

TEST_F(DosServices, FreeSpace) {
  // 102500 bytes round down to 200 whole clusters of 512, which is 102400.
  Pc::Get().SetQuota('D', 100 * 1024 + 100);  // whole clusters of 512
  DosSelectDrive(3);
  // DosFreeSpace numbers drives from 1 for A:, so 4 is D:, 17 is Q: and 0 the current drive. A
  // missing drive gives -1.
  EXPECT_EQ(DosFreeSpace(4), 100 * 1024);
  EXPECT_EQ(DosFreeSpace(0), 100 * 1024);  // 0 is the current drive
  EXPECT_EQ(DosFreeSpace(17), -1);         // Q: is not there
  EXPECT_GT(DosFreeSpace(3), 0);           // C: has the host's space
}

TEST_F(DosServices, FixedDrivesOnly) {
  // The remote D: is left out along with the removable A: and B:. The list uses 0-based numbers,
  // and probing leaves the current drive and directory as they were.
  Pc::Get().SetType('D', DriveType::Remote);
  WORD drives[26] = {};
  EXPECT_EQ(ListFixedDrives(drives), 2);  // C and E; A and B are removable
  EXPECT_EQ(drives[0], 2);
  EXPECT_EQ(drives[1], 4);
  EXPECT_EQ(DosGetDrive(), 2u);
  EXPECT_EQ(CurDir(), "C:\\WINDOWS");
}

}  // namespace
