// AppendFile and its transfer block.
#include <gtest/gtest.h>

#include <string>

#include "dos/pc.h"
#include "kernel/memory.h"
#include "recorder.h"
#include "setupdlg/setupdlg.h"
#include "support/dos_drives.h"

namespace {

using transfer_test::Events;
using win::dos::Fault;
using win::dos::FileOp;
using win::dos::Pc;

// 1 June 1991, 12:30:00 in DOS words: far from any time a test runs.
constexpr WORD kOldDate = ((1991 - 1980) << 9) | (6 << 5) | 1;
constexpr WORD kOldTime = (12 << 11) | (30 << 5);

// Both disks and the one-disk image are set up fresh for each test. TARGET.TXT starts as the 7
// bytes "target|" with an old stamp, so a later write that updates the date or time can be seen.
class Append : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = drives_.AddDisk('A');
    c_ = drives_.AddDisk('C');
    image_ = transfer_test::Image({"[disks]", "1=.,Disk 1"});
    // CurrentImage points into image_, so the fixture must outlive every call that reads it.
    // TearDown sets it back to null before image_ goes away.
    CurrentImage = image_.data();
    lstrcpyn(SourceDir, "A:\\");
    lstrcpyn(DestDir, "C:\\APP");
    dos_test::Write(c_ / "APP" / "TARGET.TXT", "target|");
    Stamp("C:\\APP\\TARGET.TXT");
    transfer_test::ResetRecorder();
  }
  // Allocation faults, PC faults, the recorder and CurrentImage are process-wide, so each is reset
  // here or it would leak into the next test.
  void TearDown() override {
    CurrentImage = nullptr;
    win::kernel::ResetAllocationFaults();
    Pc::Get().ClearFaults();
    transfer_test::ResetRecorder();
  }

  // Opens in mode 2 (read/write) only to set the stamp; the ASSERT returns from this helper alone,
  // and the test goes on.
  static void Stamp(const char* path) {
    HFILE file = HFILE_ERROR;
    ASSERT_EQ(Int21Open(path, 2, &file), 0u);
    Int21SetFileTime(file, kOldDate, kOldTime);
    Int21Close(file);
  }
  // An unopenable file yields {0, 0}, which never equals the old stamp, so a missing target fails
  // the comparisons below.
  static std::pair<WORD, WORD> DateTime(const char* path) {
    HFILE file = HFILE_ERROR;
    WORD date = 0, time = 0;
    if (Int21Open(path, 0, &file) == 0) {
      Int21GetFileTime(file, &date, &time);
      Int21Close(file);
    }
    return {date, time};
  }
  std::string Target() { return dos_test::Read(c_ / "APP" / "TARGET.TXT"); }

  dos_test::Drives drives_;
  dos_test::fs::path a_, c_;
  std::string image_;
};

// Both names are disk-prefixed: "1:" resolves through the image's disk 1 under SourceDir A:\, and
// "0:" to DestDir C:\APP.
TEST_F(Append, AppendsAndKeepsTheTargetsDateAndTime) {
  dos_test::Write(a_ / "SRC.TXT", "source");
  EXPECT_EQ(AppendFile("1:SRC.TXT", "0:TARGET.TXT", transfer_test::Record), 0);
  EXPECT_EQ(Target(), "target|source");
  EXPECT_EQ(DateTime("C:\\APP\\TARGET.TXT"), std::make_pair(kOldDate, kOldTime));
  // No COPY_PROGRESS 100 and no COPY_END.
  EXPECT_EQ(Events, (std::vector<std::string>{"BEGIN 0 -", "PROGRESS 0 1:SRC.TXT"}));
  // After the append no handle is left open and the copy buffer hold is dropped again, so
  // CopyBuffer is back to 0.
  EXPECT_EQ(Pc::Get().OpenFileCount(), 0);
  EXPECT_EQ(CopyBuffer, 0);
}

