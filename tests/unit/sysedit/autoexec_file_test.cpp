// AUTOEXEC.BAT on a simulated PC: loading, composing, installing with the
// old file kept as OLDAUTO.BAT, saving under another name, and failed writes
// that must leave the old file as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "dos/pc.h"
#include "setupdlg/setupdlg.h"
#include "support/setup_run.h"
#include "sysedit/sysedit.h"

namespace {

namespace fs = std::filesystem;
using win::dos::Fault;
using win::dos::FileOp;
using win::dos::Pc;

// kProposed is what AE_PROPOSE makes from kOld when DestDir is C:\MIRASTEL: PATH and SET TEMP
// lines come between PROMPT and WIN, with CR LF endings kept.
const std::string kOld = "PROMPT $P$G\r\nWIN\r\n";
const std::string kProposed =
    "PROMPT $P$G\r\nPATH=C:\\MIRASTEL\r\nSET TEMP=C:\\MIRASTEL\\TEMP\r\nWIN\r\n";

// Copies the held text out before unlocking, so the returned string does not depend on the block
// afterwards.
std::string Held() {
  std::string text = static_cast<const char*>(GlobalLock(AutoexecText));
  GlobalUnlock(AutoexecText);
  return text;
}

// Each test gets a fresh simulated PC with disks A, C and D, backed by host folders under one
// temporary directory, and the AUTOEXEC globals cleared so no held text passes from one test to
// the next.
class AutoexecFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting first drops any faults, quotas, read-only marks or drive types left by an earlier
    // test.
    Pc::Get().Reset();
    for (char letter : {'A', 'C', 'D'}) {
      fs::create_directories(Drive(letter));
      ASSERT_TRUE(Pc::Get().AddDisk(letter, Drive(letter).string()));
    }
    // The destination already exists here; AE_PROPOSE makes its TEMP subfolder.
    fs::create_directories(Drive('C') / "MIRASTEL");
    std::snprintf(DestDir, sizeof DestDir, "C:\\MIRASTEL");
    AutoexecText = 0;
    AutoexecLoaded = 0;
    AutoexecPending = 0;
    // AE_SAVE_COPY writes to this name in the root of the drive.
    AutoexecCopyName = "NEWAUTO.BAT";
  }
  // Frees any held block and checks that no file handle was left open by the action under test.
  void TearDown() override {
    if (AutoexecText) GlobalFree(AutoexecText);
    AutoexecText = 0;
    AutoexecLoaded = 0;
    AutoexecPending = 0;
    EXPECT_EQ(Pc::Get().OpenFileCount(), 0);
    Pc::Get().Reset();
  }

  fs::path Drive(char letter) const { return dir_.path() / std::string(1, letter); }
  fs::path Root(const char* name) const { return Drive('C') / name; }
  void Put(const char* name, const std::string& bytes) { setup_test::WriteHostFile(Root(name), bytes); }
  std::string Get(const char* name) const { return setup_test::ReadHostFile(Root(name)); }
  // Listing the whole root catches any stray temporary or backup file that an action leaves
  // behind.
  std::set<std::string> RootNames(char letter = 'C') const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Drive(letter))) names.insert(entry.path().filename().string());
    return names;
  }

  setup_test::TempDir dir_{"sysedit"};
};

// With no old file the composed text is just the two new lines, in the exact form "SET TEMP =" and
// "PATH " that this test pins.
TEST_F(AutoexecFiles, WithoutAutoexecTheComposedTextIsPendingAndInstalled) {
  EXPECT_EQ(AutoexecAction(AE_PROPOSE), AE_PENDING);
  const std::string composed = "SET TEMP =C:\\MIRASTEL\\TEMP\r\nPATH C:\\MIRASTEL\r\n";
  EXPECT_EQ(Held(), composed);
  EXPECT_TRUE(fs::is_directory(Root("MIRASTEL") / "TEMP"));

  // No OLDAUTO.BAT is made when there was nothing to keep, and both Loaded and Pending go back to
  // 0.
  EXPECT_EQ(AutoexecAction(AE_INSTALL), AE_DONE);
  EXPECT_EQ(Get("AUTOEXEC.BAT"), composed);
  EXPECT_EQ(RootNames(), (std::set<std::string>{"AUTOEXEC.BAT", "MIRASTEL"}));
  EXPECT_EQ(AutoexecLoaded, 0);
  EXPECT_EQ(AutoexecPending, 0);
}

// An existing OLDAUTO.BAT is replaced by the current AUTOEXEC.BAT.
TEST_F(AutoexecFiles, InstallKeepsTheOldFileAsOldauto) {
  Put("AUTOEXEC.BAT", kOld);
  Put("OLDAUTO.BAT", "a former backup\r\n");
  EXPECT_EQ(AutoexecAction(AE_PROPOSE), AE_PENDING);
  EXPECT_EQ(Held(), kProposed);
  EXPECT_TRUE(fs::is_directory(Root("MIRASTEL") / "TEMP"));
  EXPECT_EQ(Get("AUTOEXEC.BAT"), kOld);  // nothing written by the proposal

  EXPECT_EQ(AutoexecAction(AE_INSTALL), AE_DONE);
  EXPECT_EQ(Get("AUTOEXEC.BAT"), kProposed);
  EXPECT_EQ(Get("OLDAUTO.BAT"), kOld);
  EXPECT_EQ(RootNames(), (std::set<std::string>{"AUTOEXEC.BAT", "OLDAUTO.BAT", "MIRASTEL"}));
}

