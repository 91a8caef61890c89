/*
 * Decodes a FAT12 or FAT16 boot sector's parameter block into a Layout, refusing values DOS could
 * not read. From those fields it derives the byte offsets of the tables, the root directory and
 * the data area, then the cluster count, which decides between 12- and 16-bit table entries, and
 * finally checks that each table is large enough for that count.
 */
#include "dos/fat/boot.h"

namespace win::dos::fat {
namespace {

// Fewer than 4085 clusters means FAT12, and 4085 up to 65524 means FAT16.
constexpr uint32_t kFat12Limit = 4085;   // fewer clusters: 12-bit table
constexpr uint32_t kFat16Limit = 65525;  // more: FAT32, which DOS 3-6 cannot read

bool PowerOfTwo(uint32_t v) { return v && (v & (v - 1)) == 0; }

std::optional<Layout> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<Layout> ReadLayout(std::span<const uint8_t> boot, std::string* error) {
  if (boot.size() < 512) return Fail(error, "shorter than a boot sector");
  const uint8_t* b = boot.data();
  Layout l;
  l.bytesPerSector = Word(b + 11);
  l.sectorsPerCluster = b[13];
  l.reservedSectors = Word(b + 14);
  l.fats = b[16];
  l.rootEntries = Word(b + 17);
  l.totalSectors = Word(b + 19);
  // A zero 16-bit total means the 32-bit count at offset 32 holds it.
  if (l.totalSectors == 0) l.totalSectors = Dword(b + 32);
  l.media = b[21];
  l.fatSectors = Word(b + 22);
  const uint32_t bps = l.bytesPerSector;
  if (bps != 512 && bps != 1024 && bps != 2048 && bps != 4096) return Fail(error, "bad bytes per sector");
  if (!PowerOfTwo(l.sectorsPerCluster) || l.sectorsPerCluster > 128) return Fail(error, "bad sectors per cluster");
  if (l.reservedSectors == 0 || l.fats == 0 || l.fats > 4) return Fail(error, "bad reserved sectors or table count");
  if (l.rootEntries == 0 || l.fatSectors == 0) return Fail(error, "no root directory or table (FAT32?)");
  l.fatStart = uint64_t{l.reservedSectors} * bps;
  l.rootStart = l.FatOffset(l.fats);
  // The root directory is rounded up to whole sectors: 224 entries take 7168 bytes, 14 sectors of
  // 512.
  l.dataStart = l.rootStart + (l.RootBytes() + bps - 1) / bps * bps;
  uint64_t dataSector = l.dataStart / bps;
  if (l.totalSectors <= dataSector) return Fail(error, "no room for data");
  // Sectors after the last whole cluster are left unused.
  l.clusters = static_cast<uint32_t>((l.totalSectors - dataSector) / l.sectorsPerCluster);
  if (l.clusters == 0) return Fail(error, "no data clusters");
  if (l.clusters >= kFat16Limit) return Fail(error, "too many clusters for FAT16");
  l.fat16 = l.clusters >= kFat12Limit;
  // Two reserved entries come before cluster 2; FAT12 packs entries in 1.5 bytes, rounded up: 2847
  // clusters need (2849 × 3 + 1) / 2 = 4274 bytes, 9 sectors of 512.
  uint64_t fatBytes = l.fat16 ? (uint64_t{l.clusters} + 2) * 2 : ((uint64_t{l.clusters} + 2) * 3 + 1) / 2;
  if (fatBytes > uint64_t{l.fatSectors} * bps) return Fail(error, "table too small for the disk");
  l.clusterBytes = uint32_t{l.sectorsPerCluster} * bps;
  return l;
}

}  // namespace win::dos::fat