// A zero-length source leaves the target's old stamp in place as well as its content.
TEST_F(Append, EmptySourceChangesNothing) {
  dos_test::Write(a_ / "EMPTY.TXT", "");
  EXPECT_EQ(AppendFile("A:\\EMPTY.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), 0);
  EXPECT_EQ(Target(), "target|");
  EXPECT_EQ(DateTime("C:\\APP\\TARGET.TXT"), std::make_pair(kOldDate, kOldTime));
}

// A result of 2 is the DOS "file not found" code, reported after BEGIN and one more event. Empty
// or null filespecs return 0 without calling the callback at all.
TEST_F(Append, Refusals) {
  dos_test::Write(a_ / "SRC.TXT", "source");
  struct Case {
    const char* what;
    const char* source;
    const char* target;
    WORD result;
    size_t events;
  } cases[] = {
      {"missing target", "A:\\SRC.TXT", "C:\\APP\\NEW.TXT", 2, 2},
      {"missing source", "A:\\NONE.TXT", "C:\\APP\\TARGET.TXT", 2, 2},
      {"empty target filespec", "A:\\SRC.TXT", "", 0, 0},
      {"empty source filespec", "", "C:\\APP\\TARGET.TXT", 0, 0},
      {"no target filespec", "A:\\SRC.TXT", nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    // Events are cleared per case, so each count covers one call only.
    Events.clear();
    EXPECT_EQ(AppendFile(c.source, c.target, transfer_test::Record), c.result) << c.what;
    EXPECT_EQ(Events.size(), c.events) << c.what;
  }
  EXPECT_FALSE(dos_test::fs::exists(c_ / "APP" / "NEW.TXT"));  // a missing target is not created
  EXPECT_EQ(Target(), "target|");
  EXPECT_EQ(Pc::Get().OpenFileCount(), 0);
}

TEST_F(Append, StoppedByTheCallback) {
  dos_test::Write(a_ / "SRC.TXT", "source");
  // Answering 0 to COPY_PROGRESS stops the append before a single source byte reaches the target.
  transfer_test::Answer = [](WORD code, WORD, LPSTR) -> WORD { return code == COPY_PROGRESS ? 0 : 1; };
  EXPECT_EQ(AppendFile("A:\\SRC.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), kStopped);
  EXPECT_EQ(Target(), "target|");
}

TEST_F(Append, FullDiskKeepsWhatWasWritten) {
  dos_test::Write(a_ / "BIG.TXT", std::string(5000, 'b'));
  // The target's 7 bytes take one cluster; two more are free.
  Pc::Get().SetQuota('C', 1024);
  EXPECT_EQ(AppendFile("A:\\BIG.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), kWriteError);
  EXPECT_EQ(Target(), "target|" + std::string(1536 - 7, 'b'));
  // The partial write did reach the file, so its stamp is no longer the old one.
  EXPECT_NE(DateTime("C:\\APP\\TARGET.TXT"), std::make_pair(kOldDate, kOldTime));
}

TEST_F(Append, ReadErrorIsNotSuccess) {
  dos_test::Write(a_ / "SRC.TXT", "source");
  // A fault on the first Read makes the append return that DOS code instead of 0, and nothing is
  // appended.
  Pc::Get().AddFault({FileOp::Read, 1, DOSERR_READ_FAULT});
  EXPECT_EQ(AppendFile("A:\\SRC.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), DOSERR_READ_FAULT);
  EXPECT_EQ(Target(), "target|");
}

TEST_F(Append, SmallerBlocksWhenMemoryIsShort) {
  std::string source;
  for (int i = 0; i < 100000; ++i) source.push_back(static_cast<char>('a' + i % 23));
  dos_test::Write(a_ / "SRC.TXT", source);
  // Allocations above 40000 bytes fail, so the buffer cannot take the 61440 bytes it gets
  // unrestricted. The size seen, 30720, is half of that and fits under the limit.
  win::kernel::SetAllocationFaults({.aboveBytes = 40000});
  Pc::Get().ClearFaults();
  UINT seen = 0;
  // CopyBufferSize is read inside the callback, while the append still holds the buffer.
  transfer_test::Answer = [&seen](WORD, WORD, LPSTR) -> WORD {
    seen = CopyBufferSize;
    return 1;
  };
  EXPECT_EQ(AppendFile("A:\\SRC.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), 0);
  EXPECT_EQ(seen, 30720u);
  EXPECT_EQ(Pc::Get().OperationCount(FileOp::Write), 4);  // 3 x 30720 + 7840
  EXPECT_EQ(Target(), "target|" + source);
}

TEST_F(Append, NoBufferAtAll) {
  dos_test::Write(a_ / "SRC.TXT", "source");
  win::kernel::SetAllocationFaults({.aboveBytes = 0});
  // With every allocation failing, the append returns kNoMemory before any callback event, so the
  // buffer is acquired before BEGIN.
  EXPECT_EQ(AppendFile("A:\\SRC.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), kNoMemory);
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(Target(), "target|");
  // The failed acquisition took no hold: the next one allocates again.
  win::kernel::ResetAllocationFaults();
  EXPECT_EQ(AppendFile("A:\\SRC.TXT", "C:\\APP\\TARGET.TXT", transfer_test::Record), 0);
}

// Holds are counted: the first acquire allocates one 61440-byte block, and a nested acquire reuses
// it. Only the release of the last hold frees it, and a release with no hold left does nothing.
// LiveGlobalBlocks confirms the block was really freed.
TEST(CopyBufferHolds, NestedHoldsShareOneBlock) {
  int blocks = win::kernel::LiveGlobalBlocks();
  ASSERT_TRUE(AcquireCopyBuffer());
  HGLOBAL first = CopyBuffer;
  EXPECT_EQ(CopyBufferSize, 61440u);
  ASSERT_TRUE(AcquireCopyBuffer());
  EXPECT_EQ(CopyBuffer, first);
  ReleaseCopyBuffer();
  EXPECT_EQ(CopyBuffer, first);
  ReleaseCopyBuffer();
  EXPECT_EQ(CopyBuffer, 0);
  EXPECT_EQ(win::kernel::LiveGlobalBlocks(), blocks);
  ReleaseCopyBuffer();  // no hold left: nothing happens
  EXPECT_EQ(win::kernel::LiveGlobalBlocks(), blocks);
}

}  // namespace
