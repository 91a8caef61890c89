// A disk image as a disk of a drive's changer.
//
// The drives serve DOS from host folders, so an image is read once, with our
// own FAT reader, into a private folder that lives as long as the disk: the
// same name matching, searches and handles then serve folders and images
// alike. What the image cannot give is remembered here, so that the DOS
// calls answer as DOS does on such a disk: a damaged file opens but reading
// it fails with 30, a damaged folder lists as empty, and a disk whose boot
// sector is unusable fails every access with 30.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dos/fat/volume.h"

namespace win::dos::fat {

// Images larger than this are refused: FAT16 volumes reach 2 GB, and the
// whole image is read into memory.
constexpr uint64_t kMaxImageBytes = 256ull << 20;

class ImageDisk {
 public:
  // Reads the image file at path. Null (and *error) when the file itself
  // cannot be used: missing, not a regular file, unreadable or too large.
  // A file whose contents are no FAT volume still gives a disk, one that
  // DOS cannot read.
  static std::unique_ptr<ImageDisk> Open(const std::string& path, std::string* error);
  ~ImageDisk();
  ImageDisk(const ImageDisk&) = delete;
  ImageDisk& operator=(const ImageDisk&) = delete;

  // The canonical private folder that holds the disk's files.
  const std::string& Folder() const { return folder_; }
  bool Readable() const { return readable_; }
  // The volume label as DOS reports it ("" when none), and its stamp.
  const std::string& Label() const { return label_; }
  uint16_t LabelDate() const { return labelDate_; }
  uint16_t LabelTime() const { return labelTime_; }
  const Geometry& DiskGeometry() const { return geometry_; }
  // Lays the image file out afresh from Folder() (see writer.h), for a
  // drive whose images may be written; the geometry then counts the new
  // free clusters. False (and *error) when the folder does not fit the
  // image or the file cannot be written: the image file stays as it was.
  bool Rebuild(std::string* error);
  // Entries the root directory holds (a fixed count on FAT12 and FAT16),
  // the volume label's among them; 0 for an unreadable disk.
  uint32_t RootEntries() const;
  // True for a file of the disk (a host path inside Folder()) that could
  // not be read whole.
  bool Damaged(const std::string& host) const { return damaged_.count(host) != 0; }

 private:
  ImageDisk() = default;
  void Lay(const Entry& dir, const std::string& folder);

  std::string path_;                   // the image file
  std::vector<uint8_t> reservedArea_;  // its reserved sectors, boot sector first
  std::string folder_;
  bool readable_ = false;
  std::string label_;
  uint16_t labelDate_ = 0;
  uint16_t labelTime_ = 0;
  Geometry geometry_;
  std::set<std::string> damaged_;
};

}  // namespace win::dos::fat
