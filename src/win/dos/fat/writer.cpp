/*
 * Builds a complete FAT12 or FAT16 image in memory from a host folder and swaps it in for an image
 * file. WriteImage makes a Writer. Its Parse takes the layout from the kept reserved sectors, and
 * its Build lays out a zero-filled image. The label and the top folder's entries go into the root,
 * while files and subfolders take clusters that Allocate hands out in order from cluster 2, so
 * fat_ holds contiguous chains. Build writes fat_ into every FAT copy last, and WriteImage then
 * writes the bytes to a temporary file and renames it over the image.
 */
#include "dos/fat/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/fat/boot.h"
#include "dos/machine.h"
#include "dos/mapper.h"

namespace win::dos::fat {
namespace {

// Little-endian, as FAT stores all its fields.
void PutWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutDword(uint8_t* p, uint32_t v) {
  PutWord(p, static_cast<uint16_t>(v));
  PutWord(p + 2, static_cast<uint16_t>(v >> 16));
}

// "NAME.EXT" -> the 11 bytes of a directory entry.
void PutName(uint8_t* raw, const std::string& name) {
  // The name is padded with blanks, and base and extension are cut to 8 and 3 bytes, so
  // "README.TXT" gives "README  TXT".
  std::memset(raw, ' ', 11);
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  std::memcpy(raw, base.data(), std::min<size_t>(base.size(), 8));
  std::memcpy(raw + 8, ext.data(), std::min<size_t>(ext.size(), 3));
  // A first byte 0xE5 would mark the entry deleted: DOS stores it as 0x05.
  if (raw[0] == 0xE5) raw[0] = 0x05;
}

// Reads a whole regular file. O_NOFOLLOW refuses a link as the last component, and sizes above
// 0xFFFFFFFF are refused because the entry's size field holds 32 bits. A file that shrinks during
// the read yields the bytes that were read and still succeeds.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 0xFFFFFFFFLL;
  if (ok) out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (ok && done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  return ok;
}

class Writer {
 public:
  Writer(std::span<const uint8_t> reserved, const std::string& root) : reserved_(reserved), root_(root) {}

  bool Parse(std::string* error) {
    std::optional<Layout> layout = ReadLayout(reserved_, error);
    if (!layout) return false;
    l_ = *layout;
    // Build copies this area to the image's start unchanged, so it must be exactly the reserved
    // sectors that the boot sector declares.
    if (uint64_t{l_.reservedSectors} * l_.bytesPerSector != reserved_.size()) return Fail(error, "reserved area does not match");
    return true;
  }

  bool Build(const Label& label, std::string* error) {
    // The image is zero-filled, so every cluster not allocated below reads as free, and unused
    // directory space begins with a 0 byte.
    image_.assign(uint64_t{l_.totalSectors} * l_.bytesPerSector, 0);
    std::memcpy(image_.data(), reserved_.data(), reserved_.size());
    fat_.assign(l_.clusters + 2, 0);
    // Entry 0 holds the media byte in its low 8 bits with the bits above it set; for example,
    // media 0xF9 gives 0xFF9 on FAT12. Entry 1 holds an end-of-chain mark, so data clusters start
    // at 2.
    fat_[0] = (l_.fat16 ? 0xFF00u : 0xF00u) | l_.media;
    fat_[1] = l_.EndOfChainMark();
    next_ = 2;

    std::vector<uint8_t> root;
    if (!label.text.empty()) {
      std::string text = label.text;
      // This undoes the dot that DOS reporting adds: "MYVOLUMEABC" is reported as "MYVOLUME.ABC",
      // so the ninth character is dropped to get back the 11 raw bytes.
      if (text.size() > 8 && text[8] == '.') text.erase(8, 1);
      uint8_t raw[kEntryBytes] = {};
      std::memset(raw, ' ', 11);
      std::memcpy(raw, text.data(), std::min<size_t>(text.size(), 11));
      raw[11] = kAttrVolume;
      PutWord(raw + 22, label.time);
      PutWord(raw + 24, label.date);
      root.insert(root.end(), raw, raw + kEntryBytes);
    }
    // Self is 0 because the root has no cluster of its own; subfolders directly below it point
    // ".." at 0.
    if (!Entries(root_, 0, 0, root, error)) return false;
    // Unlike a subfolder, the root has a fixed size from the boot sector, so it can only be
    // checked once all of its entries exist.
    if (root.size() > l_.RootBytes()) return Fail(error, "root directory full");
    std::memcpy(image_.data() + l_.rootStart, root.data(), root.size());
    for (uint32_t f = 0; f < l_.fats; ++f) WriteFat(l_.FatOffset(f));
    return true;
  }