// An empty file, a file of blank lines, or one that already has PATH with the destination and a
// SET TEMP makes AE_PROPOSE return 0, so AE_INSTALL has nothing pending and writes nothing.
TEST_F(AutoexecFiles, AFileWithEverythingOrNothingIsLeftAlone) {
  for (const std::string& text : {std::string(), std::string(" \r\n\r\n"),
                                 std::string("PATH=C:\\MIRASTEL\r\nSET TEMP=C:\\TMP\r\nWIN\r\n")}) {
    Put("AUTOEXEC.BAT", text);
    EXPECT_EQ(AutoexecAction(AE_PROPOSE), 0);
    EXPECT_EQ(AutoexecAction(AE_INSTALL), 0);
    EXPECT_EQ(Get("AUTOEXEC.BAT"), text);
    EXPECT_FALSE(fs::exists(Root("OLDAUTO.BAT")));
    // Clearing the block and AutoexecLoaded makes the next pass load its file from disk again
    // instead of reusing this text.
    GlobalFree(AutoexecText);
    AutoexecText = 0;
    AutoexecLoaded = 0;
  }
}

// An existing NEWAUTO.BAT is overwritten, and AUTOEXEC.BAT keeps its old text.
TEST_F(AutoexecFiles, SaveCopyWritesTheChosenNameAndLeavesAutoexec) {
  Put("AUTOEXEC.BAT", kOld);
  Put("NEWAUTO.BAT", "an older proposal\r\n");
  AutoexecAction(AE_PROPOSE);
  EXPECT_EQ(AutoexecAction(AE_SAVE_COPY), AE_DONE);
  EXPECT_EQ(Get("NEWAUTO.BAT"), kProposed);
  EXPECT_EQ(Get("AUTOEXEC.BAT"), kOld);
  EXPECT_EQ(RootNames(), (std::set<std::string>{"AUTOEXEC.BAT", "NEWAUTO.BAT", "MIRASTEL"}));
}

// Refused are an empty name, one longer than eight characters before the dot, and any with a
// directory, drive, root or slash; AE_PENDING stays set in the result.
TEST_F(AutoexecFiles, SaveCopyRefusesNamesThatAreNoRootFileName) {
  Put("AUTOEXEC.BAT", kOld);
  AutoexecAction(AE_PROPOSE);
  for (const char* name : {"", "LONGERNAME1.BAT", "MIRASTEL\\NEW.BAT", "D:NEW.BAT", "C:\\NEW.BAT", "/NEW.BAT"}) {
    AutoexecCopyName = name;
    EXPECT_EQ(AutoexecAction(AE_SAVE_COPY), AE_CREATE_FAILED | AE_PENDING) << name;
  }
  EXPECT_EQ(RootNames(), (std::set<std::string>{"AUTOEXEC.BAT", "MIRASTEL"}));

  // The proposal is still held for a name that works.
  AutoexecCopyName = "mine.bat";
  // A lower-case name is accepted, and the file appears on disk as MINE.BAT.
  EXPECT_EQ(AutoexecAction(AE_SAVE_COPY), AE_DONE);
  EXPECT_EQ(Get("MINE.BAT"), kProposed);
}

// The second field of a Fault picks which call of that operation fails, as the two Rename cases
// show: the first rename moves the old file aside, the second gives the new file its name.
TEST_F(AutoexecFiles, AFailedWriteLeavesTheOldFileAndKeepsTheProposal) {
  struct Case {
    const char* name;
    Fault fault;
    WORD result;
  };
  const Case cases[] = {
      {"create refused", {FileOp::Create, 1, DOSERR_ACCESS_DENIED}, AE_CREATE_FAILED},
      {"disk full", {FileOp::Write, 1, 0}, AE_WRITE_FAILED},
      {"write fault", {FileOp::Write, 1, DOSERR_WRITE_FAULT}, AE_WRITE_FAILED},
      {"old file cannot be moved aside", {FileOp::Rename, 1, DOSERR_ACCESS_DENIED}, AE_CREATE_FAILED},
      {"new file cannot take the name", {FileOp::Rename, 2, DOSERR_ACCESS_DENIED}, AE_CREATE_FAILED},
  };
  // Each case starts from the same old file and a fresh proposal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("AUTOEXEC.BAT", kOld);
    AutoexecAction(AE_PROPOSE);
    Pc::Get().AddFault(c.fault);
    EXPECT_EQ(AutoexecAction(AE_INSTALL), c.result | AE_PENDING);
    Pc::Get().ClearFaults();
    EXPECT_EQ(Get("AUTOEXEC.BAT"), kOld);
    // After a failure only AUTOEXEC.BAT and MIRASTEL may remain, so no temporary file or partial
    // OLDAUTO.BAT is left behind.
    for (const auto& name : RootNames())
      EXPECT_TRUE(name == "AUTOEXEC.BAT" || name == "MIRASTEL") << name;
    // Once the fault is gone the same proposal is written.
    EXPECT_EQ(AutoexecAction(AE_INSTALL), AE_DONE);
    EXPECT_EQ(Get("AUTOEXEC.BAT"), kProposed);
    EXPECT_EQ(Get("OLDAUTO.BAT"), kOld);
    // Removing the backup lets the next case start from the same root.
    fs::remove(Root("OLDAUTO.BAT"));
  }
}

