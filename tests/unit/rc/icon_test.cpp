// Decoding .ico files: crafted icons of each colour depth, and broken ones.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "rc/compiler/icon_file.h"
#include "rc/compiler/parser.h"

namespace win::rc::compiler {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits of v little-endian, low byte first: 0x1234 becomes 0x34, 0x12. Put32
// below does the same with the two halves, so 40 becomes 28 00 00 00.
void Put16(Bytes& b, uint32_t v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

// One image of an icon file: SIZE x SIZE, BITS a pixel. COLOUR(x, y) gives a
// palette index (bits <= 8) or 0xAARRGGBB; MASKED(x, y) the AND mask bit.
struct Image {
  // Used as both width and height; the directory entry stores it in one byte each, so it must stay
  // below 256.
  int size = 32;
  int bits = 4;
  // Each entry goes out as one 32-bit value; its count also fills the colours-used field of the
  // header.
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::function<uint32_t(int, int)> colour;
  // By default no pixel is masked, so every pixel is opaque.
  std::function<bool(int, int)> masked = [](int, int) { return false; };
  // When false, the AND mask rows are left out entirely.
  bool withMask = true;

  Bytes encode() const {
    Bytes b;
    // A 40-byte bitmap header. The height is doubled because an icon image holds its colour rows
    // and its mask rows as one bitmap twice as tall.
    Put32(b, 40); Put32(b, size); Put32(b, size * 2); Put16(b, 1); Put16(b, bits);
    Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, 0);
    Put32(b, static_cast<uint32_t>(palette.size())); Put32(b, 0);
    for (uint32_t c : palette) Put32(b, c);
    // Each row is padded to a multiple of 4 bytes: 32 pixels at 4 bits are 128 bits, (128 + 31) /
    // 32 * 4 = 16 bytes; at 24 bits they are 96 bytes.
    const size_t stride = ((size * bits + 31) / 32) * 4;
    // Rows go out bottom-up, as bitmaps store them, so the decoder has to flip them.
    for (int y = size - 1; y >= 0; --y) {
      Bytes row(stride, 0);
      for (int x = 0; x < size; ++x) {
        uint32_t v = colour(x, y);
        if (bits <= 8) {
          size_t bit = static_cast<size_t>(x) * bits;
          // Packs indices from the top bit down. At 4 bits, x = 0 shifts by 4 into the high nibble
          // and x = 1 shifts by 0 into the low nibble of byte 0.
          row[bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
        } else {
          // The low byte goes first, so 0xFF0000 is written as 00 00 FF (blue, green, red). At 32
          // bits the alpha byte follows as the fourth.
          for (int k = 0; k < bits / 8; ++k) row[x * (bits / 8) + k] = (v >> (8 * k)) & 0xFF;
        }
      }
      b.insert(b.end(), row.begin(), row.end());
    }
    if (withMask) {
      // The mask has 1 bit a pixel, padded the same way: 32 pixels need 4 bytes.
      const size_t maskStride = ((size + 31) / 32) * 4;
      for (int y = size - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < size; ++x)
          if (masked(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
      }
    }
    return b;
  }
};

// Lays out the 6-byte header (reserved 0, type 1, count), then one 16-byte entry per image, then
// the images' data in order.
Bytes IconFile(const std::vector<Image>& images) {
  Bytes head, body;
  Put16(head, 0); Put16(head, 1); Put16(head, static_cast<uint32_t>(images.size()));
  // The first image starts after the directory: 6 + 16 = 22 for one image. The broken-file cases
  // patch the image header at that offset.
  size_t offset = 6 + 16 * images.size();
  for (const auto& img : images) {
    Bytes data = img.encode();
    head.push_back(static_cast<uint8_t>(img.size)); head.push_back(static_cast<uint8_t>(img.size));
    head.push_back(0); head.push_back(0);
    Put16(head, 1); Put16(head, 0);  // colour fields left 0, as many files do
    // Size, then offset; a later image's offset also counts the bytes of the images before it.
    Put32(head, static_cast<uint32_t>(data.size())); Put32(head, static_cast<uint32_t>(offset + body.size()));
    body.insert(body.end(), data.begin(), data.end());
  }
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

TEST(IconDecode, EachDepthGivesTheSamePicture) {
  // A red cross on white; the top-left corner is masked out.
  auto onCross = [](int x, int y) { return x == 7 || y == 3; };
  auto corner = [](int x, int y) { return x < 2 && y < 2; };
  auto expected = [&](int x, int y) -> uint32_t {
    // A masked pixel decodes to 0, fully transparent. Every other pixel is opaque, with alpha
    // 0xFF.
    if (corner(x, y)) return 0;
    return onCross(x, y) ? 0xFFFF0000u : 0xFFFFFFFFu;
  };
  // Index 0 is white and index 1 is red, so the palette images and the direct-colour images
  // describe the same picture.
  const std::vector<uint32_t> palette = {0xFFFFFF, 0xFF0000};
  std::vector<Image> images = {
      {32, 1, palette, [&](int x, int y) { return onCross(x, y) ? 1u : 0u; }, corner},
      {32, 4, palette, [&](int x, int y) { return onCross(x, y) ? 1u : 0u; }, corner},
      {32, 8, palette, [&](int x, int y) { return onCross(x, y) ? 1u : 0u; }, corner},
      {32, 24, {}, [&](int x, int y) { return onCross(x, y) ? 0xFF0000u : 0xFFFFFFu; }, corner},
      // Old-style 32-bit images leave alpha at 0 and count on the mask.
      {32, 32, {}, [&](int x, int y) { return onCross(x, y) ? 0xFF0000u : 0xFFFFFFu; }, corner},
  };
  // Each image is decoded alone from a one-image file; the trace labels any failure with its
  // depth.
  for (const auto& img : images) {
    SCOPED_TRACE(img.bits);
    DecodedIcon icon = DecodeIcon(IconFile({img}));
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(icon.pixels[y * 32 + x], expected(x, y)) << x << "," << y;
  }
}

TEST(IconDecode, AlphaOf32BitImagesIsKept) {
  // Only column 0 has alpha 0x80; without a mask, that alpha has to come through unchanged.
  Image img{32, 32, {}, [](int x, int) { return x == 0 ? 0x80123456u : 0xFF000000u; }};
  img.withMask = false;  // a 32-bit image may come without its mask
  DecodedIcon icon = DecodeIcon(IconFile({img}));
  EXPECT_EQ(icon.pixels[0], 0x80123456u);
  EXPECT_EQ(icon.pixels[1], 0xFF000000u);
}

// Every pixel is index 0. A red result means the 8-bit image was chosen: the mono image would give
// blue, and the 16x16 one green. Both orders give red, so the choice does not depend on position.
TEST(IconDecode, PicksThe32x32ImageWithMostColours) {
  Image small{16, 4, {0x00FF00}, [](int, int) { return 0u; }};
  Image mono{32, 1, {0x0000FF, 0}, [](int, int) { return 0u; }};
  Image colour{32, 8, {0xFF0000}, [](int, int) { return 0u; }};
  EXPECT_EQ(DecodeIcon(IconFile({small, mono, colour})).pixels[0], 0xFFFF0000u);
  EXPECT_EQ(DecodeIcon(IconFile({colour, mono, small})).pixels[0], 0xFFFF0000u);
}

TEST(IconDecode, BrokenFiles) {
  Image good{32, 4, {0xFFFFFF}, [](int, int) { return 0u; }};
  Bytes valid = IconFile({good});
  // One 4-bit image is 40 + 4 + 512 + 128 = 684 bytes, so the file is 706; cutting 200 bytes ends
  // it inside the pixel rows.
  Bytes truncated(valid.begin(), valid.end() - 200);
  Bytes notIcon = valid;
  // Byte 2 is the low byte of the type word.
  notIcon[2] = 2;  // a cursor file
  // Index 5 with a palette of one entry.
  Bytes badIndex = IconFile({Image{32, 4, {0xFFFFFF}, [](int, int) { return 5u; }}});
  Bytes png = valid;
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::memcpy(&png[22], signature, sizeof signature);
  Bytes depth = valid;
  // Offset 14 of the image header is the low byte of the bit count.
  depth[22 + 14] = 16;
  const std::pair<Bytes, const char*> cases[] = {
      {IconFile({Image{16, 4, {0}, [](int, int) { return 0u; }}}), "no 32x32 image"},
      {truncated, "truncated"},
      {notIcon, "not an icon file"},
      {badIndex, "outside the palette"},
      {png, "PNG"},
      {depth, "unsupported colour depth 16"},
      {Bytes{0, 0, 1}, "not an icon file"},
  };
  // Each file must throw IconFormatError; the reason only needs to appear somewhere in what().
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(reason);
    try {
      DecodeIcon(file);
      ADD_FAILURE() << "decoded";
    } catch (const IconFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

// The ICON statement reads the file beside the script.
TEST(IconDecode, IconStatementReadsBesideTheScript) {
  // The process id keeps concurrent runs from sharing a folder.
  auto dir = std::filesystem::temp_directory_path() / ("rcc_icon_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Bytes file = IconFile({Image{32, 4, {0x0000FF}, [](int, int) { return 0u; }}});
  // The temporary stream is closed at the end of this statement, before the parser opens the file.
  std::ofstream(dir / "disk.ico", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  Script s = ParseScript("Disk ICON \"disk.ico\"\n", "t.rc", dir);
  // The folder is removed straight after parsing, so the pixels must already be held in s.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(s.icons.size(), 1u);
  EXPECT_EQ(s.icons[0].name, (ResourceName{0, "Disk"}));
  EXPECT_EQ(s.icons[0].pixels.size(), 32u * 32u);
  // Palette blue 0x0000FF comes back as opaque 0xFF0000FF.
  EXPECT_EQ(s.icons[0].pixels[0], 0xFF0000FFu);
}

}  // namespace
}  // namespace win::rc::compiler