  // Clusters are handed out only upward from 2, so every cluster from next_ to the last is free.
  // With 2847 data clusters and next_ at 100, 2749 are free.
  Geometry Result() const { return l_.Describe(l_.clusters + 2 - next_); }

  const std::vector<uint8_t>& Bytes() const { return image_; }

 private:
  // This writes through error without a check; WriteImage always passes a non-null pointer.
  static bool Fail(std::string* error, const char* why) {
    *error = why;
    return false;
  }

  // A chain of n clusters, laid one after another; its first cluster.
  bool Allocate(uint64_t n, uint32_t* first) {
    if (n > l_.clusters + 2 - next_) return false;
    *first = next_;
    for (uint64_t i = 0; i < n; ++i, ++next_) {
      // Each cluster points at the next one, and the last gets the end mark. For n = 3 starting at
      // next_ = 10, this sets 10->11, 11->12 and 12->end, and leaves next_ at 13.
      fat_[next_] = i + 1 < n ? next_ + 1 : l_.EndOfChainMark();
    }
    return true;
  }

  void Store(uint32_t first, const std::vector<uint8_t>& bytes) {
    // Bytes past the data's end in the last cluster stay zero from Build's fill.
    if (!bytes.empty()) std::memcpy(image_.data() + l_.dataStart + uint64_t{first - 2} * l_.clusterBytes, bytes.data(), bytes.size());
  }

  uint64_t ClustersFor(uint64_t bytes) const { return (bytes + l_.clusterBytes - 1) / l_.clusterBytes; }

  // Appends to out the entries of host folder dir, writing the files' data
  // and the subfolders; self and parent are the folder's own cluster and its
  // parent's (0 for the root), for the "." and ".." entries.
  bool Entries(const std::string& dir, int depth, uint32_t self, std::vector<uint8_t>& out, std::string* error) {
    AttributeStore& attributes = Machine::Get().attributes;
    for (const HostEntry& e : ListFolder(root_, dir)) {
      uint8_t raw[kEntryBytes] = {};
      PutName(raw, e.name);
      // Keeps the read-only, hidden, system and archive bits (0x27) of the stored attributes and
      // drops the volume and directory bits. The directory bit comes only from whether the host
      // entry is a folder.
      raw[11] = static_cast<uint8_t>(attributes.Get(e.target, e.isDir) & 0x27) | (e.isDir ? kAttrDir : 0);
      struct stat st {};
      if (stat(e.target.c_str(), &st) != 0) return Fail(error, "a file vanished");
      uint16_t date = 0, time = 0;
      ToDosTime(st.st_mtime, date, time);
      PutWord(raw + 22, time);
      PutWord(raw + 24, date);
      uint32_t first = 0;
      if (e.isDir) {
        if (depth + 1 >= kMaxDepth) return Fail(error, "folders nested too deep");
        // The folder's size is fixed before its children are written: its listing plus "." and
        // "..". With 32-byte entries, 30 names make 32 entries, which is 1024 bytes or two
        // 512-byte clusters.
        size_t count = ListFolder(root_, e.target).size() + 2;
        // The folder is allocated before recursing, so its clusters lie before those of everything
        // inside it.
        if (!Allocate(std::max<uint64_t>(1, ClustersFor(count * kEntryBytes)), &first)) return Fail(error, "disk full");
        std::vector<uint8_t> sub(kEntryBytes * 2, 0);
        for (int dot = 0; dot < 2; ++dot) {
          uint8_t* d = sub.data() + dot * kEntryBytes;
          std::memset(d, ' ', 11);
          // The first entry gets one dot, the second two.
          std::memset(d, '.', dot + 1);
          d[11] = kAttrDir;
          PutWord(d + 22, time);
          PutWord(d + 24, date);
          // "." points at the folder's own first cluster and ".." at its parent's, which is 0 when
          // the parent is the root.
          PutWord(d + 26, static_cast<uint16_t>(dot == 0 ? first : self));
        }
        // Children are appended to sub after the two dot entries, and Store writes the whole
        // folder once they are all in.
        if (!Entries(e.target, depth + 1, first, sub, error)) return false;
        Store(first, sub);
      } else {
        std::vector<uint8_t> data;
        if (!ReadHostFile(e.target, data)) return Fail(error, "cannot read a file of the disk");
        // An empty file takes no cluster and keeps start cluster 0.
        if (!data.empty() && !Allocate(ClustersFor(data.size()), &first)) return Fail(error, "disk full");
        Store(first, data);
        PutDword(raw + 28, static_cast<uint32_t>(data.size()));
      }
      PutWord(raw + 26, static_cast<uint16_t>(first));
      out.insert(out.end(), raw, raw + kEntryBytes);
    }
    return true;
  }

