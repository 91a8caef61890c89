// What the reader and the writer of disk images share: the layout that a
// FAT12 or FAT16 boot sector describes, the directory entry's size and
// attribute bits, and little-endian fields.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "dos/fat/volume.h"

namespace win::dos::fat {

constexpr size_t kEntryBytes = 32;
constexpr uint8_t kAttrVolume = 0x08;
constexpr uint8_t kAttrDir = 0x10;
// Deeper folders cannot be named within DOS's 64-character paths anyway;
// the limit keeps a crafted image from recursing without end.
constexpr int kMaxDepth = 32;

inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Dword(const uint8_t* p) { return Word(p) | (static_cast<uint32_t>(Word(p + 2)) << 16); }

struct Layout {
  uint16_t bytesPerSector = 0;
  uint8_t sectorsPerCluster = 0;
  uint32_t reservedSectors = 0;
  uint8_t fats = 0;
  uint8_t media = 0;
  uint16_t rootEntries = 0;
  uint16_t fatSectors = 0;  // of each table
  uint32_t totalSectors = 0;
  // Byte offsets in the image.
  uint64_t fatStart = 0;
  uint64_t rootStart = 0;
  uint64_t dataStart = 0;
  uint32_t clusters = 0;  // data clusters, numbered from 2
  uint32_t clusterBytes = 0;
  bool fat16 = false;

  uint64_t FatOffset(uint32_t table) const { return fatStart + uint64_t{table} * fatSectors * bytesPerSector; }
  uint64_t RootBytes() const { return uint64_t{rootEntries} * kEntryBytes; }
  uint32_t EndOfChainMark() const { return fat16 ? 0xFFFFu : 0xFFFu; }
  Geometry Describe(uint32_t freeClusters) const {
    return Geometry{bytesPerSector, sectorsPerCluster, clusters, freeClusters, fat16};
  }
};

// The layout of the boot sector that boot begins with; nullopt (and *error,
// when given) when it describes no FAT12 or FAT16 volume DOS could read.
std::optional<Layout> ReadLayout(std::span<const uint8_t> boot, std::string* error);

}  // namespace win::dos::fat
