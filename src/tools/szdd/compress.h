// SZDD compression (mode 'A'): the format that the setup program expands.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace szdd {

constexpr size_t kHeaderBytes = 14;
constexpr uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr uint8_t kModeA = 'A';

constexpr int kWindowSize = 4096;
constexpr int kWindowStart = 4080;  // where the expander starts writing
constexpr uint8_t kWindowFill = ' ';  // what window positions 0..4079 hold at the start
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
// A reference reaches back at most this far. 4096 would name the very
// position being written, which expanders need not all read before writing.
constexpr int kMaxDistance = kWindowSize - 1;

struct CompressOptions {
  // Candidates the match finder looks at per position (the whole window when
  // it is kWindowSize). Fewer is faster and compresses a little less.
  int chainLimit = kWindowSize;
};

// The whole SZDD file for data: header (magic, mode 'A', lastChar, the
// length of data) and the LZSS stream. The stream is the shortest the
// format allows for data given the matches found (an optimal parse over
// literals of 9 bits and references of 17).
std::vector<uint8_t> Compress(std::span<const uint8_t> data, uint8_t lastChar, const CompressOptions& options = {});

}  // namespace szdd