// A read-only drive refuses the create, while a quota of 0 lets the create through and fails the
// write; AE_INSTALL and AE_SAVE_COPY both report it, and the earlier backup is untouched.
TEST_F(AutoexecFiles, AReadOnlyOrFullDriveKeepsTheOldFile) {
  Put("AUTOEXEC.BAT", kOld);
  Put("OLDAUTO.BAT", "a former backup\r\n");
  AutoexecAction(AE_PROPOSE);

  Pc::Get().SetReadOnly('C', true);
  EXPECT_EQ(AutoexecAction(AE_INSTALL), AE_CREATE_FAILED | AE_PENDING);
  Pc::Get().SetReadOnly('C', false);

  Pc::Get().SetQuota('C', 0);
  EXPECT_EQ(AutoexecAction(AE_INSTALL), AE_WRITE_FAILED | AE_PENDING);
  AutoexecCopyName = "NEWAUTO.BAT";
  EXPECT_EQ(AutoexecAction(AE_SAVE_COPY), AE_WRITE_FAILED | AE_PENDING);

  EXPECT_EQ(Get("AUTOEXEC.BAT"), kOld);
  EXPECT_EQ(Get("OLDAUTO.BAT"), "a former backup\r\n");
  EXPECT_EQ(RootNames(), (std::set<std::string>{"AUTOEXEC.BAT", "OLDAUTO.BAT", "MIRASTEL"}));
}

// C is remote, so D is the first fixed drive: the file is read and written there, and C's root
// gets nothing.
TEST_F(AutoexecFiles, TheFirstFixedDriveHoldsTheFile) {
  Pc::Get().SetType('C', win::dos::DriveType::Remote);
  setup_test::WriteHostFile(Drive('D') / "AUTOEXEC.BAT", kOld);
  // 16 bytes hold "D:\AUTOEXEC.BAT": 15 characters plus the terminating NUL.
  char path[16];
  FixedRootPath(path, sizeof path, "AUTOEXEC.BAT");
  EXPECT_STREQ(path, "D:\\AUTOEXEC.BAT");

  EXPECT_EQ(AutoexecAction(AE_PROPOSE), AE_PENDING);
  EXPECT_EQ(AutoexecAction(AE_INSTALL), AE_DONE);
  EXPECT_EQ(setup_test::ReadHostFile(Drive('D') / "OLDAUTO.BAT"), kOld);
  EXPECT_EQ(RootNames(), (std::set<std::string>{"MIRASTEL"}));
}

// With no fixed drive the path comes back empty, AE_PROPOSE returns 0 without loading, and writing
// directly fails at the create.
TEST_F(AutoexecFiles, WithoutAFixedDriveNothingIsLoaded) {
  Pc::Get().SetType('C', win::dos::DriveType::Remote);
  Pc::Get().SetType('D', win::dos::DriveType::Removable);
  char path[16];
  FixedRootPath(path, sizeof path, "AUTOEXEC.BAT");
  EXPECT_STREQ(path, "");
  EXPECT_EQ(AutoexecAction(AE_PROPOSE), 0);
  EXPECT_EQ(AutoexecLoaded, 0);
  EXPECT_EQ(WriteAutoexecText("X", nullptr, "NEWAUTO.BAT"), AE_CREATE_FAILED);
}

// 65535 bytes are read whole and NUL-terminated, so strlen equals the size; 65536 bytes are
// refused by both readers.
TEST_F(AutoexecFiles, FilesOf64KOrMoreAreNotRead) {
  for (size_t size : {size_t{65535}, size_t{65536}}) {
    Put("AUTOEXEC.BAT", std::string(size, 'x'));
    // The handle is closed before the checks, so TearDown's open-file count stays 0.
    HFILE file = _lopen("C:\\AUTOEXEC.BAT", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    HGLOBAL block = ReadAutoexecFile(file);
    _lclose(file);
    EXPECT_EQ(block != 0, size < 65536) << size;
    if (block) {
      EXPECT_EQ(std::strlen(static_cast<const char*>(GlobalLock(block))), size);
      GlobalUnlock(block);
      GlobalFree(block);
    }

    // ReadFileToMemory also takes a lower-case path with forward slashes, and gives 0 for a file
    // that is not there.
    HGLOBAL shown = ReadFileToMemory("c:/autoexec.bat");
    EXPECT_EQ(shown != 0, size < 65536) << size;
    if (shown) GlobalFree(shown);
  }
  EXPECT_EQ(ReadFileToMemory("c:/nofile.bat"), 0);
}

}  // namespace
