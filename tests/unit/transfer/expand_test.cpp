// ExpandFile on crafted SZDD streams and plain files.
#include <gtest/gtest.h>

#include <string>

#include "dos/pc.h"
#include "kernel/memory.h"
#include "support/dos_drives.h"
#include "transfer/transfer.h"

namespace {

using namespace std::string_literals;
using win::dos::Fault;
using win::dos::FileOp;
using win::dos::Pc;

// A header with mode and stated length, then the stream as given.
std::string Szdd(const std::string& stream, char mode = 'A', uint32_t length = 0) {
  // The eight signature bytes; the "bad magic" case changes one of them, and ExpandFile then
  // copies the file unchanged.
  std::string file = "SZDD\x88\xF0\x27\x33"s;
  // Mode at offset 8: only 'A' is decoded, as the "mode other than A" case shows; offset 9 is
  // always written as 'X' here.
  file.push_back(mode);
  file.push_back('X');
  // Stated length as four bytes, lowest first, making a 14-byte header (8 + 1 + 1 + 4); e.g. 1000
  // gives E8 03 00 00. The "stated length is not checked" case shows ExpandFile ignores this
  // value.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(length >> (8 * i)));
  return file + stream;
}

// Joins times copies of text; zero or fewer gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A reference to window position p, length 3..18.
std::string Ref(unsigned p, unsigned length) {
  // The first byte holds the low eight bits of p; the second holds bits 8..11 of p in its high
  // nibble and length - 3 in its low nibble. Ref(4080, 18): 4080 is 0xFF0, so the bytes are F0 and
  // F0 | 15 = FF. A length outside 3..18 would spill into the position bits.
  return {static_cast<char>(p & 0xFF), static_cast<char>(((p >> 4) & 0xF0) | (length - 3))};
}

class Expand : public ::testing::Test {
 protected:
  // Each test gets its own disk C; Run writes IN and reads OUT there.
  void SetUp() override { folder_ = drives_.AddDisk('C'); }
  // Some tests cap allocation sizes; resetting here keeps the cap from reaching later tests.
  void TearDown() override { win::kernel::ResetAllocationFaults(); }

  // Expands source into C:\OUT; result and the output's bytes.
  LONG Run(const std::string& source, std::string* output = nullptr) {
    dos_test::Write(folder_ / "IN", source);
    HFILE in = HFILE_ERROR, out = HFILE_ERROR;
    EXPECT_EQ(Int21Open("C:\\IN", 0, &in), 0u);
    EXPECT_EQ(Int21Create("C:\\OUT", 0, &out), 0u);
    // Counting live global blocks around the call checks that every buffer ExpandFile allocates is
    // freed, on failures as well as on success.
    int blocks = win::kernel::LiveGlobalBlocks();
    LONG result = ExpandFile(in, out);
    EXPECT_EQ(win::kernel::LiveGlobalBlocks(), blocks) << "buffers left behind";
    Int21Close(out);
    Int21Close(in);
    // Read after both handles are closed, so the bytes compared are what reached the file.
    if (output) *output = dos_test::Read(folder_ / "OUT");
    return result;
  }

