// OpenFile, the _l* calls, the kernel settings and the instance lock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "kernel/config.h"
#include "support/dos_drives.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// The drives member is declared first, so it exists before the A: and C: disks are added. TearDown
// resets the kernel settings that a test may have changed.
class Kernel : public ::testing::Test {
 protected:
  dos_test::Drives drives;
  fs::path a = drives.AddDisk('A');
  fs::path c = drives.AddDisk('C');
  void TearDown() override { win::kernel::ResetConfig(); }
};

TEST_F(Kernel, OpenFileParse) {
  fs::create_directories(c / "WINDOWS");
  // The relative name "system" below resolves against this directory of C:.
  ASSERT_EQ(Int21ChangeDir("C:\\WINDOWS"), 0u);
  struct {
    const char* name;
    HFILE result;
    const char* full;
    WORD error;
    // fFixedDisk: 1 for the hard disk C:, 0 for the floppy A:.
    BYTE fixed;
  } cases[] = {
      {"c:\\mirastel", 0, "C:\\MIRASTEL", 0, 1},
      {"C:\\DEST\\", 0, "C:\\DEST\\", 0, 1},
      {"system", 0, "C:\\WINDOWS\\SYSTEM", 0, 1},  // relative to C's directory
      {"..\\dest", 0, "C:\\DEST", 0, 1},
      {"a:setup.inf", 0, "A:\\SETUP.INF", 0, 0},
      {"C:\\", 0, "C:\\", 0, 1},
      {"C:\\\xE9t\xE9", 0, "C:\\\xC9T\xC9", 0, 1},       // Windows letters, upper case in 1252
      {"C:\\VERYLONGNAME", 0, "C:\\VERYLONG", 0, 1},  // cut as DOS cuts
      {"Q:\\DEST", HFILE_ERROR, "", 15, 0},
      {"C:\\A|B", HFILE_ERROR, "", 2, 0},
      {"C:\\A B\\C", HFILE_ERROR, "", 3, 0},
      {"C:\\..\\X", HFILE_ERROR, "", 3, 0},
      {"C:\\*.*", HFILE_ERROR, "", 2, 0},
  };
  for (const auto& k : cases) {
    OFSTRUCT of;
    // Every byte is first filled with 0x55, so each field checked below must have been written by
    // OpenFile, including an empty szPathName on error.
    std::memset(&of, 0x55, sizeof of);
    EXPECT_EQ(OpenFile(k.name, &of, OF_PARSE), k.result) << k.name;
    EXPECT_STREQ(of.szPathName, k.full) << k.name;
    // The error codes follow DOS: 15 invalid drive, 2 file not found, 3 path not found.
    EXPECT_EQ(of.nErrCode, k.error) << k.name;
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    // fFixedDisk is checked only when parsing succeeds.
    if (k.result == 0) {
      EXPECT_EQ(of.fFixedDisk, k.fixed) << k.name;
    }
  }
  EXPECT_TRUE(fs::is_empty(c / "WINDOWS"));  // parsing creates nothing
}

TEST_F(Kernel, OpenFileExistReadCreateDelete) {
  dos_test::Write(a / "SETUP.INF", "[data]\r\n");
  fs::create_directories(c / "DIR");
  OFSTRUCT of;
  HFILE h = OpenFile("a:\\setup.inf", &of, OF_EXIST);
  EXPECT_GE(h, 0);
  EXPECT_STREQ(of.szPathName, "A:\\SETUP.INF");
  // OF_EXIST opens the file only to test it and leaves no handle open.
  EXPECT_EQ(win::dos::Pc::Get().OpenFileCount(), 0);  // closed again
  EXPECT_EQ(OpenFile("A:\\SETUP.EXE", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 2);
  EXPECT_EQ(OpenFile("C:\\DIR", &of, OF_EXIST), HFILE_ERROR);  // a folder is no file
  EXPECT_EQ(OpenFile("C:\\NODIR\\X", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 3);

  h = OpenFile("A:\\SETUP.INF", &of, OF_READ);
  ASSERT_GE(h, 0);
  char b[8] = {};
  EXPECT_EQ(_lread(h, b, 6), 6u);
  EXPECT_STREQ(b, "[data]");
  EXPECT_EQ(_lclose(h), 0);
  // Closing a handle a second time fails.
  EXPECT_EQ(_lclose(h), HFILE_ERROR);

  h = OpenFile("C:\\DIR\\NEW.TXT", &of, OF_CREATE | OF_WRITE);
  ASSERT_GE(h, 0);
  EXPECT_EQ(_lwrite(h, "new", 3), 3u);
  _lclose(h);
  EXPECT_EQ(dos_test::Read(c / "DIR" / "NEW.TXT"), "new");
  // OF_REOPEN with no name reopens the path left in of by the previous call, C:\DIR\NEW.TXT.
  h = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);  // the name from the record
  ASSERT_GE(h, 0);
  _lclose(h);
  EXPECT_GE(OpenFile("C:\\DIR\\NEW.TXT", &of, OF_DELETE), 0);
  EXPECT_FALSE(fs::exists(c / "DIR" / "NEW.TXT"));
  EXPECT_EQ(OpenFile("C:\\DIR\\NEW.TXT", &of, OF_DELETE), HFILE_ERROR);
}

TEST_F(Kernel, LowLevelCalls) {
  EXPECT_EQ(_lopen("C:\\NONE.TXT", OF_READ), HFILE_ERROR);
  HFILE h = _lcreat("C:\\F.TXT", 0);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "abcdef", 6), 6u);
  // Origin 2 seeks from the end, so offset 0 returns the length, 6; origin 0 seeks from the start.
  EXPECT_EQ(_llseek(h, 0, 2), 6);
  EXPECT_EQ(_llseek(h, 2, 0), 2);
  char b[4] = {};
  EXPECT_EQ(_lread(h, b, 3), 3u);
  EXPECT_STREQ(b, "cde");
  // Origin 7 is none of the valid origins, so the seek fails with -1.
  EXPECT_EQ(_llseek(h, 0, 7), -1);
  _lclose(h);
  h = _lopen("C:\\F.TXT", OF_READWRITE);
  ASSERT_NE(h, HFILE_ERROR);
  // OF_READWRITE keeps the contents, so "X" overwrites only the first byte.
  EXPECT_EQ(_lwrite(h, "X", 1), 1u);
  _lclose(h);
  EXPECT_EQ(dos_test::Read(c / "F.TXT"), "Xbcdef");
}

