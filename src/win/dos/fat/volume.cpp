#include "dos/fat/volume.h"

#include <algorithm>
#include <cstring>

#include "dos/fat/boot.h"

namespace win::dos::fat {
namespace {

constexpr uint8_t kAttrLongName = 0x0F;  // the pieces of a long name: not DOS entries
constexpr uint8_t kDeleted = 0xE5;
constexpr uint8_t kKanjiE5 = 0x05;  // a first byte 0xE5 is stored as 0x05

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> image) : image_(image) {}

  bool ReadBoot(std::string* error) {
    std::optional<Layout> layout = ReadLayout(image_, error);
    if (!layout) return false;
    l_ = *layout;
    // The first table and the root must be there: without them nothing on
    // the disk can be found.
    if (l_.dataStart > image_.size()) {
      if (error) *error = "image ends before the data area";
      return false;
    }
    return true;
  }

  Geometry MakeGeometry() const {
    uint32_t free = 0;
    for (uint32_t c = 2; c < l_.clusters + 2; ++c) free += Next(c) == 0;
    return l_.Describe(free);
  }

  // The table's entry for cluster c (a valid data cluster).
  uint32_t Next(uint32_t c) const {
    const uint8_t* fat = image_.data() + l_.fatStart;
    if (l_.fat16) return Word(fat + uint64_t{c} * 2);
    uint16_t pair = Word(fat + c + c / 2);
    return c & 1 ? pair >> 4 : pair & 0x0FFF;
  }

  bool EndOfChain(uint32_t v) const { return v >= (l_.fat16 ? 0xFFF8u : 0xFF8u); }
  bool DataCluster(uint32_t c) const { return c >= 2 && c < l_.clusters + 2; }

  // The clusters of the chain from start, at most limit of them. False when
  // the chain leaves the disk, meets a free or bad entry, or loops.
  bool Chain(uint32_t start, uint64_t limit, std::vector<uint32_t>& out) const {
    out.clear();
    std::vector<bool> seen(l_.clusters + 2, false);
    uint32_t c = start;
    while (out.size() < limit) {
      if (!DataCluster(c) || seen[c]) return false;
      seen[c] = true;
      out.push_back(c);
      uint32_t n = Next(c);
      if (EndOfChain(n)) return true;
      c = n;
    }
    return true;
  }

  // Appends cluster c's bytes; false when they lie past the image's end.
  bool AppendCluster(uint32_t c, std::vector<uint8_t>& out, uint64_t want) const {
    uint64_t at = l_.dataStart + uint64_t{c - 2} * l_.clusterBytes;
    uint64_t n = std::min<uint64_t>(l_.clusterBytes, want);
    if (at + n > image_.size()) return false;
    out.insert(out.end(), image_.data() + at, image_.data() + at + n);
    return true;
  }

  // Reads what the chain gives, up to the size the entry states. The sizes
  // come from the image and are not believed: room is reserved for what
  // the chain can hold, and all files together get no more bytes than the
  // image has, so that entries cross-linked to one long chain cannot each
  // take a copy of it (a file past that budget reads as damaged).
  void ReadFile(uint32_t start, Entry& e) {
    if (e.size == 0) return;
    uint64_t need = (uint64_t{e.size} + l_.clusterBytes - 1) / l_.clusterBytes;
    std::vector<uint32_t> chain;
    bool ok = Chain(start, need, chain) && chain.size() == need;
    e.data.reserve(std::min<uint64_t>({e.size, uint64_t{chain.size()} * l_.clusterBytes, image_.size()}));
    for (uint32_t c : chain) {
      size_t before = e.data.size();
      if (fileBytes_ + l_.clusterBytes > image_.size() || !AppendCluster(c, e.data, e.size - e.data.size())) {
        ok = false;
        break;
      }
      fileBytes_ += e.data.size() - before;
    }
    e.damaged = !ok;
  }

