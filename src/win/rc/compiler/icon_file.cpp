/*
 * Decodes a Windows icon file into one 32x32 image of ARGB pixels, stored top row first.
 * DecodeIcon reads the directory, ranks each entry the directory lists as 32x32 by the colour
 * depth in its own bitmap header, and hands the deepest to DecodeImage. DecodeImage reads an
 * uncompressed bitmap with its palette, colour rows and optional mask. Every read goes through
 * Reader, which throws IconFormatError on any out-of-range offset, so malformed input ends in that
 * exception.
 */
#include "icon_file.h"

#include <string>

namespace win::rc::compiler {
namespace {

constexpr int kWantedSize = 32;
constexpr size_t kDirHeaderSize = 6;
constexpr size_t kDirEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kOpaque = 0xFF000000u;

// Bounds-checked little-endian reads over the whole file.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint32_t u8(size_t at) const { check(at, 1); return bytes_[at]; }
  uint32_t u16(size_t at) const { check(at, 2); return bytes_[at] | (bytes_[at + 1] << 8); }
  uint32_t u32(size_t at) const {
    check(at, 4);
    return static_cast<uint32_t>(bytes_[at]) | (static_cast<uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes_[at + 2]) << 16) | (static_cast<uint32_t>(bytes_[at + 3]) << 24);
  }
  // Tests at against the size before subtracting, so size - at cannot wrap; at equal to the size
  // passes only with count 0.
  void check(size_t at, size_t count) const {
    if (at > bytes_.size() || count > bytes_.size() - at) throw IconFormatError("file is truncated");
  }

 private:
  std::span<const uint8_t> bytes_;
};

struct Entry {
  uint32_t offset, size;
};

// A directory byte of 0 stands for 256.
int EntryDimension(uint32_t byte) { return byte == 0 ? 256 : static_cast<int>(byte); }