  // This is called once per FAT copy, with that copy's offset.
  void WriteFat(uint64_t at) {
    uint8_t* p = image_.data() + at;
    for (uint32_t c = 0; c < fat_.size(); ++c) {
      uint32_t v = fat_[c];
      if (l_.fat16) {
        PutWord(p + uint64_t{c} * 2, static_cast<uint16_t>(v));
      } else {
        // FAT12 entries are 12 bits, and entry c starts at byte c + c/2. An even entry takes all
        // of its first byte and the low nibble of the second; an odd entry takes the high nibble
        // of its first byte and all of the second. So entries 2 and 3 share byte 4, and each write
        // keeps its neighbour's nibble.
        uint8_t* q = p + c + c / 2;
        if (c & 1) {
          q[0] = static_cast<uint8_t>((q[0] & 0x0F) | ((v & 0x0F) << 4));
          q[1] = static_cast<uint8_t>(v >> 4);
        } else {
          q[0] = static_cast<uint8_t>(v);
          q[1] = static_cast<uint8_t>((q[1] & 0xF0) | ((v >> 8) & 0x0F));
        }
      }
    }
  }

  std::span<const uint8_t> reserved_;
  std::string root_;
  Layout l_;
  std::vector<uint8_t> image_;
  std::vector<uint32_t> fat_;
  uint32_t next_ = 2;
};

// Loops over partial writes and retries on EINTR; a write of 0 bytes counts as failure rather than
// looping forever.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteImage(const std::string& imagePath, std::span<const uint8_t> reservedArea, const Label& label,
                const std::string& folder, Geometry* geometry, std::string* error) {
  std::string ignored;
  // Writer's Fail writes through error, so a scratch string is used when the caller passes none.
  if (!error) error = &ignored;
  Writer writer(reservedArea, folder);
  if (!writer.Parse(error) || !writer.Build(label, error)) return false;

  // The temporary file sits beside the image, on the same file system, so rename can replace the
  // image in one step.
  std::string temp = imagePath + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot make a file beside the image";
    return false;
  }
  struct stat st {};
  // mkostemp creates the file with mode 0600, so the old image's permission bits are copied for
  // the rename to keep them.
  if (stat(imagePath.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
  // fsync runs before rename, so the image's name never points at data that is not yet on disk.
  bool ok = WriteAll(fd, writer.Bytes()) && fsync(fd) == 0;
  // close is always called and its result is checked too, since close can report a failed write.
  ok = ::close(fd) == 0 && ok;
  // On any failure the temporary file is removed, and the image file keeps its old contents.
  if (!ok || ::rename(name.data(), imagePath.c_str()) != 0) {
    ::unlink(name.data());
    *error = "cannot write the image";
    return false;
  }
  // Geometry is filled in only once the new image is in place.
  if (geometry) *geometry = writer.Result();
  return true;
}

}  // namespace win::dos::fat
