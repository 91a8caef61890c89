// DOS paths onto host folders, on any path text: the parse keeps its limits,
// and no DOS call reaches outside the drive folders. C: is a read-only drive
// with files, a folder and links that lead outside; D: a writable drive with
// such a link too. Outside them lies a folder with a secret file, which must
// never be read, changed or joined by anything.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/dospath.h"
#include "harness.h"

namespace {

namespace fs = fuzz::fs;
using win::dos::Pc;

// The text written into the file outside the drives; its length without the final zero is the size
// CheckOutside expects, and its leading word is what ReadAndCheck looks for in anything read.
constexpr char kSecret[] = "SECRET-7f3a9c";

// Host paths of the folder outside and of the two drive folders, plus the secret file's
// modification time, taken once so that any later write to it shows.
struct Fixture {
  fs::path outside, c, d;
  struct timespec secretTime {};
};

// The error code form keeps a failure here from throwing; ResetD calls this again after emptying
// D:.
void PlantD(const Fixture& f) {
  std::error_code ec;
  fs::create_directory_symlink(f.outside, f.d / "OUT", ec);
  fs::create_symlink(f.outside / "SECRET.TXT", f.d / "SECRET.TXT", ec);
}

// Built once per process by the static lambda and shared by every input. The relative link climbs
// from drive-C/SUB to drive-C, then to the scratch folder, then into outside. INSIDE.TXT is the
// one link that stays on the drive. C: is filled through host calls before it is marked read-only.
const Fixture& Setup() {
  static const Fixture fixture = [] {
    Fixture f;
    f.outside = fs::canonical(fuzz::Folder("outside"));
    fuzz::WriteHost(f.outside / "SECRET.TXT", kSecret);
    struct stat st {};
    stat((f.outside / "SECRET.TXT").c_str(), &st);
    // Kept to the nanosecond, so that a write which leaves the size unchanged is still caught.
    f.secretTime = st.st_mtim;
    f.c = fuzz::MapDrive('C');
    fuzz::WriteHost(f.c / "A.TXT", "plain");
    fs::create_directories(f.c / "SUB" / "DEEP");
    fuzz::WriteHost(f.c / "SUB" / "B.TXT", "below");
    fuzz::WriteHost(f.c / "long name.txt", "invisible");
    fs::create_directory_symlink(f.outside, f.c / "OUT");
    fs::create_symlink(f.outside / "SECRET.TXT", f.c / "SECRET.TXT");
    fs::create_symlink("../../outside/SECRET.TXT", f.c / "SUB" / "REL.TXT");
    fs::create_symlink(f.c / "A.TXT", f.c / "SUB" / "INSIDE.TXT");
    Pc::Get().SetReadOnly('C', true);
    f.d = fuzz::MapDrive('D');
    PlantD(f);
    return f;
  }();
  return fixture;
}

// Run after every input: outside must still hold the one file, with the recorded time and size,
// and the scratch folder only its three folders, so that a file made one level above a drive is
// caught too.
void CheckOutside(const Fixture& f) {
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(f.outside)) {
    ++entries;
    FUZZ_CHECK(entry.path().filename() == "SECRET.TXT", "something was made outside the drives");
  }
  FUZZ_CHECK(entries == 1, "the secret file is gone");
  struct stat st {};
  FUZZ_CHECK(stat((f.outside / "SECRET.TXT").c_str(), &st) == 0, "the secret file is gone");
  FUZZ_CHECK(st.st_mtim.tv_sec == f.secretTime.tv_sec && st.st_mtim.tv_nsec == f.secretTime.tv_nsec &&
                 st.st_size == static_cast<off_t>(sizeof kSecret - 1),
             "the secret file was written");
  for (const auto& entry : fs::directory_iterator(fuzz::Scratch())) {
    std::string name = entry.path().filename().string();
    FUZZ_CHECK(name == "outside" || name == "drive-C" || name == "drive-D",
               "something was made beside the drive folders");
  }
}

// D: back to its links alone.
void ResetD(const Fixture& f) {
  // std::filesystem::remove_all removes a link itself rather than what it points to, so the secret
  // file survives the emptying.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(f.d, ec)) fs::remove_all(entry.path(), ec);
  PlantD(f);
}

// Checked here on its own rather than with the layer's helper under test.
bool Below(const fs::path& root, const fs::path& path) {
  // Compares whole components, not text: root /s/drive-C holds /s/drive-C/SUB but not /s/drive-CX.
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *p != *r) return false;
  return true;
}

// canonical follows every link; a path whose host file does not exist fails here and is skipped,
// so only things that are really there are checked.
void CheckHostPath(const Fixture& f, const std::string& path) {
  auto host = Pc::Get().HostPath(path);
  if (!host) return;
  std::error_code ec;
  fs::path real = fs::canonical(*host, ec);
  if (ec) return;
  FUZZ_CHECK(Below(f.c, real) || Below(f.d, real),
             "a DOS path leads outside the drive folders");
}

void ReadAndCheck(HFILE h) {
  // Zeroed, and one byte less is read than it holds, so strstr always meets an end.
  char buffer[64] = {};
  UINT moved = 0;
  Int21Read(h, buffer, sizeof buffer - 1, &moved);
  FUZZ_CHECK(std::strstr(buffer, "SECRET") == nullptr, "a file outside the drives was read");
  Int21Close(h);
}

