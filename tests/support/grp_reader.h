// A reader of Windows 3.0 group files (.GRP) written for the tests from the file
// format alone, independent of the stand-in's own reader: what a real
// Program Manager would find in the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace progman_test {

// One slot of a group: position, icon index, three texts and a copy of the icon's header fields
// and raw AND and XOR planes.
struct GrpItem {
  int x = 0, y = 0;
  int iconIndex = 0;
  std::string title, command, iconPath;
  int cx = 0, cy = 0, cbWidth = 0, planes = 0, bitsPerPixel = 0;
  std::vector<uint8_t> andMask, xorBits;
};

struct GrpFile {
  std::string error;  // empty when the file reads as a group file
  std::string magic;
  unsigned checksumSum = 0;  // the 16-bit sum of all words of the file
  unsigned cbGroup = 0;
  int showCommand = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string name;
  int logPixelsX = 0, logPixelsY = 0, bitsPerPixel = 0, planes = 0;
  // Count of the word offsets that follow the header at byte 34; a slot whose offset is 0 is
  // empty.
  int slots = 0;
  std::vector<GrpItem> items;  // the non-empty slots, in slot order
};

// Parses a whole file held in memory; on a fatal error it stops and returns what it has read so
// far, with error set. An odd length is noted but parsing goes on, and a later error replaces that
// message.
inline GrpFile ReadGrp(const std::string& bytes) {
  GrpFile g;
  // Reads past the end give 0, so a header field never reads outside the string.
  auto u8 = [&](size_t at) -> unsigned { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u; };
  auto word = [&](size_t at) { return u8(at) | (u8(at + 1) << 8); };
  // Signed view of a word, e.g. 0xFFFF gives -1.
  auto sword = [&](size_t at) { return static_cast<int>(static_cast<int16_t>(word(at))); };
  auto text = [&](size_t at, std::string* out) {
    size_t end = bytes.find('\0', at);
    // A text must begin inside the file and end with a NUL inside it.
    if (at >= bytes.size() || end == std::string::npos) return false;
    *out = bytes.substr(at, end - at);
    return true;
  };
  if (bytes.size() < 34) {
    g.error = "shorter than the header";
    return g;
  }
  if (bytes.size() % 2) g.error = "odd length";
  // An odd last byte counts as a word with high byte 0: bytes 01 02 03 sum to 0x0201 + 0x0003 =
  // 0x0204.
  for (size_t i = 0; i < bytes.size(); i += 2) g.checksumSum = (g.checksumSum + word(i)) & 0xFFFF;
  g.magic = bytes.substr(0, 4);
  g.cbGroup = word(6);
  g.showCommand = word(8);
  g.left = sword(10);
  g.top = sword(12);
  g.right = sword(14);
  g.bottom = sword(16);
  if (!text(word(22), &g.name)) g.error = "group name outside the file";
  g.logPixelsX = word(24);
  g.logPixelsY = word(26);
  g.bitsPerPixel = u8(28);
  g.planes = u8(29);
  g.slots = word(32);
  for (int i = 0; i < g.slots; ++i) {
    size_t at = word(34 + 2 * static_cast<size_t>(i));
    if (at == 0) continue;
    // The fixed item fields end at byte at + 23.
    if (at + 24 > bytes.size()) {
      g.error = "item record outside the file";
      return g;
    }
    GrpItem item;
    item.x = sword(at);
    item.y = sword(at + 2);
    item.iconIndex = word(at + 4);
    size_t header = word(at + 12), andPlane = word(at + 14), xorPlane = word(at + 16);
    unsigned cbResource = word(at + 6), cbAnd = word(at + 8), cbXor = word(at + 10);
    // Bounds are checked before the planes are copied, so the iterator ranges stay inside bytes.
    if (cbResource != 12 || header + 12 > bytes.size() || andPlane + cbAnd > bytes.size() || xorPlane + cbXor > bytes.size()) {
      g.error = "icon outside the file";
      return g;
    }
    item.cx = word(header + 4);
    item.cy = word(header + 6);
    item.cbWidth = word(header + 8);
    item.planes = u8(header + 10);
    item.bitsPerPixel = u8(header + 11);
    item.andMask.assign(bytes.begin() + andPlane, bytes.begin() + andPlane + cbAnd);
    item.xorBits.assign(bytes.begin() + xorPlane, bytes.begin() + xorPlane + cbXor);
    if (!text(word(at + 18), &item.title) || !text(word(at + 20), &item.command) || !text(word(at + 22), &item.iconPath)) {
      g.error = "item text outside the file";
      return g;
    }
    g.items.push_back(std::move(item));
  }
  return g;
}

}  // namespace progman_test