DecodedIcon DecodeImage(const Reader& file, Entry entry) {
  file.check(entry.offset, entry.size);
  const size_t base = entry.offset;
  if (entry.size >= 8 && file.u32(base) == 0x474E5089u) throw IconFormatError("PNG icon images are not supported");
  if (entry.size < kInfoHeaderSize) throw IconFormatError("image too small for its header");
  uint32_t headerSize = file.u32(base);
  if (headerSize < kInfoHeaderSize || headerSize > entry.size) throw IconFormatError("bad bitmap header size");
  int32_t width = static_cast<int32_t>(file.u32(base + 4));
  int32_t doubledHeight = static_cast<int32_t>(file.u32(base + 8));
  uint32_t planes = file.u16(base + 12);
  uint32_t bits = file.u16(base + 14);
  uint32_t compression = file.u32(base + 16);
  uint32_t colorsUsed = file.u32(base + 32);
  // The height counts the colour image and the mask below each other.
  if (width <= 0 || width > 256 || doubledHeight <= 0 || doubledHeight % 2 != 0 || doubledHeight / 2 > 256)
    throw IconFormatError("bad image size");
  if (planes != 1) throw IconFormatError("bad plane count");
  if (compression != 0) throw IconFormatError("compressed bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    throw IconFormatError("unsupported colour depth " + std::to_string(bits));
  // For a 32x32 icon the header height is 64, so h is 32.
  const int w = width, h = doubledHeight / 2;

  uint32_t paletteSize = 0;
  if (bits <= 8) {
    // colorsUsed 0 means the full palette for the depth: 256 entries at 8 bits, 16 at 4 bits.
    // Depths above 8 have no palette and ignore colorsUsed.
    paletteSize = colorsUsed ? colorsUsed : (1u << bits);
    if (paletteSize > (1u << bits)) throw IconFormatError("palette larger than the colour depth allows");
  }
  const size_t paletteAt = base + headerSize;
  // Rows are padded to whole 4-byte units: a 32-pixel 4-bit row is (128 + 31) / 32 * 4 = 16 bytes,
  // and its 1-bit mask row is 4 bytes.
  const size_t xorStride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  const size_t andStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  // Palette entries take 4 bytes each; colour rows follow the palette and mask rows follow the
  // colour rows.
  const size_t xorAt = paletteAt + size_t{paletteSize} * 4;
  const size_t andAt = xorAt + xorStride * h;
  const size_t end = base + entry.size;
  if (andAt > end) throw IconFormatError("image is truncated");
  // A 32-bit image may leave out its mask and rely on its alpha alone.
  const bool hasMask = andAt + andStride * h <= end;
  if (!hasMask && bits != 32) throw IconFormatError("mask is truncated");

  DecodedIcon icon{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  bool anyAlpha = false;
  for (int row = 0; row < h; ++row) {
    const size_t line = xorAt + xorStride * static_cast<size_t>(h - 1 - row);  // rows are stored bottom-up
    for (int x = 0; x < w; ++x) {
      uint32_t argb;
      if (bits <= 8) {
        size_t bitPos = static_cast<size_t>(x) * bits;
        uint32_t byte = file.u8(line + bitPos / 8);
        // Packed pixels use the most significant bits first: at 4 bits, x = 2 takes the high
        // nibble of its byte (shift 4) and x = 3 the low nibble (shift 0).
        uint32_t index = (byte >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
        if (index >= paletteSize) throw IconFormatError("pixel names a colour outside the palette");
        size_t q = paletteAt + size_t{index} * 4;
        // Bytes q, q + 1 and q + 2 become the low, middle and high colour bytes; the fourth
        // palette byte is not read.
        argb = kOpaque | (file.u8(q + 2) << 16) | (file.u8(q + 1) << 8) | file.u8(q);
      } else if (bits == 24) {
        size_t p = line + static_cast<size_t>(x) * 3;
        argb = kOpaque | (file.u8(p + 2) << 16) | (file.u8(p + 1) << 8) | file.u8(p);
      } else {
        argb = file.u32(line + static_cast<size_t>(x) * 4);
        if (argb >> 24) anyAlpha = true;
      }
      icon.pixels[static_cast<size_t>(row) * w + x] = argb;
    }
  }
  // Older 32-bit icons leave the alpha bytes at zero and rely on the mask.
  if (bits == 32 && !anyAlpha)
    for (auto& p : icon.pixels) p |= kOpaque;
  if (hasMask) {
    for (int row = 0; row < h; ++row) {
      const size_t line = andAt + andStride * static_cast<size_t>(h - 1 - row);
      for (int x = 0; x < w; ++x)
        if ((file.u8(line + x / 8) >> (7 - x % 8)) & 1) icon.pixels[static_cast<size_t>(row) * w + x] = 0;
    }
  }
  // Every pixel with alpha 0 becomes 0, so all transparent pixels hold the same value.
  for (auto& p : icon.pixels)
    if ((p >> 24) == 0) p = 0;
  return icon;
}

}  // namespace

DecodedIcon DecodeIcon(std::span<const uint8_t> bytes) {
  Reader file(bytes);
  if (bytes.size() < kDirHeaderSize || file.u16(0) != 0 || file.u16(2) != 1) throw IconFormatError("not an icon file");
  uint32_t count = file.u16(4);
  if (count == 0) throw IconFormatError("icon file holds no image");
  // Checks the whole directory at once before any entry is read.
  file.check(kDirHeaderSize, kDirEntrySize * count);

  bool found = false;
  Entry best{};
  uint32_t bestBits = 0;
  for (uint32_t i = 0; i < count; ++i) {
    size_t at = kDirHeaderSize + kDirEntrySize * i;
    // Only the directory's own dimensions are tested here; the image's real size is checked later
    // in DecodeImage.
    if (EntryDimension(file.u8(at)) != kWantedSize || EntryDimension(file.u8(at + 1)) != kWantedSize) continue;
    // A directory entry holds the image's byte size at +8 and its offset at +12.
    Entry e{file.u32(at + 12), file.u32(at + 8)};
    file.check(e.offset, 4);
    // The directory's own colour fields are often zero; the bitmap header knows.
    uint32_t bits = file.u32(e.offset) == 0x474E5089u ? 32 : (file.check(e.offset, 16), file.u16(e.offset + 14));
    // Strict > keeps the first entry among equal depths.
    if (!found || bits > bestBits) {
      found = true;
      best = e;
      bestBits = bits;
    }
  }
  if (!found) throw IconFormatError("icon file has no 32x32 image");
  return DecodeImage(file, best);
}

}  // namespace win::rc::compiler