TEST_F(Kernel, Settings) {
  char b[150];
  EXPECT_EQ(GetModuleFileName(0, b, sizeof b), 12);
  EXPECT_STREQ(b, "A:\\SETUP.EXE");
  win::kernel::SetProgramName("B:\\DISK1\\INSTALL.EXE");
  // A buffer of 8 holds 7 characters and the zero; the count returned excludes the zero.
  EXPECT_EQ(GetModuleFileName(0, b, 8), 7);
  EXPECT_STREQ(b, "B:\\DISK");
  EXPECT_EQ(GetWinFlags() & (WF_PMODE | WF_ENHANCED), static_cast<DWORD>(WF_PMODE | WF_ENHANCED));
  win::kernel::SetRealMode(true);
  EXPECT_EQ(GetWinFlags() & WF_PMODE, 0u);
  EXPECT_EQ(GetWindowsDirectory(b, sizeof b), 10u);
  EXPECT_STREQ(b, "C:\\WINDOWS");
  // "C:\WINDOWS" needs 11 bytes with its zero; with 10 the buffer is emptied and 11 is returned.
  EXPECT_EQ(GetWindowsDirectory(b, 10), 11u);  // too small: the size needed
  EXPECT_STREQ(b, "");
  EXPECT_EQ(GetDdeTimeoutMs(), 30000u);
  win::kernel::SetDdeTimeoutMs(1500);
  EXPECT_EQ(GetDdeTimeoutMs(), 1500u);
}

TEST_F(Kernel, WindowsDirectoryIsCreatedWithItsParents) {
  win::kernel::SetWindowsDirectory("C:\\APPS\\WIN30\\WINDOWS");
  EXPECT_EQ(win::kernel::PrepareWindowsDirectory(), 0u);
  EXPECT_TRUE(fs::is_directory(c / "APPS" / "WIN30" / "WINDOWS"));
  EXPECT_EQ(win::kernel::PrepareWindowsDirectory(), 0u);  // already there
  // A plain file named FILE blocks creating a directory of that name.
  dos_test::Write(c / "FILE", "x");
  win::kernel::SetWindowsDirectory("C:\\FILE\\WINDOWS");
  EXPECT_NE(win::kernel::PrepareWindowsDirectory(), 0u);
  win::kernel::SetWindowsDirectory("E:\\WINDOWS");
  // E: is not one of the disks added, so the result is DOS error 15.
  EXPECT_EQ(win::kernel::PrepareWindowsDirectory(), 15u);
}

// In a child process, so that each instance is a process of its own.
bool FirstInChild(const std::string& program, const std::string& folder) {
  pid_t pid = fork();
  // The child exits with 1 only if it got the lock; a separate process holds no lock the parent
  // took.
  if (pid == 0) _exit(win::kernel::AcquireInstanceLock(program, folder) ? 1 : 0);
  int status = 0;
  waitpid(pid, &status, 0);
  // Anything but a normal exit with status 1 counts as not first.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(InstanceLock, SecondInstanceOnTheSamePc) {
  // The process id keeps the lock folder apart from that of other test runs.
  std::string folder = "/tmp/instance-test-" + std::to_string(getpid());
  // The parent holds the lock for this program and folder.
  ASSERT_TRUE(win::kernel::AcquireInstanceLock("A:\\SETUP.EXE", folder));
  EXPECT_EQ(win::kernel::PreviousInstance(), 0);
  EXPECT_FALSE(FirstInChild("A:\\SETUP.EXE", folder));
  EXPECT_FALSE(FirstInChild("a:\\setup.exe", folder));  // names without regard to case
  EXPECT_TRUE(FirstInChild("A:\\INSTALL.EXE", folder));
  EXPECT_TRUE(FirstInChild("A:\\SETUP.EXE", folder + "-other"));
  // Removes the lock files of the parent's lock and of the two children that got theirs.
  for (const auto& [program, f] : {std::pair{"A:\\SETUP.EXE", folder}, std::pair{"A:\\INSTALL.EXE", folder},
                                   std::pair{"A:\\SETUP.EXE", folder + "-other"}}) {
    unlink(win::kernel::InstanceLockPath(program, f).c_str());
  }
}

}  // namespace
