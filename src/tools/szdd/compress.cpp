// The LZSS encoder behind `szdd compress`.
//
// The stream is parsed optimally: every token costs a fixed number of bits
// (a literal 8 + 1 flag bit, a reference 16 + 1), and any prefix of a match is
// a match too, so the longest match at each position is all a backward pass
// needs to find the cheapest token sequence. Matches come from hash chains
// over the window, which starts as 4080 spaces followed by the data, exactly
// as the expander sees it.
#include "compress.h"

#include <algorithm>
#include <cstring>

namespace szdd {
namespace {

constexpr int kHashBits = 16;
constexpr int kHashSize = 1 << kHashBits;
constexpr int kLiteralBits = 9;
constexpr int kReferenceBits = 17;
// Positions parsed together; a token never crosses a block's end, which costs
// at most a few bits per block.
constexpr size_t kBlock = size_t{1} << 20;

uint32_t Hash3(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Hash chains over the sliding window of a text that begins with the
// window's start fill.
class MatchFinder {
 public:
  MatchFinder(const std::vector<uint8_t>& text, int chainLimit)
      : text_(text), chainLimit_(std::max(chainLimit, 1)), head_(kHashSize, -1), prev_(kWindowSize, -1) {}

  // Longest match for pos (3 to maxLength bytes, distance 1 to kMaxDistance),
  // 0 when none; then records pos. Positions must come in increasing order.
  int Find(int64_t pos, int maxLength, int* distance) {
    int best = 0;
    if (maxLength >= kMinMatch) {
      const uint8_t* here = text_.data() + pos;
      int64_t candidate = head_[Hash3(here)];
      for (int left = chainLimit_; candidate >= 0 && pos - candidate <= kMaxDistance && left > 0; --left) {
        const uint8_t* there = text_.data() + candidate;
        if (there[best] == here[best]) {
          int length = 0;
          while (length < maxLength && there[length] == here[length]) ++length;
          if (length > best) {
            best = length;
            *distance = static_cast<int>(pos - candidate);
            if (best == maxLength) break;
          }
        }
        candidate = prev_[candidate & (kWindowSize - 1)];
      }
    }
    Insert(pos);
    return best >= kMinMatch ? best : 0;
  }

  void Insert(int64_t pos) {
    if (pos + kMinMatch > static_cast<int64_t>(text_.size())) return;
    uint32_t h = Hash3(text_.data() + pos);
    prev_[pos & (kWindowSize - 1)] = head_[h];
    head_[h] = pos;
  }

 private:
  const std::vector<uint8_t>& text_;
  int chainLimit_;
  std::vector<int64_t> head_;
  std::vector<int64_t> prev_;
};

// Groups of one flag byte (bit 0 first; set = literal) and up to 8 tokens.
class TokenWriter {
 public:
  explicit TokenWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Literal(uint8_t byte) {
    StartToken(true);
    out_.push_back(byte);
  }
  // A reference to the absolute window position of the byte distance back
  // from output position n.
  void Reference(int64_t n, int distance, int length) {
    StartToken(false);
    uint32_t position = static_cast<uint32_t>(kWindowStart + n - distance) & (kWindowSize - 1);
    out_.push_back(static_cast<uint8_t>(position & 0xFF));
    out_.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - kMinMatch)));
  }

 private:
  void StartToken(bool literal) {
    if (count_ == 8) count_ = 0;
    if (count_ == 0) {
      flagAt_ = out_.size();
      out_.push_back(0);
    }
    if (literal) out_[flagAt_] |= static_cast<uint8_t>(1u << count_);
    ++count_;
  }

  std::vector<uint8_t>& out_;
  size_t flagAt_ = 0;
  int count_ = 0;
};

void WriteHeader(std::vector<uint8_t>& out, size_t length, uint8_t lastChar) {
  for (uint8_t b : kMagic) out.push_back(b);
  out.push_back(kModeA);
  out.push_back(lastChar);
  uint32_t stored = static_cast<uint32_t>(length);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(stored >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> Compress(std::span<const uint8_t> data, uint8_t lastChar, const CompressOptions& options) {
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + data.size() + data.size() / 8 + 16);
  WriteHeader(out, data.size(), lastChar);

  // The window's start fill, then the data: text position kWindowStart + n
  // holds output byte n.
  std::vector<uint8_t> text(kWindowStart + data.size());
  std::memset(text.data(), kWindowFill, kWindowStart);
  if (!data.empty()) std::memcpy(text.data() + kWindowStart, data.data(), data.size());

  MatchFinder finder(text, options.chainLimit);
  for (int64_t pos = 0; pos < kWindowStart; ++pos) finder.Insert(pos);

  TokenWriter writer(out);
  std::vector<uint8_t> longest(kBlock);
  std::vector<uint16_t> distance(kBlock);
  std::vector<uint32_t> cost(kBlock + 1);
  std::vector<uint8_t> choice(kBlock);
  const size_t n = data.size();
  for (size_t start = 0; start < n; start += kBlock) {
    const size_t end = std::min(n, start + kBlock);
    for (size_t i = start; i < end; ++i) {
      int d = 0;
      int maxLength = static_cast<int>(std::min<size_t>(kMaxMatch, n - i));
      longest[i - start] = static_cast<uint8_t>(finder.Find(static_cast<int64_t>(kWindowStart + i), maxLength, &d));
      distance[i - start] = static_cast<uint16_t>(d);
    }
    // Cheapest way from each position to the block's end.
    const size_t count = end - start;
    cost[count] = 0;
    for (size_t k = count; k-- > 0;) {
      uint32_t best = kLiteralBits + cost[k + 1];
      uint8_t take = 1;
      int longestHere = std::min<int>(longest[k], static_cast<int>(count - k));
      for (int length = kMinMatch; length <= longestHere; ++length) {
        uint32_t c = kReferenceBits + cost[k + length];
        if (c <= best) {
          best = c;
          take = static_cast<uint8_t>(length);
        }
      }
      cost[k] = best;
      choice[k] = take;
    }
    for (size_t k = 0; k < count;) {
      if (choice[k] == 1) {
        writer.Literal(data[start + k]);
        ++k;
      } else {
        writer.Reference(static_cast<int64_t>(start + k), distance[k], choice[k]);
        k += choice[k];
      }
    }
  }
  return out;
}

}  // namespace szdd
