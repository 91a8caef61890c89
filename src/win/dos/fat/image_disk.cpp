#include "dos/fat/image_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dos/fat/writer.h"
#include "dos/machine.h"
#include "dos/mapper.h"

namespace win::dos::fat {
namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
  // O_NONBLOCK: a FIFO given by mistake must not hang the start-up; it is
  // refused below as no regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = "cannot open it";
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "not a folder or a disk image";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxImageBytes) {
    ::close(fd);
    *error = "disk image larger than 256 MB";
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);  // a file that shrank meanwhile reads as a truncated image
  return true;
}

void Stamp(const std::string& host, uint16_t date, uint16_t time) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(FromDosTime(date, time));
  times[0].tv_nsec = times[1].tv_nsec = 0;
  utimensat(AT_FDCWD, host.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Writes what could be read; a damaged file keeps the size its directory
// entry gives, so that searches report what DOS reports.
bool WriteFile(const std::string& host, const std::vector<uint8_t>& data, uint32_t size) {
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == data.size() && ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<ImageDisk> ImageDisk::Open(const std::string& path, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::vector<uint8_t> bytes;
  if (!ReadWhole(path, bytes, error)) return nullptr;

  std::unique_ptr<ImageDisk> disk(new ImageDisk());
  std::string base = std::filesystem::temp_directory_path().string() + "/setup-disk-XXXXXX";
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    *error = "cannot make a folder for the image's files";
    return nullptr;
  }
  char resolved[PATH_MAX];
  disk->folder_ = realpath(name.data(), resolved) ? resolved : name.data();

  std::optional<Volume> volume = ReadVolume(bytes, nullptr);
  if (!volume) return disk;  // an unreadable disk
  disk->readable_ = true;
  disk->path_ = path;
  // The reader checked that the reserved sectors lie within the image.
  size_t reserved = size_t{static_cast<uint16_t>(bytes[14] | (bytes[15] << 8))} *
                    static_cast<uint16_t>(bytes[11] | (bytes[12] << 8));
  disk->reservedArea_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(reserved));
  disk->label_ = volume->label;
  disk->labelDate_ = volume->labelDate;
  disk->labelTime_ = volume->labelTime;
  disk->geometry_ = volume->geometry;
  disk->Lay(volume->root, disk->folder_);
  return disk;
}

ImageDisk::~ImageDisk() {
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

bool ImageDisk::Rebuild(std::string* error) {
  if (!readable_) {
    *error = "the image holds no FAT volume";
    return false;
  }
  Geometry after;
  if (!WriteImage(path_, reservedArea_, fat::Label{label_, labelDate_, labelTime_}, folder_, &after, error)) return false;
  geometry_ = after;
  return true;
}

uint32_t ImageDisk::RootEntries() const {
  return reservedArea_.size() < 19 ? 0 : static_cast<uint32_t>(reservedArea_[17] | (reservedArea_[18] << 8));
}

void ImageDisk::Lay(const Entry& dir, const std::string& folder) {
  AttributeStore& attributes = Machine::Get().attributes;
  for (const Entry& e : dir.children) {
    std::string host = NewEntryPath(folder, e.name);
    if (e.IsDir()) {
      // A second entry of the same name is left out, as DOS would only
      // ever find the first.
      if (::mkdir(host.c_str(), 0755) != 0) continue;
      Lay(e, host);
    } else {
      if (!WriteFile(host, e.data, e.size)) continue;
      if (e.damaged) damaged_.insert(host);
    }
    attributes.Set(host, e.attributes);
    Stamp(host, e.date, e.time);
  }
}

}  // namespace win::dos::fat
