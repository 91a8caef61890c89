// Group files as the stand-in writes them, read back by the tests' own
// reader of the Windows 3.0 format, and the stand-in's reading of damaged
// ones.
#include <gtest/gtest.h>

#include <string>

#include "apps/progman/grp_file.h"
#include "apps/progman/program_icon.h"
#include "support/grp_reader.h"

namespace {

using apps::progman::DecodeGroupFile;
using apps::progman::DefaultIconPlanes;
using apps::progman::EncodeGroupFile;
using apps::progman::Group;
using apps::progman::GroupItem;
using progman_test::ReadGrp;

// The items cover a negative x, icon index 65535 (the largest 16-bit value), a title byte outside
// ASCII and an empty icon path.
Group Sample() {
  Group g;
  g.name = "Mirastel Tools";
  g.showCommand = SW_SHOWNORMAL;
  g.normal = {24, 24, 324, 194};
  g.minimized = {84, 330};
  g.items = {
      {{24, 4}, 0, "Mirastel", "C:\\MIRA\\MIRA.EXE", "C:\\MIRA\\MIRA.EXE"},
      {{96, 4}, 3, "Read Me", "C:\\MIRA\\MIRA.EXE C:\\MIRA\\README.TXT", "C:\\MIRA\\ICONS.DLL"},
      {{-8, 300}, 65535, "Caf\xE9", "C:\\MIRA\\CAFE.EXE", ""},
  };
  return g;
}

// Gives an empty string when EncodeGroupFile returns no bytes.
std::string Bytes(const Group& g) {
  auto bytes = EncodeGroupFile(g, DefaultIconPlanes());
  if (!bytes) return "";
  return std::string(bytes->begin(), bytes->end());
}

// The bytes are read by the tests' own reader, not by DecodeGroupFile, so the format is checked
// independently of the code that wrote it.
TEST(GroupFile, WrittenFileReadsBackAsTheGroup) {
  const Group g = Sample();
  const std::string bytes = Bytes(g);
  const progman_test::GrpFile f = ReadGrp(bytes);
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(f.magic, "PMCC");
  EXPECT_EQ(f.checksumSum, 0u) << "the words of the file must sum to 0";
  EXPECT_EQ(f.cbGroup, bytes.size());
  EXPECT_EQ(f.name, g.name);
  EXPECT_EQ(f.showCommand, SW_SHOWNORMAL);
  EXPECT_EQ((std::vector<int>{f.left, f.top, f.right, f.bottom}), (std::vector<int>{24, 24, 324, 194}));
  EXPECT_EQ(f.logPixelsX, 96);
  EXPECT_EQ(f.logPixelsY, 96);
  EXPECT_EQ(f.bitsPerPixel, 1);
  EXPECT_EQ(f.planes, 1);
  // Only a lower bound is set, because the file may hold more item slots than items.
  EXPECT_GE(f.slots, 3);
  ASSERT_EQ(f.items.size(), g.items.size());
  for (size_t i = 0; i < g.items.size(); ++i) {
    const auto& item = f.items[i];
    EXPECT_EQ(item.title, g.items[i].title);
    EXPECT_EQ(item.command, g.items[i].command);
    EXPECT_EQ(item.iconPath, g.items[i].iconPath);
    EXPECT_EQ(item.iconIndex, g.items[i].iconIndex);
    EXPECT_EQ(item.x, g.items[i].pt.x);
    EXPECT_EQ(item.y, g.items[i].pt.y);
    // A 32×32 one-bit icon has 4 bytes per row, and 4 × 32 = 128 bytes for each of the two masks.
    EXPECT_EQ((std::vector<int>{item.cx, item.cy, item.cbWidth, item.planes, item.bitsPerPixel}),
              (std::vector<int>{32, 32, 4, 1, 1}));
    EXPECT_EQ(item.andMask.size(), 128u);
    EXPECT_EQ(item.xorBits.size(), 128u);
    EXPECT_EQ(item.andMask, DefaultIconPlanes().andMask);
    EXPECT_EQ(item.xorBits, DefaultIconPlanes().xorBits);
  }
}

// A pixel is transparent when its AND bit is set; among opaque pixels, a set XOR bit means white.
// Of the 1024 pixels, more than 100 must be opaque, and they must include both black and white.
TEST(GroupFile, DefaultIconHasOpaqueBlackAndWhitePixels) {
  const auto& icon = DefaultIconPlanes();
  int opaque = 0, white = 0;
  for (size_t i = 0; i < icon.andMask.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      // 0x80 >> bit takes the bits from the high end, so bit 0 is the leftmost pixel of the byte.
      bool transparent = icon.andMask[i] & (0x80 >> bit);
      bool set = icon.xorBits[i] & (0x80 >> bit);
      EXPECT_FALSE(transparent && set) << "a transparent pixel must leave the screen as it is";
      opaque += !transparent;
      white += !transparent && set;
    }
  }
  EXPECT_GT(opaque, 100);
  EXPECT_GT(white, 0);
  EXPECT_LT(white, opaque);
}

