// Reading a FAT12 or FAT16 file system from a raw disk image (a floppy's
// sectors one after another, as .img and .ima files hold them).
//
// The reader never trusts the image: every cluster number, chain and
// directory entry is checked against the image's own geometry and against
// the bytes that are really there. What cannot be read is marked damaged
// rather than guessed, so that the drive can answer with DOS's read errors.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win::dos::fat {

struct Entry {
  std::string name;  // DOS form, OEM: "NAME.EXT" (no dot without an extension)
  uint8_t attributes = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint32_t size = 0;            // files: the size the directory gives
  std::vector<uint8_t> data;    // files: the bytes that could be read
  std::vector<Entry> children;  // directories
  // A file whose cluster chain is broken, loops, leaves the disk or ends
  // before its size; a directory whose clusters cannot be read (it is then
  // listed as empty).
  bool damaged = false;
  bool IsDir() const { return (attributes & 0x10) != 0; }
};

struct Geometry {
  uint16_t bytesPerSector = 0;
  uint16_t sectorsPerCluster = 0;
  uint32_t clusters = 0;      // data clusters on the disk
  uint32_t freeClusters = 0;  // FAT entries that are 0
  bool fat16 = false;
};

struct Volume {
  Geometry geometry;
  // The label as DOS's find-first reports it: the root's volume entry,
  // trailing blanks dropped, a dot after the eighth character when longer.
  // Empty when the root has no volume entry.
  std::string label;
  uint16_t labelDate = 0;
  uint16_t labelTime = 0;
  Entry root;  // a directory
};

// Reads the whole file system. nullopt (and *error, when given) when the
// boot sector does not describe a FAT12 or FAT16 volume whose tables lie in
// the image: DOS could not read such a disk at all.
std::optional<Volume> ReadVolume(std::span<const uint8_t> image, std::string* error = nullptr);

// The 11 bytes of a directory entry's name in DOS form ("README  TXT" ->
// "README.TXT"); empty when they cannot be a DOS name.
std::string NameOf(const uint8_t* raw);

}  // namespace win::dos::fat
