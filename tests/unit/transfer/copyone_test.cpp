// CopyOneFile: one file of the distribution into a directory.
#include <gtest/gtest.h>

#include <string>

#include "dos/pc.h"
#include "support/dos_drives.h"
#include "transfer/transfer.h"

namespace {

using namespace std::string_literals;
using win::dos::Fault;
using win::dos::FileOp;
using win::dos::Pc;

// "abc" compressed: one group of three literals.
const std::string kPackedAbc = "SZDD\x88\xF0\x27\x33" "A" "C" "\x03\0\0\0" "\x07" "abc"s;

// Drives A: and C: are fresh for each test, with C:\DEST already made. Faults added by a test are
// cleared in TearDown.
class CopyOne : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = drives_.AddDisk('A');
    c_ = drives_.AddDisk('C');
    dos_test::fs::create_directories(c_ / "DEST");
  }
  void TearDown() override { Pc::Get().ClearFaults(); }

  // The file is created through DOS with the hidden attribute, so a search without the hidden bit
  // cannot find it.
  void MakeHidden(const char* dosPath) {
    HFILE file = HFILE_ERROR;
    ASSERT_EQ(Int21Create(dosPath, _A_HIDDEN, &file), 0u);
    Int21Close(file);
  }

  dos_test::Drives drives_;
  dos_test::fs::path a_, c_;
};

TEST_F(CopyOne, CopiesAndExpands) {
  dos_test::Write(a_ / "PLAIN.TXT", "plain");
  dos_test::Write(a_ / "PACKED.TX_", kPackedAbc);
  dos_test::Write(c_ / "DEST" / "PLAIN.TXT", "an older and longer file");
  // The 24-byte older destination is truncated, not overwritten in place: only "plain" remains.
  EXPECT_EQ(CopyOneFile("A:\\PLAIN.TXT", "C:\\DEST"), 0);
  EXPECT_EQ(dos_test::Read(c_ / "DEST" / "PLAIN.TXT"), "plain");  // replaced
  // The lowercase source and the trailing backslash on the destination are both accepted. The
  // expanded content is written under the name DOS reports, .TX_ extension included.
  EXPECT_EQ(CopyOneFile("A:\\packed.tx_", "C:\\DEST\\"), 0);
  EXPECT_EQ(dos_test::Read(c_ / "DEST" / "PACKED.TX_"), "abc");  // under the name DOS reports
  EXPECT_EQ(Pc::Get().OpenFileCount(), 0);
}

TEST_F(CopyOne, WildcardCopiesTheFirstMatchUnderItsOwnName) {
  dos_test::Write(a_ / "ONLY.DLL", "dll");
  // The destination name comes from the found entry, not from the wildcard pattern.
  EXPECT_EQ(CopyOneFile("A:\\*.DLL", "C:\\DEST"), 0);
  EXPECT_EQ(dos_test::Read(c_ / "DEST" / "ONLY.DLL"), "dll");
}

TEST_F(CopyOne, SourceWithoutDirectoryIsTakenFromTheCurrentDirectory) {
  dos_test::fs::create_directories(a_ / "SUB");
  dos_test::Write(a_ / "SUB" / "HERE.TXT", "here");
  // Selecting drive 0 (A:) and changing its directory makes A:\SUB where the bare HERE.TXT is
  // looked up.
  Int21SelectDisk(0);
  ASSERT_EQ(Int21ChangeDir("A:\\SUB"), 0u);
  EXPECT_EQ(CopyOneFile("HERE.TXT", "C:\\DEST"), 0);
  EXPECT_EQ(dos_test::Read(c_ / "DEST" / "HERE.TXT"), "here");
}

TEST_F(CopyOne, DestinationGivenAsADriveOnly) {
  dos_test::Write(a_ / "F.TXT", "f");
  dos_test::fs::create_directories(c_ / "CUR");
  Int21SelectDisk(0);
  ASSERT_EQ(Int21ChangeDir("C:\\CUR"), 0u);
  EXPECT_EQ(CopyOneFile("A:\\F.TXT", "C:"), 0);  // C:F.TXT: the current directory of C
  EXPECT_EQ(dos_test::Read(c_ / "CUR" / "F.TXT"), "f");
}

