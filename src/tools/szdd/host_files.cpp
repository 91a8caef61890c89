// Host files of the szdd command, and the bridge that lets the setup
// program's own ExpandFile work on them.
//
// ExpandFile reads and writes DOS handles of the simulated PC, and DOS sees
// only 8.3 names inside mapped folders. So expand maps drive A: to a private
// folder made beside OUT, puts IN there under an 8.3 name (a hard link, or a
// copy where no link can be made), lets ExpandFile write A:\TARGET, and then
// renames that onto OUT. A failure removes the folder and leaves OUT as it was.
#include "host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dos/pc.h"
#include "transfer/transfer.h"

namespace szdd {
namespace {

namespace fs = std::filesystem;

std::string Why(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

// A file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports an error (data may be lost).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A folder beside a path, removed with its contents unless kept.
class WorkFolder {
 public:
  explicit WorkFolder(const fs::path& beside) {
    fs::path parent = beside.parent_path();
    if (parent.empty()) parent = ".";
    std::string pattern = (parent / ".szdd-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
    else error_ = errno;
  }
  ~WorkFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  int error() const { return error_; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  int error_ = 0;
};

bool IsRegularFile(const std::string& path, int* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *error = errno;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  return true;
}

// Puts the host file in at name: a hard link when the file system allows,
// else a copy.
bool PlaceInput(const std::string& in, const fs::path& at, std::string* error) {
  if (::linkat(AT_FDCWD, in.c_str(), AT_FDCWD, at.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  std::error_code ec;
  if (fs::copy_file(in, at, ec)) return true;
  *error = Why("cannot read", in, ec.value());
  return false;
}

const char* ExpandFailure(LONG result) {
  switch (result) {
    case kExpandReadError: return "cannot read the compressed data";
    case kExpandDamaged: return "damaged compressed data (the stream ends inside a token)";
    case kExpandShortWrite: return "write error (disk full?)";
    case kExpandNoMemory: return "out of memory";
    default: return "cannot write the expanded data";
  }
}

// ExpandFile from A:\SOURCE to A:\TARGET.
bool ExpandOnDrive(const std::string& in, std::string* error) {
  HFILE source = HFILE_ERROR;
  if (UINT dosError = Int21Open("A:\\SOURCE", 0, &source); dosError != 0) {
    *error = "cannot open " + in + " (DOS error " + std::to_string(dosError) + ")";
    return false;
  }
  HFILE target = HFILE_ERROR;
  if (UINT dosError = Int21Create("A:\\TARGET", _A_NORMAL, &target); dosError != 0) {
    Int21Close(source);
    *error = "cannot create the output (DOS error " + std::to_string(dosError) + ")";
    return false;
  }
  LONG result = ExpandFile(source, target);
  bool closed = Int21Close(target) == 0;
  Int21Close(source);
  if (result < 0) {
    *error = in + ": " + ExpandFailure(result);
    return false;
  }
  if (!closed) {
    *error = "write error while closing the output";
    return false;
  }
  return true;
}

}  // namespace

bool ReadHostFile(const std::string& path, std::vector<uint8_t>* data, std::string* error) {
  int why = 0;
  if (!IsRegularFile(path, &why)) {
    *error = Why("cannot read", path, why);
    return false;
  }
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    *error = Why("cannot read", path, errno);
    return false;
  }
  data->clear();
  uint8_t block[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Why("cannot read", path, errno);
      return false;
    }
    if (n == 0) return true;
    data->insert(data->end(), block, block + n);
  }
}

bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& data, std::string* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *error = Why("cannot write", path, EISDIR);
    return false;
  }
  // A new file beside path, renamed onto it once it is whole: a failure
  // leaves path as it was.
  fs::path parent = fs::path(path).parent_path();
  std::string pattern = ((parent.empty() ? fs::path(".") : parent) / ".szdd-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Fd fd(::mkstemp(name.data()));
  if (fd.get() < 0) {
    *error = Why("cannot write", path, errno);
    return false;
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd.get(), 0666 & ~mask);
  size_t done = 0;
  int why = 0;
  while (done < data.size() && why == 0) {
    ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = errno;
    else done += static_cast<size_t>(n);
  }
  if (!fd.Close() && why == 0) why = errno;
  if (why == 0 && ::rename(name.data(), path.c_str()) != 0) why = errno;
  if (why != 0) {
    ::unlink(name.data());
    *error = Why("cannot write", path, why);
    return false;
  }
  return true;
}

bool ExpandHostFile(const std::string& in, const std::string& out, std::string* error) {
  int why = 0;
  if (!IsRegularFile(in, &why)) {
    *error = Why("cannot read", in, why);
    return false;
  }
  struct stat st;
  if (::stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *error = Why("cannot write", out, EISDIR);
    return false;
  }
  WorkFolder work{fs::path(out)};
  if (!work.ok()) {
    *error = Why("cannot write", out, work.error());
    return false;
  }
  if (!PlaceInput(in, work.path() / "SOURCE", error)) return false;

  win::dos::Pc& pc = win::dos::Pc::Get();
  pc.Reset();
  if (!pc.AddDisk('A', work.path().string())) {
    *error = "cannot use the folder " + work.path().string();
    return false;
  }
  bool expanded = ExpandOnDrive(in, error);
  pc.Reset();
  if (!expanded) return false;
  if (::rename((work.path() / "TARGET").c_str(), out.c_str()) != 0) {
    *error = Why("cannot write", out, errno);
    return false;
  }
  return true;
}

}  // namespace szdd
