/*
 * Holds the DOS state behind every call: 26 drive slots indexed from A, a 20-slot handle table
 * whose file handles start at 5, a ring of 16 search slots, the attribute store and the fault
 * plan. Resolve turns a DOS path into host paths in three steps: ParseDosPath gives the drive and
 * components, EnsureReady waits for a disk under the critical-error rules, and ResolveOn walks the
 * components with FindEntry. ResolveQuiet does the same without ever calling the handler.
 */
#include "dos/machine.h"

#include <unistd.h>

#include "windows.h"

namespace win::dos {
namespace {

// An image whose boot sector DOS cannot use: the disk is there, but no
// sector of it makes sense.
bool Readable(const Drive& drive) {
  // A drive without an image, a folder, always counts as readable.
  const fat::ImageDisk* image = drive.Image();
  return !image || image->Readable();
}

}  // namespace

Machine& Machine::Get() {
  static Machine machine;
  return machine;
}

// Files are closed first, while their drives still exist. currentChosen is cleared so
// SettleCurrentDrive picks the drive again after new mappings.
void Machine::Reset() {
  CloseAll();
  for (auto& d : drives_) d.reset();
  for (auto& s : searches_) s = Search();
  currentDrive = 2;
  currentChosen = false;
  errorMode = 0;
  critical = nullptr;
  attributes.Clear();
  faults.Clear();
}

// drive0 counts from 0 for A; out of range or unmapped gives nullptr.
Drive* Machine::DriveAt(int drive0) {
  if (drive0 < 0 || drive0 >= 26) return nullptr;
  return drives_[drive0].get();
}

const Drive* Machine::DriveAt(int drive0) const {
  if (drive0 < 0 || drive0 >= 26) return nullptr;
  return drives_[drive0].get();
}

Drive* Machine::DriveOf(char letter) {
  // OR-ing 0x20 folds ASCII capitals to lower case: 'C' and 'c' both give slot 2.
  unsigned char l = static_cast<unsigned char>(letter) | 0x20;
  if (l < 'a' || l > 'z') return nullptr;
  auto& slot = drives_[l - 'a'];
  return slot.get();
}

// No range check: letter must already be A to Z in either case, as Pc::AddDisk ensures.
Drive& Machine::EnsureDrive(char letter) {
  int index = (static_cast<unsigned char>(letter) | 0x20) - 'a';
  auto& slot = drives_[index];
  if (!slot) slot = std::make_unique<Drive>(static_cast<char>('A' + index));
  return *slot;
}

// Does nothing once the program chose a drive. With nothing mapped, currentDrive stays as it was.
void Machine::SettleCurrentDrive() {
  if (currentChosen) return;
  if (DriveAt(2)) {
    currentDrive = 2;
    return;
  }
  for (int d = 0; d < 26; ++d) {
    if (DriveAt(d)) {
      currentDrive = d;
      return;
    }
  }
}

unsigned Machine::EnsureReady(Drive& drive) {
  while (!drive.HasDisk()) {
    // The handler may show a box and let other tasks run; only a Retry with
    // a disk now in place goes on.
    if ((errorMode & SEM_FAILCRITICALERRORS) || !critical || !critical(drive.Letter())) return DOSERR_NOT_READY;
  }
  return 0;
}

// The lambda captures this and must not outlive the Machine; an unmapped drive gives nullopt.
CurDirLookup Machine::CurDirs() const {
  return [this](int drive) -> std::optional<std::vector<std::string>> {
    const Drive* d = DriveAt(drive);
    if (!d) return std::nullopt;
    return d->CurDir();
  };
}

unsigned Machine::Resolve(std::string_view path, const ResolveOptions& options, Resolved& out) {
  // out is cleared first so no field of an earlier lookup survives an error.
  out = Resolved();
  unsigned err = ParseDosPath(path, currentDrive, CurDirs(), options.parse, out.dos);
  if (err) return err;
  Drive* drive = DriveAt(out.dos.drive);
  err = EnsureReady(*drive);
  if (err) return err;
  // Errors come in order: parse errors, then not ready (21), then an unreadable image, then path
  // errors.
  if (!Readable(*drive)) return DOSERR_READ_FAULT;
  return ResolveOn(*drive, out.dos, options, out);
}

unsigned Machine::ResolveQuiet(std::string_view path, const ResolveOptions& options, Resolved& out) const {
  out = Resolved();
  unsigned err = ParseDosPath(path, currentDrive, CurDirs(), options.parse, out.dos);
  if (err) return err;
  Drive* drive = drives_[out.dos.drive].get();
  // An empty drive fails at once with 21; no handler, no retry.
  if (!drive->HasDisk()) return DOSERR_NOT_READY;
  if (!Readable(*drive)) return DOSERR_READ_FAULT;
  return ResolveOn(*drive, out.dos, options, out);
}

// Every component before the last must be an existing folder, else error 3. Example: for A\B.TXT,
// A is looked up in the root and its target becomes dir, then B.TXT is looked up there. With find,
// only the folder is resolved. A missing last component leaves host and entry where a new entry
// would go, with exists false.
unsigned Machine::ResolveOn(Drive& drive, const DosPath& dos, const ResolveOptions& options, Resolved& out) const {
  out.drive = &drive;
  const std::string& root = drive.Root();
  if (options.wantFile && dos.trailingSeparator) return DOSERR_PATH_NOT_FOUND;
  if (options.find && dos.trailingSeparator) return DOSERR_NO_MORE_FILES;  // an empty pattern
  std::string dir = root;
  if (dos.parts.empty()) {
    // A search of the root path itself has nothing to match.
    if (options.find) return DOSERR_NO_MORE_FILES;
    out.dir = out.host = out.entry = root;
    out.exists = out.isDir = true;
    return 0;
  }
  for (size_t i = 0; i + 1 < dos.parts.size(); ++i) {
    auto e = FindEntry(root, dir, dos.parts[i]);
    if (!e || !e->isDir) return DOSERR_PATH_NOT_FOUND;
    dir = e->target;
  }
  out.dir = dir;
  out.name = dos.parts.back();
  if (options.find) return 0;
  if (auto e = FindEntry(root, dir, out.name)) {
    out.host = e->target;
    out.entry = e->entry;
    out.exists = true;
    out.isDir = e->isDir;
    // A trailing separator after a file's name is error 3.
    if (dos.trailingSeparator && !out.isDir) return DOSERR_PATH_NOT_FOUND;
  } else {
    out.host = out.entry = NewEntryPath(dir, out.name);
  }
  return 0;
}

// Takes the lowest free slot from 5 up.
int Machine::AddFile(OpenHandle file) {
  for (int i = kFirstFileHandle; i < kHandleCount; ++i) {
    if (!files_[i]) {
      files_[i] = std::move(file);
      return i;
    }
  }
  return -1;
}

bool Machine::HasFreeHandle() const {
  for (int i = kFirstFileHandle; i < kHandleCount; ++i) {
    if (!files_[i]) return true;
  }
  return false;
}

// Handles 0 to 4, out-of-range handles and free slots all give nullptr.
OpenHandle* Machine::File(int handle) {
  if (handle < kFirstFileHandle || handle >= kHandleCount || !files_[handle]) return nullptr;
  return &*files_[handle];
}

// An unknown handle is ignored.
void Machine::CloseFile(int handle) {
  if (OpenHandle* f = File(handle)) {
    ::close(f->fd);
    files_[handle].reset();
  }
}

int Machine::OpenCount() const {
  int n = 0;
  for (const auto& f : files_) n += f.has_value();
  return n;
}

void Machine::CloseAll() {
  // Runs over every slot, but CloseFile ignores 0 to 4, so only file handles close.
  for (int i = 0; i < kHandleCount; ++i) CloseFile(i);
}

// Ids start at 1 and grow; the slot is id modulo 16, so the 17th search replaces the 1st.
uint32_t Machine::StartSearch(Search search) {
  search.id = nextSearch_++;
  searches_[search.id % kSearchSlots] = std::move(search);
  return searches_[search.id % kSearchSlots].id;
}

Search* Machine::FindSearch(uint32_t id) {
  Search& s = searches_[id % kSearchSlots];
  // An id whose slot now holds a newer search no longer finds it; id 0 never does.
  return id != 0 && s.id == id ? &s : nullptr;
}

}  // namespace win::dos