// Results are DOS codes: 2 when the search finds nothing, the hidden file included, 5 for access
// refused and 4 from the failed create. kWriteError covers the damaged expansion and the full
// disk.
TEST_F(CopyOne, Failures) {
  dos_test::Write(a_ / "F.TXT", "f");
  dos_test::Write(a_ / "BAD.TX_", kPackedAbc.substr(0, 14));  // header only: expansion fails
  MakeHidden("A:\\HIDDEN.TXT");
  HFILE locked = HFILE_ERROR;
  ASSERT_EQ(Int21Create("C:\\DEST\\LOCKED.TXT", _A_RDONLY, &locked), 0u);
  Int21Close(locked);
  dos_test::Write(a_ / "LOCKED.TXT", "new");
  struct Case {
    const char* what;
    const char* source;
    const char* destination;
    Fault fault;  // op kCount: none
    WORD result;
  } cases[] = {
      {"missing file", "A:\\NONE.TXT", "C:\\DEST", {FileOp::kCount}, 2},
      {"missing directory", "A:\\NODIR\\F.TXT", "C:\\DEST", {FileOp::kCount}, 2},
      {"no such drive", "Q:\\F.TXT", "C:\\DEST", {FileOp::kCount}, 2},
      {"hidden file", "A:\\HIDDEN.TXT", "C:\\DEST", {FileOp::kCount}, 2},
      {"found but cannot be opened", "A:\\F.TXT", "C:\\DEST", {FileOp::Open, 1, DOSERR_SHARING}, DOSERR_SHARING},
      {"found, then gone", "A:\\F.TXT", "C:\\DEST", {FileOp::Open, 1, DOSERR_FILE_NOT_FOUND}, 5},
      {"read-only destination file", "A:\\LOCKED.TXT", "C:\\DEST", {FileOp::kCount}, 5},
      {"destination directory missing", "A:\\F.TXT", "C:\\NODIR", {FileOp::kCount}, 5},
      {"destination cannot be created", "A:\\F.TXT", "C:\\DEST", {FileOp::Create, 1, DOSERR_TOO_MANY_FILES}, 4},
      {"damaged compressed file", "A:\\BAD.TX_", "C:\\DEST", {FileOp::kCount}, kWriteError},
      {"disk full", "A:\\F.TXT", "C:\\DEST", {FileOp::Write, 1, 0}, kWriteError},
  };
  // Faults are cleared each round so one case's fault cannot reach the next. The open-file count
  // checks that every failure path closes its handles.
  for (const auto& c : cases) {
    Pc::Get().ClearFaults();
    if (c.fault.op != FileOp::kCount) Pc::Get().AddFault(c.fault);
    EXPECT_EQ(CopyOneFile(c.source, c.destination), c.result) << c.what;
    EXPECT_EQ(Pc::Get().OpenFileCount(), 0) << c.what;
  }
  // The read-only destination keeps its empty content; the refused copy wrote nothing over it.
  EXPECT_EQ(dos_test::Read(c_ / "DEST" / "LOCKED.TXT"), "");
  // A failed expansion leaves the destination as far as it was written.
  EXPECT_TRUE(dos_test::fs::exists(c_ / "DEST" / "BAD.TX_"));
}

TEST_F(CopyOne, ReadOnlyDrive) {
  dos_test::Write(a_ / "F.TXT", "f");
  Pc::Get().SetReadOnly('C', true);
  // On a read-only drive the copy returns 5 and creates no file.
  EXPECT_EQ(CopyOneFile("A:\\F.TXT", "C:\\DEST"), 5);
  EXPECT_FALSE(dos_test::fs::exists(c_ / "DEST" / "F.TXT"));
}

TEST_F(CopyOne, PathsThatDoNotFitAreRefused) {
  // A found name that makes the destination path longer than 65 characters.
  dos_test::Write(a_ / "LONGNAME.EXT", "x");
  std::string dir = "C:\\DEST";
  auto host = c_ / "DEST";
  // Each step adds 9 characters while the total stays within 61: 7, 16, 25, 34, 43, 52, 61. The
  // directory is then 61 characters, which DOS accepts, but 61 + 1 + 12 = 74 with the name exceeds
  // 65.
  while (dir.size() + 9 <= 61) {
    dir += "\\DIRNAME1";
    host /= "DIRNAME1";
  }
  dos_test::fs::create_directories(host);
  ASSERT_GT(dir.size() + 1 + 12, 65u);
  // The refusal returns 5 and leaves the deepest directory empty.
  EXPECT_EQ(CopyOneFile("A:\\*.EXT", dir.c_str()), 5);
  EXPECT_TRUE(dos_test::fs::is_empty(host));
  // DOS itself would have taken the long name: the refusal is the copy's.
  HFILE file = HFILE_ERROR;
  EXPECT_EQ(Int21Create((dir + "\\LONGNAME.EXT").c_str(), 0, &file), 0u);
  Int21Close(file);
}

}  // namespace