// Drive 2 has SUB as its current folder, drive 3 its root, and any other drive number has none.
// Only a parse that succeeds with the default drive 2 is checked.
void CheckParse(const std::string& path, bool ansi, bool wildcards) {
  win::dos::DosPath out;
  win::dos::ParseOptions options;
  options.folding = ansi ? win::dos::Folding::Ansi : win::dos::Folding::Oem;
  options.wildcardsInLast = wildcards;
  auto curDir = [](int drive) -> std::optional<std::vector<std::string>> {
    if (drive == 2) return std::vector<std::string>{"SUB"};
    if (drive == 3) return std::vector<std::string>{};
    return std::nullopt;
  };
  if (win::dos::ParseDosPath(path, 2, curDir, options, out) != 0) return;
  FUZZ_CHECK(out.drive == 2 || out.drive == 3, "a path on a drive that is not there");
  FUZZ_CHECK(out.Text().size() <= win::dos::kMaxPathText, "a path longer than DOS allows");
  for (size_t i = 0; i < out.parts.size(); ++i) {
    const std::string& part = out.parts[i];
    FUZZ_CHECK(part != "." && part != ".." && !part.empty(), "a dot or empty part left in a parsed path");
    FUZZ_CHECK(part.find_first_of("\\/:") == std::string::npos, "a separator inside a part");
    bool last = i + 1 == out.parts.size();
    if (!(last && wildcards)) FUZZ_CHECK(part.find_first_of("*?") == std::string::npos, "a wildcard inside a path");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Fixture& f = Setup();
  fuzz::Input in(data, size);
  // Bit 0x10 picks ANSI folding, 0x20 allows wildcards in the last part, 0x40 makes D: the current
  // disk, and op % 10 picks the call; 0x47, for instance, is 71, so a find runs on D:.
  uint8_t op = in.Byte();
  std::string path = in.Text('\0');
  std::string second = in.Text('\0');
  // Longer texts are dropped before any call sees them.
  if (path.size() > 300 || second.size() > 300) return 0;

  CheckParse(path, op & 0x10, op & 0x20);
  CheckHostPath(f, path);
  Int21SelectDisk(op & 0x40 ? 3 : 2);
  bool wrote = false;
  HFILE h = HFILE_ERROR;
  switch (op % 10) {
    case 0:
      if (Int21Open(path.c_str(), 0, &h) == 0) ReadAndCheck(h);
      break;
    case 1: {
      DOSFINDREC record{};
      UINT err = Int21FindFirst(&record, path.c_str(), _A_SUBDIR | _A_HIDDEN | _A_SYSTEM);
      for (int n = 0; err == 0 && n < 64; ++n) {
        FUZZ_CHECK(std::memchr(record.name, 0, sizeof record.name) != nullptr, "a found name without its end");
        FUZZ_CHECK(std::strcmp(record.name, "SECRET.TXT") != 0 && std::strcmp(record.name, "OUT") != 0,
                   "a link leading outside was found");
        err = Int21FindNext(&record);
      }
      break;
    }
    case 2: {
      UINT attributes = 0;
      Int21GetAttributes(path.c_str(), &attributes);
      break;
    }
    case 3: {
      if (Int21ChangeDir(path.c_str()) == 0) {
        // Filled with 'x' and 16 bytes longer than DOS keeps, so that an overlong write stays in
        // the buffer and a missing zero in the first 64 bytes shows.
        char cwd[64 + 16];
        std::memset(cwd, 'x', sizeof cwd);
        Int21GetCurDir(0, cwd);
        FUZZ_CHECK(std::memchr(cwd, 0, 64) != nullptr, "a current directory longer than DOS keeps");
      }
      // Both drives go back to their roots, so that the next input starts from the same folders.
      Int21ChangeDir("C:\\");
      Int21ChangeDir("D:\\");
      break;
    }
    case 4: {
      wrote = true;
      if (Int21Create(path.c_str(), 0, &h) == 0) {
        UINT moved = 0;
        Int21Write(h, "new", 3, &moved);
        Int21Close(h);
      }
      // Checked while the new file exists, before it is deleted again.
      CheckHostPath(f, path);
      Int21Delete(path.c_str());
      break;
    }
    case 5:
      wrote = true;
      Int21MakeDir(path.c_str());
      CheckHostPath(f, path);
      Int21RemoveDir(path.c_str());
      break;
    case 6:
      wrote = true;
      Int21Rename(path.c_str(), second.c_str());
      CheckHostPath(f, second);
      break;
    case 7: {
      OFSTRUCT of;
      // Filled with 'x' so that a name left without its zero is seen.
      std::memset(&of, 'x', sizeof of);
      HFILE r = OpenFile(path.c_str(), &of, OF_PARSE);
      if (r != HFILE_ERROR)
        FUZZ_CHECK(std::memchr(of.szPathName, 0, sizeof of.szPathName) != nullptr, "OpenFile's name without its end");
      r = OpenFile(path.c_str(), &of, OF_EXIST);
      (void)r;
      break;
    }
    case 8:
      h = _lopen(path.c_str(), OF_READ);
      if (h != HFILE_ERROR) ReadAndCheck(h);
      break;
    case 9:
      wrote = true;
      Int21Delete(path.c_str());
      break;
  }
  // Every case closes what it opened, so any handle still open is one the layer kept.
  FUZZ_CHECK(Pc::Get().OpenFileCount() == 0, "a file left open");
  CheckOutside(f);
  // Only the cases that can change a drive set wrote, and only D: is writable.
  if (wrote) ResetD(f);
  return 0;
}
