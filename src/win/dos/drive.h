// One drive of the simulated PC: its disks (host folders), type, current
// directory, write protection and space.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/fat/image_disk.h"
#include "dos/pc.h"

namespace win::dos {

constexpr uint64_t kClusterBytes = 512;
inline uint64_t ClustersOf(uint64_t bytes) { return (bytes + kClusterBytes - 1) / kClusterBytes; }

// The four words of DOS's "get disk free space".
struct DiskGeometry {
  uint16_t sectorsPerCluster = 0;
  uint16_t freeClusters = 0;
  uint16_t bytesPerSector = 0;
  uint16_t totalClusters = 0;
};

// Expresses free and total bytes in DOS's 16-bit fields: 512-byte sectors,
// the fewest sectors per cluster (up to 64) that let the free clusters fit,
// and the largest count the fields hold when they do not.
DiskGeometry GeometryFor(uint64_t freeBytes, uint64_t totalBytes);

class Drive {
 public:
  explicit Drive(char letter);

  char Letter() const { return letter_; }
  DriveType Type() const { return type_; }
  void SetType(DriveType type) { type_ = type; }
  // Images are read-only unless the drive's images are writable: only then
  // is what is written to their private folder carried back to the image file.
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // Makes the drive's readable images writable. Their free space is then
  // a quota in the image's own clusters, so that DOS reports a full disk
  // before the image would overflow.
  void SetWritableImages(bool writable);
  // Carries a change of the inserted disk's folder back to its image file
  // (nothing to do for a folder or a read-only drive). False when the image
  // could not be written: it then keeps its previous contents.
  bool Commit();
  // Makes room for a new entry in host folder dir of the inserted disk.
  // False when it cannot have one: on a writable image, the root directory
  // is full, or the folder needs one more cluster and none is free (that
  // cluster is then taken from the free space).
  bool MakeRoomFor(const std::string& dir);

  // Disks: canonical host folders or images; current_ is 1-based, 0 = empty.
  void AddDisk(std::string canonicalFolder);
  void AddImage(std::unique_ptr<fat::ImageDisk> image);
  int DiskCount() const { return static_cast<int>(disks_.size()); }
  int CurrentDisk() const { return current_; }
  bool Insert(int n);
  bool HasDisk() const { return current_ > 0; }
  const std::string& Root() const;  // host folder of the inserted disk
  // The image of disk n (1-based), or of the inserted disk; null for a folder.
  const fat::ImageDisk* ImageOf(int n) const;
  const fat::ImageDisk* Image() const { return ImageOf(current_); }
  // True for a host file of one of the drive's images that could not be
  // read whole.
  bool Damaged(const std::string& host) const;

  const std::vector<std::string>& CurDir() const { return curDir_; }
  void SetCurDir(std::vector<std::string> parts) { curDir_ = std::move(parts); }

  // Space. Without a quota the host's free space counts.
  void SetQuota(uint64_t bytes) {
    quotaCluster_ = kClusterBytes;
    quotaFree_ = bytes / kClusterBytes;
  }
  // Clusters of the quota's size that bytes take.
  uint64_t ClustersFor(uint64_t bytes) const { return (bytes + quotaCluster_ - 1) / quotaCluster_; }
  bool HasQuota() const { return quotaFree_.has_value(); }
  uint64_t QuotaFreeClusters() const { return quotaFree_.value_or(0); }
  // Takes (positive) or gives back (negative) clusters of the quota.
  void UseClusters(int64_t clusters);
  // Bytes a file may grow to from oldSize when the write ends at wantedEnd.
  uint64_t AllowedEnd(uint64_t oldSize, uint64_t wantedEnd) const;
  DiskGeometry Geometry() const;

 private:
  char letter_;
  DriveType type_;
  bool readOnly_ = false;
  struct Disk {
    std::string folder;
    std::shared_ptr<fat::ImageDisk> image;
  };
  std::vector<Disk> disks_;
  int current_ = 0;
  std::vector<std::string> curDir_;
  std::optional<uint64_t> quotaFree_;  // free clusters
  uint64_t quotaCluster_ = kClusterBytes;
  bool writableImages_ = false;
  void QuotaFromImage();
};

}  // namespace win::dos
