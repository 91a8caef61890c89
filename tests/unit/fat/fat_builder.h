// A 1.44 MB FAT12 floppy image laid out by hand, byte by byte, so that tests
// can damage exactly the field they mean to.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fat_test {

class Floppy {
 public:
  static constexpr size_t kBytes = 1474560;
  static constexpr size_t kFat = 512;            // first table, 9 sectors
  static constexpr size_t kRoot = 512 * 19;      // 224 entries, 14 sectors
  static constexpr size_t kData = 512 * 33;      // cluster 2
  static constexpr uint32_t kLastCluster = 2848;  // 2847 data clusters

  Floppy() : bytes_(kBytes, 0) {
    uint8_t* b = bytes_.data();
    b[0] = 0xEB, b[1] = 0x3C, b[2] = 0x90;
    std::memcpy(b + 3, "TESTDISK", 8);
    Put16(11, 512);
    b[13] = 1;        // sectors per cluster
    Put16(14, 1);     // reserved
    b[16] = 2;        // tables
    Put16(17, 224);   // root entries
    Put16(19, 2880);  // sectors
    b[21] = 0xF0;
    Put16(22, 9);     // sectors per table
    Put16(24, 18);
    Put16(26, 2);
    b[510] = 0x55, b[511] = 0xAA;
    SetFat(0, 0xFF0);
    SetFat(1, 0xFFF);
  }

  void Put16(size_t at, uint16_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, static_cast<uint16_t>(v));
    Put16(at + 2, static_cast<uint16_t>(v >> 16));
  }

  // Both tables.
  void SetFat(uint32_t c, uint16_t v) {
    for (size_t table : {kFat, kFat + 9 * 512}) {
      uint8_t* p = bytes_.data() + table + c + c / 2;
      if (c & 1) {
        p[0] = static_cast<uint8_t>((p[0] & 0x0F) | ((v & 0x0F) << 4));
        p[1] = static_cast<uint8_t>(v >> 4);
      } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>((p[1] & 0xF0) | ((v >> 8) & 0x0F));
      }
    }
  }

  static size_t ClusterAt(uint32_t c) { return kData + (c - 2) * 512; }

  // Writes a 32-byte entry at byte offset at (in the root or a cluster).
  void PutEntry(size_t at, std::string_view name11, uint8_t attr, uint16_t cluster, uint32_t size,
                uint16_t date = 0x2A43, uint16_t time = 0x20A3) {
    std::memset(bytes_.data() + at, ' ', 11);
    std::memcpy(bytes_.data() + at, name11.data(), std::min<size_t>(11, name11.size()));
    bytes_[at + 11] = attr;
    Put16(at + 22, time);
    Put16(at + 24, date);
    Put16(at + 26, cluster);
    Put32(at + 28, size);
  }

  // A file of content in a chain of fresh clusters, entered at entryAt.
  // Returns its first cluster (0 for an empty file).
  uint16_t AddFile(size_t entryAt, std::string_view name11, std::string_view content, uint8_t attr = 0x20) {
    uint16_t first = 0;
    uint16_t previous = 0;
    for (size_t done = 0; done < content.size(); done += 512) {
      uint16_t c = next_++;
      std::memcpy(bytes_.data() + ClusterAt(c), content.data() + done, std::min<size_t>(512, content.size() - done));
      SetFat(c, 0xFFF);
      if (previous) SetFat(previous, c);
      if (!first) first = c;
      previous = c;
    }
    PutEntry(entryAt, name11, attr, first, static_cast<uint32_t>(content.size()));
    return first;
  }

  // A one-cluster folder entered at entryAt; returns its cluster.
  uint16_t AddFolder(size_t entryAt, std::string_view name11) {
    uint16_t c = next_++;
    SetFat(c, 0xFFF);
    PutEntry(entryAt, name11, 0x10, c, 0);
    PutEntry(ClusterAt(c), ".", 0x10, c, 0);
    PutEntry(ClusterAt(c) + 32, "..", 0x10, 0, 0);
    return c;
  }

  static size_t RootEntry(int i) { return kRoot + 32 * static_cast<size_t>(i); }

  std::vector<uint8_t>& bytes() { return bytes_; }

  void Save(const std::string& path, size_t length = kBytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(std::min(length, bytes_.size())));
  }

 private:
  std::vector<uint8_t> bytes_;
  uint16_t next_ = 2;
};

}  // namespace fat_test
