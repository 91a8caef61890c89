/*
 * .GRP files are encoded and decoded as little-endian 16-bit words. Writer appends words, bytes
 * and zero-ended texts, and it patches offsets that were left as zero once their targets are
 * known. Reader reads words at given offsets, within a size the caller sets. EncodeGroupFile lays
 * down the 34-byte header and a table of item offsets, then the name and each item, and fills in
 * the size and checksum last. DecodeGroupFile checks the magic, size and checksum before it
 * follows any offset.
 */
#include "apps/progman/grp_file.h"

#include <algorithm>
#include <iterator>

namespace apps::progman {
namespace {

constexpr char kMagic[] = "PMCC";
constexpr size_t kHeaderBytes = 34;
constexpr size_t kItemBytes = 24;
constexpr size_t kIconHeaderBytes = 12;
constexpr WORD kLogPixels = 96;  // VGA
// Program Manager keeps room for items in steps of this many slots.
constexpr size_t kSlotStep = 16;

// These are the byte offsets of the checksum and size words, right after the four magic bytes.
constexpr size_t kChecksumAt = 4;
constexpr size_t kSizeAt = 6;

class Writer {
 public:
  size_t Offset() const { return bytes_.size(); }
  void Word(int value) {
    bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  void Byte(int value) { bytes_.push_back(static_cast<uint8_t>(value)); }
  void Bytes(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
  }
  // Pads to an even length, so the next field starts on a word boundary.
  void Even() {
    if (bytes_.size() % 2) bytes_.push_back(0);
  }
  void PutWord(size_t at, size_t value) {
    bytes_[at] = static_cast<uint8_t>(value & 0xFF);
    bytes_[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes, size_t size) : bytes_(bytes), size_(size) {}
  // The test is written as a subtraction so that at plus count cannot wrap around. at = size with
  // count 0 passes, and at = size + 1 always fails.
  bool Has(size_t at, size_t count) const { return at <= size_ && count <= size_ - at; }
  WORD Word(size_t at) const { return static_cast<WORD>(bytes_[at] | (bytes_[at + 1] << 8)); }
  int Signed(size_t at) const { return static_cast<SHORT>(Word(at)); }
  // A text must end with a zero inside the size. One that runs to the end fails and is never read
  // past it.
  bool Text(size_t at, std::string* out) const {
    if (at >= size_) return false;
    size_t end = at;
    while (end < size_ && bytes_[end]) ++end;
    if (end == size_) return false;
    out->assign(reinterpret_cast<const char*>(bytes_.data()) + at, end - at);
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t size_;
};

// The sum of the 16-bit words of the first size bytes (a last odd byte
// counts as a word's low byte).
WORD WordSum(const std::vector<uint8_t>& bytes, size_t size) {
  unsigned sum = 0;
  // Each pair is a low byte and then a high byte, and carries out of 16 bits are lost. For
  // example, the bytes 01 02 03 give 0x0201 + 0x0003 = 0x0204.
  for (size_t i = 0; i < size; i += 2) sum += bytes[i] | (i + 1 < size ? bytes[i + 1] << 8 : 0);
  return static_cast<WORD>(sum);
}

void WriteItem(Writer& w, const GroupItem& item, const IconPlanes& icon) {
  size_t record = w.Offset();
  // Reserves the 24-byte record, which is filled in at the end once the offsets of its parts are
  // known.
  for (size_t i = 0; i < kItemBytes / 2; ++i) w.Word(0);
  size_t header = w.Offset();
  // The 12-byte icon header holds the hot spot, the size, the bytes per row, the planes and the
  // bits per pixel.
  w.Word(0);  // hot spot x
  w.Word(0);  // hot spot y
  w.Word(icon.width);
  w.Word(icon.height);
  w.Word(icon.cbWidth);
  w.Byte(1);  // planes
  w.Byte(icon.bitsPerPixel);
  size_t andPlane = w.Offset();
  w.Bytes(icon.andMask);
  w.Even();
  size_t xorPlane = w.Offset();
  w.Bytes(icon.xorBits);
  w.Even();
  size_t name = w.Offset();
  w.Text(item.title);
  size_t command = w.Offset();
  w.Text(item.command);
  size_t iconPath = w.Offset();
  w.Text(item.iconPath);
  w.Even();

  // The twelve record words are, in order: the position, the icon index, the icon header size, the
  // sizes of the mask and the bits, and then the offsets of the header, both planes, the title,
  // the command and the icon path. Through the WORD cast, negative coordinates keep their 16-bit
  // pattern.
  const size_t fields[] = {static_cast<size_t>(static_cast<WORD>(item.pt.x)), static_cast<size_t>(static_cast<WORD>(item.pt.y)),
                           item.iconIndex, kIconHeaderBytes, icon.andMask.size(), icon.xorBits.size(),
                           header, andPlane, xorPlane, name, command, iconPath};
  for (size_t i = 0; i < std::size(fields); ++i) w.PutWord(record + 2 * i, fields[i]);
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeGroupFile(const Group& group, const IconPlanes& icon) {
  // The item count is rounded up to a multiple of 16, with at least 16: 0 items give 16 slots, and
  // 17 give 32.
  const size_t slots = std::max(kSlotStep, (group.items.size() + kSlotStep - 1) / kSlotStep * kSlotStep);
  if (slots > kMaxGroupFileBytes) return std::nullopt;
  Writer w;
  for (const char* c = kMagic; *c; ++c) w.Byte(*c);
  w.Word(0);  // checksum, below
  w.Word(0);  // size, below
  w.Word(group.showCommand);
  w.Word(group.normal.left);
  w.Word(group.normal.top);
  w.Word(group.normal.right);
  w.Word(group.normal.bottom);
  w.Word(group.minimized.x);
  w.Word(group.minimized.y);
  w.Word(0);  // name, below
  w.Word(kLogPixels);
  w.Word(kLogPixels);
  w.Byte(icon.bitsPerPixel);
  w.Byte(1);  // planes
  w.Word(0);  // reserved
  w.Word(static_cast<int>(slots));
  const size_t table = w.Offset();
  for (size_t i = 0; i < slots; ++i) w.Word(0);

  const size_t name = w.Offset();
  w.Text(group.name);
  w.Even();
  // Offset 22 is the header's name word, reserved as zero above.
  w.PutWord(22, name);
  for (size_t i = 0; i < group.items.size(); ++i) {
    // Checked before each record because the record's offset must fit a 16-bit table entry; the
    // check after the loop covers the end of the last record.
    if (w.Offset() > kMaxGroupFileBytes) return std::nullopt;
    w.PutWord(table + 2 * i, w.Offset());
    WriteItem(w, group.items[i], icon);
  }
  if (w.Offset() > kMaxGroupFileBytes) return std::nullopt;
  w.PutWord(kSizeAt, w.Offset());
  // With the checksum word still zero, the file sums to some s. Storing 0x10000 - s makes the
  // total 0 modulo 0x10000: s = 0x1234 stores 0xEDCC, and s = 0 stores 0 after the cast.
  w.PutWord(kChecksumAt, static_cast<WORD>(0x10000 - WordSum(w.bytes(), w.Offset())));
  return std::move(w.bytes());
}

std::optional<Group> DecodeGroupFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderBytes || std::string(bytes.begin(), bytes.begin() + 4) != kMagic) return std::nullopt;
  Reader header(bytes, bytes.size());
  // The header reader spans the whole buffer. The reader r below is limited to the stated size, so
  // bytes past it are never reached.
  const size_t size = header.Word(kSizeAt);
  // The sum includes the stored checksum, so an intact file sums to 0.
  if (size < kHeaderBytes || size > bytes.size() || WordSum(bytes, size) != 0) return std::nullopt;
  Reader r(bytes, size);
  Group group;
  group.showCommand = r.Word(8);
  group.normal = {r.Signed(10), r.Signed(12), r.Signed(14), r.Signed(16)};
  group.minimized = {r.Signed(18), r.Signed(20)};
  if (!r.Text(r.Word(22), &group.name)) return std::nullopt;
  // Offset 32 holds the slot count, and the whole table must lie within the size.
  const size_t slots = r.Word(32);
  if (!r.Has(kHeaderBytes, 2 * slots)) return std::nullopt;
  for (size_t i = 0; i < slots; ++i) {
    const size_t at = r.Word(kHeaderBytes + 2 * i);
    // A zero offset marks an empty slot.
    if (at == 0) continue;
    if (!r.Has(at, kItemBytes)) return std::nullopt;
    GroupItem item;
    // Record words 0 and 2 hold the position, word 4 the icon index, and words 18, 20 and 22 the
    // text offsets. The icon planes are not read.
    item.pt = {r.Signed(at), r.Signed(at + 2)};
    item.iconIndex = r.Word(at + 4);
    if (!r.Text(r.Word(at + 18), &item.title) || !r.Text(r.Word(at + 20), &item.command) ||
        !r.Text(r.Word(at + 22), &item.iconPath)) {
      return std::nullopt;
    }
    group.items.push_back(std::move(item));
  }
  return group;
}

}  // namespace apps::progman