  void ReadRoot(Volume& v) {
    std::vector<uint8_t> bytes(image_.data() + l_.rootStart, image_.data() + l_.dataStart);
    bytes.resize(l_.RootBytes());
    v.root.attributes = kAttrDir;
    Parse(bytes, v.root, &v, 0);
  }

 private:
  void ReadDir(uint32_t start, Entry& dir, int depth) {
    std::vector<uint32_t> chain;
    // A folder shares no cluster with another: one that does (a loop
    // back to an ancestor, or two entries for one folder) is damaged.
    if (depth >= kMaxDepth || !Chain(start, l_.clusters, chain)) {
      dir.damaged = true;
      return;
    }
    std::vector<uint8_t> bytes;
    for (uint32_t c : chain) {
      if (dirClusters_.size() < l_.clusters + 2) dirClusters_.resize(l_.clusters + 2, false);
      if (dirClusters_[c] || !AppendCluster(c, bytes, l_.clusterBytes)) {
        dir.damaged = true;
        return;
      }
      dirClusters_[c] = true;
    }
    Parse(bytes, dir, nullptr, depth);
  }

  void Parse(const std::vector<uint8_t>& bytes, Entry& dir, Volume* volume, int depth) {
    for (size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
      const uint8_t* raw = bytes.data() + at;
      if (raw[0] == 0) break;  // no entry after the first never-used one
      if (raw[0] == kDeleted) continue;
      uint8_t attr = raw[11];
      if ((attr & kAttrLongName) == kAttrLongName) continue;
      if (attr & kAttrVolume) {
        if (volume && volume->label.empty()) {
          std::string label(reinterpret_cast<const char*>(raw), 11);
          while (!label.empty() && label.back() == ' ') label.pop_back();
          if (label.size() > 8) label.insert(8, ".");
          volume->label = label;
          volume->labelTime = Word(raw + 22);
          volume->labelDate = Word(raw + 24);
        }
        continue;
      }
      if (raw[0] == '.') continue;  // "." and ".." of a subdirectory
      Entry e;
      e.name = NameOf(raw);
      if (e.name.empty()) continue;
      e.attributes = attr & 0x37;
      e.time = Word(raw + 22);
      e.date = Word(raw + 24);
      uint32_t start = Word(raw + 26);
      if (e.IsDir()) {
        ReadDir(start, e, depth + 1);
      } else {
        e.size = Dword(raw + 28);
        ReadFile(start, e);
      }
      dir.children.push_back(std::move(e));
    }
  }

  std::span<const uint8_t> image_;
  Layout l_;
  std::vector<bool> dirClusters_;
  uint64_t fileBytes_ = 0;  // file bytes read so far, all files together
};

bool ValidNameByte(uint8_t c) { return c >= 0x20 && !std::strchr("\"*+,/:;<=>?[\\]|", c); }

}  // namespace

std::string NameOf(const uint8_t* raw) {
  std::string base;
  std::string ext;
  for (int i = 0; i < 8; ++i) {
    uint8_t c = i == 0 && raw[0] == kKanjiE5 ? kDeleted : raw[i];
    base.push_back(static_cast<char>(c));
  }
  for (int i = 8; i < 11; ++i) ext.push_back(static_cast<char>(raw[i]));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  if (base.empty()) return {};
  for (char c : base + ext) {
    uint8_t u = static_cast<uint8_t>(c);
    // A blank inside a name, or a lower-case letter, is no name DOS makes;
    // such an entry is left out as DOS tools cannot reach it either.
    if (!ValidNameByte(u) || u == ' ' || u == '.' || (u >= 'a' && u <= 'z')) return {};
  }
  return ext.empty() ? base : base + "." + ext;
}

std::optional<Volume> ReadVolume(std::span<const uint8_t> image, std::string* error) {
  Reader reader(image);
  if (!reader.ReadBoot(error)) return std::nullopt;
  Volume v;
  v.geometry = reader.MakeGeometry();
  reader.ReadRoot(v);
  return v;
}

}  // namespace win::dos::fat
