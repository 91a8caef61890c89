// Group files in the Windows 3.0 form (.GRP): a header with a checksum, the
// group's window placement and name, and item records, each with its title,
// command line, icon file and the icon's planes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace apps::progman {

struct GroupItem {
  POINT pt{};           // the icon's top left in the group window's client area
  WORD iconIndex = 0;   // which icon of iconPath
  std::string title;    // Windows character set, as every text here
  std::string command;
  std::string iconPath;
};

struct Group {
  std::string name;
  WORD showCommand = SW_SHOWNORMAL;
  RECT normal{};        // the group window in Program Manager's client area
  POINT minimized{};    // where its icon sits when minimized
  std::vector<GroupItem> items;
};

// An icon as a group file stores it: an AND mask (1 = the screen shows
// through) and the colour bits, rows top first, each row of cbWidth bytes.
struct IconPlanes {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 1;
  int cbWidth = 0;  // bytes per row of the mask, rounded up to a word
  std::vector<uint8_t> andMask;
  std::vector<uint8_t> xorBits;
};

// The largest group file: its size is a 16-bit word.
constexpr size_t kMaxGroupFileBytes = 0xFFFF;

// The file for group, every item carrying icon. Its length is even, cbGroup
// holds it, and the 16-bit words of the whole file sum to 0. Nothing when it
// would pass kMaxGroupFileBytes.
std::optional<std::vector<uint8_t>> EncodeGroupFile(const Group& group, const IconPlanes& icon);

// The group a file holds (its icons are not kept); nothing when the file is
// not a group file or is damaged: wrong magic, a size or checksum that does
// not hold, an offset or text outside the file. Bytes past cbGroup (the tags
// later versions add) are ignored.
std::optional<Group> DecodeGroupFile(const std::vector<uint8_t>& bytes);

}  // namespace apps::progman