  dos_test::Drives drives_;
  dos_test::fs::path folder_;
};

// Each flag byte covers up to eight tokens, lowest bit first: a set bit is one literal byte, a
// clear bit a two-byte Ref. The cases show that the window starts as spaces except positions
// 4080..4095, which read as zeros, and that writing begins at 4080: "\x03" "ab" puts a and b at
// 4080 and 4081, so Ref(4080, 18) copies them forward over its own output, giving ten "ab".
TEST_F(Expand, CraftedStreams) {
  const std::string hello = "\xFF" "ABCDEFGH"s;
  // In the wrapped case below, sixteen literals fill 4080..4095 with A..P, so writing wraps to 0;
  // Ref(4094, 4) reads O and P, then positions 0 and 1, which it has itself just filled with O and
  // P.
  struct Case {
    const char* what;
    std::string source;
    LONG result;  // >= 0: the output is expected
    std::string output;
  } cases[] = {
      {"eight literals", Szdd(hello), 8, "ABCDEFGH"},
      {"a last group of fewer tokens", Szdd("\x07" "abc"s), 3, "abc"},
      {"stated length is not checked", Szdd("\x07" "abc"s, 'A', 1000), 3, "abc"},
      {"overlapping reference of 18 repeats a run", Szdd("\x03" "ab"s + Ref(4080, 18)), 20, Repeat("ab", 10)},
      {"spaces before anything is written", Szdd("\x00"s + Ref(0, 5)), 5, "     "},
      {"position plus length wraps past 4095", Szdd("\x01" "Z"s + Ref(4094, 4)), 5, "Z\0\0  "s},
      {"a wrapped reference reads what it has just written",
       Szdd("\xFF" "ABCDEFGH" "\xFF" "IJKLMNOP" "\x00"s + Ref(4094, 4)), 20, "ABCDEFGHIJKLMNOPOPOP"},
      {"positions 4080..4095 read as zeros before being written",
       Szdd("\x00"s + Ref(4085, 3)), 3, "\0\0\0"s},
      {"shorter than a header: copied", "SZDD\x88\xF0"s, 6, "SZDD\x88\xF0"s},
      {"bad magic: copied", "SZDQ\x88\xF0\x27\x33" "A" "X" "\0\0\0\0" "\xFF" "12345678"s, 23,
       "SZDQ\x88\xF0\x27\x33" "A" "X" "\0\0\0\0" "\xFF" "12345678"s},
      {"mode other than A: copied with its header", Szdd(hello, 'B'), 23, Szdd(hello, 'B')},
      {"empty plain file", "", 0, ""},
      {"header only", Szdd(""), kExpandReadError, ""},
      {"ends after a flag byte", Szdd("\x07" "abc" "\x01"s), kExpandDamaged, ""},
      {"ends inside a reference", Szdd("\x00" "\xF0"s), kExpandDamaged, ""},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(Run(c.source, &output), c.result) << c.what;
    // Only results of zero or more come with expected bytes; after an error code the output file's
    // contents are not checked.
    if (c.result >= 0) {
      EXPECT_EQ(output, c.output) << c.what;
    }
  }
  // Whole groups with more to follow are decoded in one go: the same cases
  // once more that way.
  const std::string tail = "\xFF" "01234567" "\xFF" "01234567"s;
  struct Whole {
    const char* what;
    std::string group;
    std::string output;
  } wholes[] = {
      {"overlapping reference", "\xFB" "ab"s + Ref(4080, 18) + "cdefg", Repeat("ab", 10) + "cdefg"},
      {"spaces", "\x00"s + Repeat(Ref(0, 5), 8), std::string(40, ' ')},
      {"wrap", "\xFD" "Z"s + Ref(4094, 4) + "uvwxyz", "Z\0\0  uvwxyz"s},
      {"zeros", "\xFE"s + Ref(4085, 3) + "tuvwxyz", "\0\0\0tuvwxyz"s},
  };
  for (const auto& w : wholes) {
    std::string output;
    // The tail adds two full literal groups after the group under test, 16 more bytes, so that
    // group is never the stream's last. In "overlapping reference", flag FB is 11111011: two
    // literals, a reference, then the five literals cdefg.
    std::string expected = w.output + "0123456701234567";
    EXPECT_EQ(Run(Szdd(w.group + tail), &output), static_cast<LONG>(expected.size())) << w.what;
    EXPECT_EQ(output, expected) << w.what;
  }
}

// 32768 and 65536 bytes are 4096 and 8192 groups of one flag byte and eight literals.
TEST_F(Expand, OutputOfWholeBuffersIsWrittenCompletely) {
  // Literal groups making exactly 32768 and 65536 bytes: the last full buffer
  // is written when the stream ends.
  for (size_t size : {size_t{32768}, size_t{65536}}) {
    std::string stream, expected;
    for (size_t i = 0; i < size; i += 8) {
      stream.push_back('\xFF');
      for (int k = 0; k < 8; ++k) {
        // Letters run on through the alphabet, shifted by one per group, so a dropped or repeated
        // block of output shows up as a mismatch.
        char c = static_cast<char>('a' + (i / 8 + k) % 26);
        stream.push_back(c);
        expected.push_back(c);
      }
    }
    std::string output;
    EXPECT_EQ(Run(Szdd(stream), &output), static_cast<LONG>(size));
    EXPECT_EQ(output, expected);
  }
}

TEST_F(Expand, DestinationGetsTheSourcesDateAndTime) {
  dos_test::Write(folder_ / "IN", Szdd("\x07" "abc"s));
  HFILE in = HFILE_ERROR, out = HFILE_ERROR;
  ASSERT_EQ(Int21Open("C:\\IN", 0, &in), 0u);
  ASSERT_EQ(Int21Create("C:\\OUT", 0, &out), 0u);
  // A date far from today: 1 June 1991, 12:30:00.
  const WORD date = ((1991 - 1980) << 9) | (6 << 5) | 1, time = (12 << 11) | (30 << 5);
  HFILE stamp = HFILE_ERROR;
  // The stamp is set through a second handle opened in access mode 2, while in stays open for
  // ExpandFile, which must carry the stamp over to OUT.
  ASSERT_EQ(Int21Open("C:\\IN", 2, &stamp), 0u);
  ASSERT_EQ(Int21SetFileTime(stamp, date, time), 0u);
  Int21Close(stamp);
  EXPECT_EQ(ExpandFile(in, out), 3);
  Int21Close(out);
  Int21Close(in);
  // OUT is reopened only after ExpandFile returns and the write handle is closed.
  ASSERT_EQ(Int21Open("C:\\OUT", 0, &out), 0u);
  WORD outDate = 0, outTime = 0;
  Int21GetFileTime(out, &outDate, &outTime);
  Int21Close(out);
  // Packed as DOS stamps: date (11 << 9) | (6 << 5) | 1 = 5825 and time (12 << 11) | (30 << 5) =
  // 25536, with zero seconds.
  EXPECT_EQ(outDate, date);
  EXPECT_EQ(outTime, time);
}

// Literal groups making size output bytes.
std::string LiteralStream(size_t size) {
  std::string stream;
  // Whole groups of eight, so a size that is not a multiple of 8 is rounded up; 70000 gives
  // exactly 8750 groups.
  for (size_t i = 0; i < size; i += 8) stream += "\xFF" "01234567"s;
  return stream;
}

TEST_F(Expand, BuffersShrinkInStepsOf512WhenMemoryIsShort) {
  // Blocks above 20000 bytes fail: the buffers are 19968 bytes, so an output
  // of 3 x 19968 bytes takes three writes.
  win::kernel::SetAllocationFaults({.aboveBytes = 20000});
  // Injected file faults left from earlier tests are dropped before writes are counted.
  Pc::Get().ClearFaults();
  std::string output;
  EXPECT_EQ(Run(Szdd(LiteralStream(3 * 19968)), &output), 3 * 19968);
  EXPECT_EQ(output.size(), 3u * 19968);
  // 19968 is 39 x 512, the largest multiple of 512 not above 20000, so each buffer holds exactly
  // one third of the output and three writes carry it.
  EXPECT_EQ(Pc::Get().OperationCount(FileOp::Write), 3);

}

TEST_F(Expand, NoMemoryForTheWindow) {
  // Blocks over 4000 bytes are refused, fewer than the window's 4096 positions.
  win::kernel::SetAllocationFaults({.aboveBytes = 4000});
  EXPECT_EQ(Run(Szdd(LiteralStream(8))), kExpandNoMemory);
}

TEST_F(Expand, FailedReadsAndWrites) {
  // 70000 bytes of output take several reads and writes, so a third read and a second write exist
  // to fail.
  const std::string compressed = Szdd(LiteralStream(70000));
  // A Fault names the operation, which occurrence of it fails (1 is the first) and the DOS error
  // it reports; the last field is set only where every read fails. A read failing after the header
  // gives kExpandReadError on the first stream block but kExpandDamaged on a later one.
  struct Case {
    const char* what;
    std::string source;
    Fault fault;
    LONG result;
  } cases[] = {
      {"every read fails", compressed, {FileOp::Read, 1, DOSERR_READ_FAULT, true}, kExpandReadError},
      // Not a file of another format, to be copied as it is.
      {"the header", compressed, {FileOp::Read, 1, DOSERR_READ_FAULT}, kExpandReadError},
      {"the first block of the stream", compressed, {FileOp::Read, 2, DOSERR_READ_FAULT}, kExpandReadError},
      {"a later block of the stream", compressed, {FileOp::Read, 3, DOSERR_READ_FAULT}, kExpandDamaged},
      {"a plain copy's read", "plain text", {FileOp::Read, 1, DOSERR_READ_FAULT}, kExpandReadError},
      {"disk full", compressed, {FileOp::Write, 2, 0}, kExpandShortWrite},
      {"write error", compressed, {FileOp::Write, 1, DOSERR_WRITE_FAULT}, kExpandShortWrite},
      {"write error 9", compressed, {FileOp::Write, 1, 9}, kExpandSeekError},
      {"disk full in a plain copy", "plain text", {FileOp::Write, 1, 0}, kExpandShortWrite},
  };
  for (const auto& c : cases) {
    // Each case runs with only its own fault.
    Pc::Get().ClearFaults();
    Pc::Get().AddFault(c.fault);
    EXPECT_EQ(Run(c.source), c.result) << c.what;
  }
  // Cleared again so no fault outlives this test.
  Pc::Get().ClearFaults();
}

}  // namespace
