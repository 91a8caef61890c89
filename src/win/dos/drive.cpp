/*
 * Keeps one drive's changer of disks and its free-space accounting. Disks are host folders or
 * image disks; current_ selects the inserted one, and Root, Image and Geometry follow it. Free
 * space comes from an inserted image's FAT table, from a quota of free clusters (set by SetQuota
 * or taken from a writable, readable image by QuotaFromImage), or from the host through statvfs.
 * Callers adding an entry use MakeRoomFor, growing files use AllowedEnd and UseClusters, and
 * Commit writes the folder back into a writable image and then reloads the quota from the rebuilt
 * table.
 */
#include "dos/drive.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "dos/mapper.h"

namespace win::dos {
namespace {

// The largest value a 16-bit DOS field holds.
constexpr uint64_t kMaxWord = 0xFFFF;
constexpr uint16_t kBytesPerSector = 512;
// 64 sectors of 512 bytes: the largest cluster whose size still fits the
// 16-bit product that DOS callers form (sectors x bytes per sector).
constexpr uint16_t kMaxSectorsPerCluster = 64;

// Root returns a reference, so an empty drive needs a lasting empty string to point at.
const std::string kNoFolder;

}  // namespace

DiskGeometry GeometryFor(uint64_t freeBytes, uint64_t totalBytes) {
  DiskGeometry g;
  g.bytesPerSector = kBytesPerSector;
  uint16_t spc = 1;
  while (spc < kMaxSectorsPerCluster && freeBytes / (uint64_t{spc} * kBytesPerSector) > kMaxWord) spc *= 2;
  uint64_t cluster = uint64_t{spc} * kBytesPerSector;
  uint64_t freeClusters = std::min(kMaxWord, freeBytes / cluster);
  // Total is never below free, so a host reporting more free than total still gives consistent
  // fields, and both are capped at 0xFFFF.
  uint64_t totalClusters = std::min(kMaxWord, std::max(freeClusters, totalBytes / cluster));
  g.sectorsPerCluster = spc;
  g.freeClusters = static_cast<uint16_t>(freeClusters);
  g.totalClusters = static_cast<uint16_t>(totalClusters);
  return g;
}

Drive::Drive(char letter)
    : letter_(letter), type_(letter == 'A' || letter == 'B' ? DriveType::Removable : DriveType::Fixed) {}

void Drive::AddDisk(std::string canonicalFolder) {
  disks_.push_back({std::move(canonicalFolder), nullptr});
  // Only the first disk added to an empty drive goes in by itself; later ones wait for Insert.
  if (current_ == 0 && disks_.size() == 1) current_ = 1;
}

void Drive::AddImage(std::unique_ptr<fat::ImageDisk> image) {
  std::string folder = image->Folder();
  disks_.push_back({std::move(folder), std::move(image)});
  if (current_ == 0 && disks_.size() == 1) current_ = 1;
  QuotaFromImage();
}

const fat::ImageDisk* Drive::ImageOf(int n) const {
  return n > 0 && n <= DiskCount() ? disks_[n - 1].image.get() : nullptr;
}

bool Drive::Damaged(const std::string& host) const {
  for (const Disk& d : disks_) {
    if (d.image && d.image->Damaged(host)) return true;
  }
  return false;
}

bool Drive::Insert(int n) {
  // Disk 0 is accepted and empties the drive; any change of disk puts the current directory back
  // at the root.
  if (n < 0 || n > DiskCount()) return false;
  current_ = n;
  curDir_.clear();
  QuotaFromImage();
  return true;
}

bool Drive::ReadOnly() const {
  const fat::ImageDisk* image = Image();
  // An unreadable image is read-only whatever the flags say; a readable one needs writable images.
  return readOnly_ || (image && !(writableImages_ && image->Readable()));
}

void Drive::SetWritableImages(bool writable) {
  writableImages_ = writable;
  QuotaFromImage();
}

void Drive::QuotaFromImage() {
  const fat::ImageDisk* image = Image();
  if (!writableImages_ || !image || !image->Readable()) return;
  const fat::Geometry& g = image->DiskGeometry();
  quotaCluster_ = uint64_t{g.bytesPerSector} * g.sectorsPerCluster;
  quotaFree_ = g.freeClusters;
}

bool Drive::MakeRoomFor(const std::string& dir) {
  const fat::ImageDisk* image = Image();
  if (ReadOnly() || !image) return true;
  if (dir == Root()) {
    // The volume label takes one of the fixed root entries: 10 files plus a label use 11 of 224.
    size_t used = ListFolder(Root(), Root()).size() + (image->Label().empty() ? 0 : 1);
    return used < image->RootEntries();
  }
  // A folder's entries, "." and ".." among them, fill whole clusters.
  constexpr uint64_t kEntryBytes = 32;
  // The +2 counts "." and "..". With 512-byte clusters, 14 entries plus those two fill one cluster
  // (512 bytes), and the next needs 544 bytes, so a second cluster is taken from the quota.
  uint64_t entries = ListFolder(Root(), dir).size() + 2;
  uint64_t now = std::max<uint64_t>(1, ClustersFor(entries * kEntryBytes));
  if (ClustersFor((entries + 1) * kEntryBytes) <= now) return true;
  if (QuotaFreeClusters() == 0) return false;
  UseClusters(1);
  return true;
}

bool Drive::Commit() {
  // Folders, an empty drive and read-only drives have nothing to write and report success.
  if (ReadOnly() || current_ == 0 || !disks_[current_ - 1].image) return true;
  std::string error;
  bool ok = disks_[current_ - 1].image->Rebuild(&error);
  // The image's table is the truth: directories that grew or a change that
  // did not fit are counted right from here on.
  QuotaFromImage();
  return ok;
}

const std::string& Drive::Root() const { return current_ > 0 ? disks_[current_ - 1].folder : kNoFolder; }

void Drive::UseClusters(int64_t clusters) {
  // Without a quota nothing is counted.
  if (!quotaFree_) return;
  if (clusters >= 0) {
    *quotaFree_ -= std::min<uint64_t>(*quotaFree_, static_cast<uint64_t>(clusters));
  } else {
    *quotaFree_ += static_cast<uint64_t>(-clusters);
  }
}

uint64_t Drive::AllowedEnd(uint64_t oldSize, uint64_t wantedEnd) const {
  if (!quotaFree_ || wantedEnd <= oldSize) return wantedEnd;
  // The clusters the file already holds plus the free ones: 1000 bytes in 512-byte clusters hold
  // 2, so with 3 free the write may end at 2560.
  uint64_t limit = (ClustersFor(oldSize) + *quotaFree_) * quotaCluster_;
  return std::min(wantedEnd, limit);
}

DiskGeometry Drive::Geometry() const {
  if (const fat::ImageDisk* image = Image()) {
    // The image's own table says what is free, whatever its host folder holds.
    const fat::Geometry& g = image->DiskGeometry();
    DiskGeometry d;
    d.bytesPerSector = g.bytesPerSector;
    d.sectorsPerCluster = g.sectorsPerCluster;
    // A read-only image reports its table's free count, not the quota.
    d.freeClusters = static_cast<uint16_t>(quotaFree_ && !ReadOnly() ? std::min<uint64_t>(*quotaFree_, g.clusters)
                                                                      : g.freeClusters);
    d.totalClusters = static_cast<uint16_t>(g.clusters);
    return d;
  }
  struct statvfs vfs {};
  uint64_t hostFree = 0;
  uint64_t hostTotal = 0;
  // If statvfs fails, both counts stay zero; f_bavail counts the blocks open to unprivileged
  // users.
  if (HasDisk() && statvfs(Root().c_str(), &vfs) == 0) {
    hostFree = uint64_t{vfs.f_bavail} * vfs.f_frsize;
    hostTotal = uint64_t{vfs.f_blocks} * vfs.f_frsize;
  }
  // A quota counts 512-byte clusters; its free bytes also floor the total, so free never exceeds
  // total.
  if (quotaFree_) return GeometryFor(*quotaFree_ * kClusterBytes, std::max(hostTotal, *quotaFree_ * kClusterBytes));
  return GeometryFor(hostFree, hostTotal);
}

}  // namespace win::dos
