/*
 * A front over the Machine singleton: each method finds the drive by letter and forwards to it,
 * answering false, 0, empty or nullopt when the letter has no drive. AddDisk chooses between a
 * folder and a disk image by what the resolved host path is, then settles the start-up current
 * drive. Reset also forgets the wanted-disk prompt.
 */
#include "dos/pc.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "dos/machine.h"
#include "script/trace.h"

namespace win::dos {
namespace {

Machine& M() { return Machine::Get(); }

// Clears bit 0x20: 'c' becomes 'C'; other bytes change too, so ValidLetter checks the range after.
char Upper(char letter) { return static_cast<char>(static_cast<unsigned char>(letter) & ~0x20); }

bool ValidLetter(char letter) {
  char l = Upper(letter);
  return l >= 'A' && l <= 'Z';
}

}  // namespace

Pc& Pc::Get() {
  static Pc pc;
  return pc;
}

void Pc::Reset() {
  M().Reset();
  wanted_ = WantedDisk();
}

bool Pc::AddDisk(char letter, const std::string& hostFolder) {
  std::string error;
  // The error text is dropped.
  return AddDisk(letter, hostFolder, &error);
}

// error must be non-null. realpath makes the drive root canonical, as IsInside needs for its
// prefix test.
bool Pc::AddDisk(char letter, const std::string& hostPath, std::string* error) {
  if (!ValidLetter(letter)) {
    *error = "not a drive letter";
    return false;
  }
  char resolved[PATH_MAX];
  struct stat st {};
  if (!realpath(hostPath.c_str(), resolved) || stat(resolved, &st) != 0) {
    *error = "not a folder or a disk image";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    M().EnsureDrive(letter).AddDisk(resolved);
  } else {
    // ImageDisk::Open fills *error when the file cannot be used.
    auto image = fat::ImageDisk::Open(resolved, error);
    if (!image) return false;
    M().EnsureDrive(letter).AddImage(std::move(image));
  }
  M().SettleCurrentDrive();
  return true;
}

std::string Pc::DiskLabel(char letter, int n) const {
  Drive* d = M().DriveOf(letter);
  // A folder disk, an unknown n or no drive give "".
  const fat::ImageDisk* image = d ? d->ImageOf(n) : nullptr;
  return image ? image->Label() : std::string();
}

bool Pc::HasDrive(char letter) const { return ValidLetter(letter) && M().DriveOf(letter) != nullptr; }

bool Pc::SetType(char letter, DriveType type) {
  Drive* d = M().DriveOf(letter);
  if (!d) return false;
  d->SetType(type);
  return true;
}

std::optional<DriveType> Pc::Type(char letter) const {
  Drive* d = M().DriveOf(letter);
  if (!d) return std::nullopt;
  return d->Type();
}

bool Pc::SetReadOnly(char letter, bool readOnly) {
  Drive* d = M().DriveOf(letter);
  if (!d) return false;
  d->SetReadOnly(readOnly);
  return true;
}

bool Pc::SetWritable(char letter, bool writable) {
  Drive* d = M().DriveOf(letter);
  if (!d) return false;
  d->SetWritableImages(writable);
  return true;
}

bool Pc::SetQuota(char letter, uint64_t bytes) {
  Drive* d = M().DriveOf(letter);
  if (!d) return false;
  d->SetQuota(bytes);
  return true;
}

bool Pc::InsertDisk(char letter, int n) {
  Drive* d = M().DriveOf(letter);
  if (!d || !d->Insert(n)) return false;
  // Emptying the drive (n = 0) is not traced.
  if (n > 0) win::trace::Event(std::string("disk ") + Upper(letter) + " " + std::to_string(n));
  return true;
}

int Pc::DiskCount(char letter) const {
  Drive* d = M().DriveOf(letter);
  return d ? d->DiskCount() : 0;
}

int Pc::CurrentDisk(char letter) const {
  Drive* d = M().DriveOf(letter);
  return d ? d->CurrentDisk() : 0;
}

std::string Pc::HostFolder(char letter) const {
  Drive* d = M().DriveOf(letter);
  return d ? d->Root() : std::string();
}

std::optional<std::string> Pc::HostPath(const std::string& dosPath) const {
  Resolved r;
  // Default options and ResolveQuiet: no critical-error handler runs; for a link the answer is its
  // canonical target.
  if (M().ResolveQuiet(dosPath, ResolveOptions(), r) != 0 || !r.exists) return std::nullopt;
  return r.host;
}

// Stored on the Machine, where EnsureReady calls it.
void Pc::SetCriticalErrorHandler(std::function<bool(char)> askRetry) { M().critical = std::move(askRetry); }

void Pc::AddFault(const Fault& fault) { M().faults.Add(fault); }

void Pc::ClearFaults() { M().faults.Clear(); }

int Pc::OperationCount(FileOp op) const { return M().faults.Count(op); }

int Pc::OpenFileCount() const { return M().OpenCount(); }

}  // namespace win::dos