TEST(GroupFile, EmptyGroupHasOnlyEmptySlots) {
  Group g;
  g.name = "Empty";
  const progman_test::GrpFile f = ReadGrp(Bytes(g));
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(f.checksumSum, 0u);
  // Even a group with no items is written with some empty item slots.
  EXPECT_GT(f.slots, 0);
  EXPECT_TRUE(f.items.empty());
}

// Checks the round trip through the decoder on the fields it reads back.
TEST(GroupFile, DecodesWhatItEncodes) {
  const Group g = Sample();
  auto bytes = EncodeGroupFile(g, DefaultIconPlanes());
  ASSERT_TRUE(bytes);
  auto back = DecodeGroupFile(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, g.name);
  EXPECT_EQ(back->normal.right, g.normal.right);
  EXPECT_EQ(back->minimized.y, g.minimized.y);
  ASSERT_EQ(back->items.size(), g.items.size());
  for (size_t i = 0; i < g.items.size(); ++i) {
    EXPECT_EQ(back->items[i].command, g.items[i].command);
    EXPECT_EQ(back->items[i].pt.x, g.items[i].pt.x);
    EXPECT_EQ(back->items[i].iconIndex, g.items[i].iconIndex);
  }
}

TEST(GroupFile, GroupPastSixtyFourKilobytesIsNotWritten) {
  Group g;
  g.name = "Big";
  // Each item carries at least 400 bytes of strings plus 256 bytes of icon, and 120 × 656 = 78720
  // is past 65535. Sixty items need about 39360 bytes, which fits.
  for (int i = 0; i < 120; ++i) g.items.push_back({{0, 0}, 0, std::string(200, 'T'), std::string(200, 'C'), ""});
  EXPECT_FALSE(EncodeGroupFile(g, DefaultIconPlanes()).has_value());
  g.items.resize(60);
  auto bytes = EncodeGroupFile(g, DefaultIconPlanes());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(ReadGrp(std::string(bytes->begin(), bytes->end())).checksumSum, 0u);
}

// Puts the checksum right again after a patch, so that only the patch is wrong.
void FixChecksum(std::vector<uint8_t>& bytes) {
  bytes[4] = bytes[5] = 0;
  unsigned sum = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) sum += bytes[i] | (bytes[i + 1] << 8);
  unsigned check = (0x10000 - (sum & 0xFFFF)) & 0xFFFF;
  bytes[4] = static_cast<uint8_t>(check);
  bytes[5] = static_cast<uint8_t>(check >> 8);
}

TEST(GroupFile, DamagedFilesAreRefused) {
  const auto good = *EncodeGroupFile(Sample(), DefaultIconPlanes());
  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
  };
  // The flipped byte breaks only the checksum. The other patches redo the checksum so that the
  // patched field alone is wrong: the word at 22–23 is pushed past the file for the name, and the
  // word at 34–35 points to 4 bytes before the end, too few for an item.
  const Damage kDamage[] = {
      {"a flipped byte", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x10; }},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }},
      {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; FixChecksum(b); }},
      {"name past the end", [](std::vector<uint8_t>& b) { b[22] = 0xF0; b[23] = 0xFF; FixChecksum(b); }},
      {"item past the end", [](std::vector<uint8_t>& b) { b[34] = static_cast<uint8_t>(b.size() - 4); b[35] = static_cast<uint8_t>((b.size() - 4) >> 8); FixChecksum(b); }},
      {"header only", [](std::vector<uint8_t>& b) { b.resize(20); }},
  };
  for (const Damage& d : kDamage) {
    auto bytes = good;
    d.apply(bytes);
    EXPECT_FALSE(DecodeGroupFile(bytes).has_value()) << d.what;
  }
  auto tagged = good;
  // Bytes past cbGroup are not part of the group, so trailing tags do not cause the file to be
  // refused.
  tagged.insert(tagged.end(), {'T', 'A', 'G', 'S', 0, 1});
  EXPECT_TRUE(DecodeGroupFile(tagged).has_value()) << "bytes past cbGroup are another version's tags";
}

}  // namespace
