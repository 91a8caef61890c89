// The SZDD compressor, checked by expanding its output with the program's own
// ExpandFile.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "compress.h"
#include "support/dos_drives.h"
#include "transfer/transfer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Random(size_t size, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes data(size);
  for (auto& b : data) b = static_cast<uint8_t>(rng() % alphabet);
  return data;
}

// Text with words repeated at every distance up to beyond the window.
Bytes Prose(size_t size) {
  static const char* const kWords[] = {"setup ", "copies ", "the ", "files ", "of ", "every ", "disk ",
                                        "into ", "its ", "destination ", "directory, ", "then ", "ends.\r\n"};
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size) text += kWords[rng() % 13];
  text.resize(size);
  return FromText(text);
}

class Compress : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = drives_.AddDisk('C'); }

  // The bytes ExpandFile makes of packed.
  Bytes Expand(const Bytes& packed) {
    dos_test::Write(folder_ / "IN", std::string(packed.begin(), packed.end()));
    HFILE in = HFILE_ERROR, out = HFILE_ERROR;
    EXPECT_EQ(Int21Open("C:\\IN", 0, &in), 0u);
    EXPECT_EQ(Int21Create("C:\\OUT", 0, &out), 0u);
    LONG result = ExpandFile(in, out);
    Int21Close(out);
    Int21Close(in);
    std::string text = dos_test::Read(folder_ / "OUT");
    EXPECT_EQ(result, static_cast<LONG>(text.size()));
    return Bytes(text.begin(), text.end());
  }

  dos_test::Drives drives_;
  dos_test::fs::path folder_;
};

TEST_F(Compress, RoundTripsEveryKindOfData) {
  Bytes spaces(5000, ' ');
  Bytes startsWithZeros(40, 0);  // the expander's unwritten positions must not be referenced
  startsWithZeros.push_back('x');
  Bytes period4095;  // a repeat at exactly the longest distance
  {
    Bytes block = Random(4095, 3);
    period4095 = block;
    period4095.insert(period4095.end(), block.begin(), block.end());
    period4095.insert(period4095.end(), block.begin(), block.begin() + 100);
  }
  Bytes period4096;  // a repeat one byte beyond the window
  {
    Bytes block = Random(4096, 4);
    period4096 = block;
    period4096.insert(period4096.end(), block.begin(), block.end());
  }
  struct Case {
    const char* what;
    Bytes data;
  } cases[] = {
      {"one byte", {'x'}},
      {"two bytes", {'x', 'y'}},
      {"short text", FromText("hello hello hello hello world\n")},
      {"prose", Prose(200000)},
      {"random", Random(100000, 1)},
      {"four letters", Random(100000, 2, 4)},
      {"zeros", Bytes(100000, 0)},
      {"spaces, as the window starts", spaces},
      {"zeros first", startsWithZeros},
      {"repeat at distance 4095", period4095},
      {"repeat at distance 4096", period4096},
      {"every byte value", [] {
         Bytes b;
         for (int r = 0; r < 40; ++r)
           for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i * (r + 1)));
         return b;
       }()},
  };
  for (const auto& c : cases) {
    for (int chainLimit : {szdd::kWindowSize, 1}) {
      Bytes packed = szdd::Compress(c.data, 'T', {.chainLimit = chainLimit});
      EXPECT_EQ(Expand(packed), c.data) << c.what << ", chain " << chainLimit;
    }
  }
}

TEST_F(Compress, HeaderNamesModeLastCharacterAndLength) {
  Bytes data = Prose(70000);
  Bytes packed = szdd::Compress(data, 'X');
  ASSERT_GE(packed.size(), szdd::kHeaderBytes);
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 8), Bytes(std::begin(szdd::kMagic), std::end(szdd::kMagic)));
  EXPECT_EQ(packed[8], 'A');
  EXPECT_EQ(packed[9], 'X');
  uint32_t length = packed[10] | packed[11] << 8 | packed[12] << 16 | static_cast<uint32_t>(packed[13]) << 24;
  EXPECT_EQ(length, 70000u);
}

TEST_F(Compress, FindsTheMatchesThereAre) {
  // A run is a chain of 18-byte references: 17 bits for 18 bytes.
  EXPECT_LT(szdd::Compress(Bytes(180000, 'z'), 0).size(), 180000u / 8);
  // Random bytes hold almost no repeats: 9 bits a byte, plus the header.
  Bytes noise = Random(80000, 5);
  EXPECT_LE(szdd::Compress(noise, 0).size(), szdd::kHeaderBytes + 80000 * 9 / 8 + 1);
  // The window starts as 4080 spaces: 18 spaces are one reference (a flag
  // byte and two bytes), with no literal first.
  EXPECT_EQ(szdd::Compress(Bytes(18, ' '), 0).size(), szdd::kHeaderBytes + 3);
}

}  // namespace
