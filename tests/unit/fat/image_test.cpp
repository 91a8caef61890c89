// Disk images as drives: images made by Debian's mkfs.fat and mcopy read as
// DOS reads them, damaged images fail with DOS errors, and a disk prompt's
// label finds its disk.
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "dos/pc.h"
#include "support/dos_drives.h"
#include "unit/fat/fat_builder.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using win::dos::Pc;

// Makes a unique folder under the system temp directory and removes it, with everything in it, on
// destruction.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "fat-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs a mutable, null-terminated copy of the
    // pattern.
    std::vector<char> b(pattern.begin(), pattern.end());
    b.push_back('\0');
    path_ = mkdtemp(b.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Resets the Pc singleton on entry and exit, so drives added by one case never reach the next.
struct Fresh {
  Fresh() { Pc::Get().Reset(); }
  ~Fresh() { Pc::Get().Reset(); }
};

// Runs a shell command and returns its standard output. A non-zero exit records a test failure,
// but the output is still returned. If popen fails, an empty string comes back.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  if (pclose(p) != 0) ADD_FAILURE() << "failed: " << command << "\n" << out;
  return out;
}

bool HaveTools() { return system("command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null") == 0; }

struct DosRead {
  unsigned openError = 0;
  unsigned readError = 0;
  std::string data;
};

// Opens read-only and reads 4096-byte chunks until a call fails or moves nothing. A failing call
// appends nothing, and an open error returns before any read.
DosRead ReadDos(const char* path) {
  DosRead r;
  HFILE h;
  r.openError = Int21Open(path, 0, &h);
  if (r.openError) return r;
  char buffer[4096];
  UINT moved = 0;
  do {
    r.readError = Int21Read(h, buffer, sizeof buffer, &moved);
    r.data.append(buffer, r.readError ? 0 : moved);
  } while (!r.readError && moved > 0);
  Int21Close(h);
  return r;
}

// The i / 251 term breaks the 256-byte period of i * 7, so a cluster read from the wrong place
// shows. For example, byte 0 is 0 but byte 512 is (3584 + 2) & 0xFF = 2.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// 2001-02-03 04:05:06 UTC, and the DOS words that stand for it.
constexpr time_t kStamp = 981173106;
// DOS dates keep years since 1980 in bits 9 to 15, the month in bits 5 to 8 and the day in bits 0
// to 4: (21 << 9) | (2 << 5) | 3.
constexpr WORD kStampDate = ((2001 - 1980) << 9) | (2 << 5) | 3;
// DOS times keep seconds in two-second units, so 6 seconds is stored as 3.
constexpr WORD kStampTime = (4 << 11) | (5 << 5) | (6 / 2);

struct ToolCase {
  const char* name;
  const char* mkfs;  // options to mkfs.fat
  const char* kilobytes;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ToolMadeImage : public testing::TestWithParam<ToolCase> {};

// Builds an image with the real tools, mounts it as A, and checks contents, stamps, label,
// attributes, read-only behaviour and free space against what the tools report.
TEST_P(ToolMadeImage, ReadsAsDosReadsIt) {
  if (!HaveTools()) GTEST_SKIP() << "mkfs.fat and mcopy (packages dosfstools, mtools) are not installed";
  Fresh fresh;
  TempDir dir;
  std::string img = (dir / "disk.img").string();
  std::string readme = "Read me first.\r\n";
  std::string big = Pattern(70000);  // many clusters, a partial last one
  dos_test::Write(dir / "README.TXT", readme);
  dos_test::Write(dir / "DATA.BIN", big);
  dos_test::Write(dir / "HIDDEN.SYS", "h");
  dos_test::Write(dir / "EMPTY.TXT", "");
  for (const char* f : {"README.TXT", "DATA.BIN", "HIDDEN.SYS", "EMPTY.TXT"}) {
    // The stamp is set on the host files so that mcopy -m carries it into the image.
    struct utimbuf t {kStamp, kStamp};
    utime((dir / f).c_str(), &t);
  }
  std::string m = " -i " + img + " ";
  Shell(std::string("mkfs.fat ") + GetParam().mkfs + " -n 'DISK 2' -C " + img + " " + GetParam().kilobytes + " >/dev/null");
  Shell("mmd" + m + "::SUB");
  // TZ=UTC makes mcopy store the UTC clock time, which is what kStampDate and kStampTime encode.
  Shell("TZ=UTC mcopy -m" + m + (dir / "README.TXT").string() + " " + (dir / "HIDDEN.SYS").string() + " " +
        (dir / "EMPTY.TXT").string() + " ::/");
  Shell("TZ=UTC mcopy -m" + m + (dir / "DATA.BIN").string() + " ::/SUB/DATA.BIN");
  Shell("mattrib" + m + "+h +r ::/HIDDEN.SYS");
  // The listing is kept for its "bytes free" figure, checked at the end.
  std::string mdir = Shell("mdir" + m + "::/");

  std::string why;
  ASSERT_TRUE(Pc::Get().AddDisk('A', img, &why)) << why;

  DosRead r = ReadDos("A:\\README.TXT");
  EXPECT_EQ(r.openError, 0u);
  EXPECT_EQ(r.data, readme);
  r = ReadDos("a:\\sub\\data.bin");
  EXPECT_EQ(r.readError, 0u);
  // EXPECT_TRUE keeps a failure from printing 70000 bytes twice.
  EXPECT_TRUE(r.data == big) << "70000 bytes differ; read " << r.data.size();
  r = ReadDos("A:\\EMPTY.TXT");
  EXPECT_EQ(r.openError, 0u);
  EXPECT_EQ(r.data, "");

  HFILE h;
  ASSERT_EQ(Int21Open("A:\\README.TXT", 0, &h), 0u);
  WORD date = 0, time = 0;
  Int21GetFileTime(h, &date, &time);
  Int21Close(h);
  EXPECT_EQ(date, kStampDate);
  EXPECT_EQ(time, kStampTime);

  DOSFINDREC f{};
  // A search for _A_VOLID returns the label "DISK 2" from the root. A subfolder holds no label.
  ASSERT_EQ(Int21FindFirst(&f, "A:\\*.*", _A_VOLID), 0u);
  EXPECT_STREQ(f.name, "DISK 2");
  EXPECT_EQ(f.attrib, _A_VOLID);
  EXPECT_EQ(Int21FindFirst(&f, "A:\\SUB\\*.*", _A_VOLID), DOSERR_NO_MORE_FILES);

  // Without asking for hidden entries the hidden file is not found.
  std::string names;
  // Attribute 0 leaves out hidden entries and the volume label, so only the two plain files
  // appear.
  for (UINT e = Int21FindFirst(&f, "A:\\*.*", 0); e == 0; e = Int21FindNext(&f)) names += std::string(f.name) + " ";
  EXPECT_EQ(names, "EMPTY.TXT README.TXT ");
  UINT attributes = 0;
  EXPECT_EQ(Int21GetAttributes("A:\\HIDDEN.SYS", &attributes), 0u);
  EXPECT_EQ(attributes & (_A_HIDDEN | _A_RDONLY), unsigned{_A_HIDDEN | _A_RDONLY});

  // Images are read-only.
  EXPECT_EQ(Int21Create("A:\\NEW.TXT", 0, &h), unsigned{DOSERR_ACCESS_DENIED});
  // Mode 2 asks for read and write, which a read-only image refuses.
  EXPECT_EQ(Int21Open("A:\\README.TXT", 2, &h), unsigned{DOSERR_ACCESS_DENIED});
  EXPECT_EQ(Int21Delete("A:\\README.TXT"), unsigned{DOSERR_ACCESS_DENIED});

  // The free space is the image's, as mtools counts it.
  WORD spc = 0, freeClusters = 0, bps = 0, total = 0;
  ASSERT_EQ(Int21GetDiskFree(1, &spc, &freeClusters, &bps, &total), 0u);
  size_t at = mdir.find(" bytes free");
  ASSERT_NE(at, std::string::npos) << mdir;
  // The scan steps back over digits and spaces before " bytes free", so a grouped figure such as
  // "1 213 952" becomes "1213952".
  size_t begin = mdir.find_last_not_of("0123456789 ", at - 1) + 1;
  std::string digits;
  for (char c : mdir.substr(begin, at - begin)) if (c != ' ') digits += c;
  // Free bytes are free clusters times sectors per cluster times bytes per sector.
  EXPECT_EQ(uint64_t{freeClusters} * spc * bps, std::stoull(digits)) << mdir;
}

// Each instantiation is named by its ToolCase name.
INSTANTIATE_TEST_SUITE_P(Fat, ToolMadeImage,
                         testing::Values(ToolCase{"Fat12Floppy", "-F 12", "1440"},
                                         ToolCase{"Fat16", "-F 16 -s 1", "8192"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged images: every case gives the DOS error DOS gives, never a crash or
// a read outside the image.
struct Damage {
  const char* name;
  // harm damages the built floppy and may shorten length, the number of bytes saved to the image
  // file.
  std::function<void(fat_test::Floppy&, size_t& length)> harm;
  const char* path;
  unsigned openError;
  unsigned readError;
};

TEST(DamagedImage, FailsWithDosErrors) {
  using fat_test::Floppy;
  // 1500 bytes take three 512-byte clusters from the first free one, 2, 3 and 4. SUB then gets 5
  // and IN.TXT gets 6.
  const std::string content = Pattern(1500);  // clusters 2, 3, 4
  // Damage to the file's chain must fail the read. Damage to SUB must make the path not found.
  // Broken boot-sector geometry, or an image cut before the root ends, must fail the open.
  const Damage cases[] = {
      {"intact", [](Floppy&, size_t&) {}, "A:\\FILE.TXT", 0, 0},
      {"chain loops", [](Floppy& f, size_t&) { f.SetFat(3, 2); }, "A:\\FILE.TXT", 0, DOSERR_READ_FAULT},
      {"chain leaves the disk", [](Floppy& f, size_t&) { f.SetFat(3, 0xFEF); }, "A:\\FILE.TXT", 0, DOSERR_READ_FAULT},
      {"chain meets a free cluster", [](Floppy& f, size_t&) { f.SetFat(3, 0); }, "A:\\FILE.TXT", 0, DOSERR_READ_FAULT},
      {"chain ends before the size", [](Floppy& f, size_t&) { f.SetFat(3, 0xFFF); }, "A:\\FILE.TXT", 0,
       DOSERR_READ_FAULT},
      {"entry points outside", [](Floppy& f, size_t&) { f.Put16(Floppy::RootEntry(0) + 26, 4000); }, "A:\\FILE.TXT",
       0, DOSERR_READ_FAULT},
      {"image cut inside the file", [](Floppy&, size_t& n) { n = Floppy::ClusterAt(3) + 100; }, "A:\\FILE.TXT", 0,
       DOSERR_READ_FAULT},
      {"folder points outside", [](Floppy& f, size_t&) { f.Put16(Floppy::RootEntry(1) + 26, 0xFF0); },
       "A:\\SUB\\IN.TXT", DOSERR_FILE_NOT_FOUND, 0},
      {"folder chain loops", [](Floppy& f, size_t&) { f.SetFat(5, 5); }, "A:\\SUB\\IN.TXT", DOSERR_FILE_NOT_FOUND, 0},
      {"folder cluster past the image's end", [](Floppy&, size_t& n) { n = Floppy::ClusterAt(5); }, "A:\\SUB\\IN.TXT",
       DOSERR_FILE_NOT_FOUND, 0},
      {"no bytes per sector", [](Floppy& f, size_t&) { f.Put16(11, 0); }, "A:\\FILE.TXT", DOSERR_READ_FAULT, 0},
      {"cluster size not a power of two", [](Floppy& f, size_t&) { f.bytes()[13] = 3; }, "A:\\FILE.TXT",
       DOSERR_READ_FAULT, 0},
      {"no table (FAT32)", [](Floppy& f, size_t&) { f.Put16(22, 0); }, "A:\\FILE.TXT", DOSERR_READ_FAULT, 0},
      {"table too small for the clusters", [](Floppy& f, size_t&) { f.Put16(22, 1); }, "A:\\FILE.TXT",
       DOSERR_READ_FAULT, 0},
      {"sectors beyond 16 bits but none", [](Floppy& f, size_t&) { f.Put16(19, 0); }, "A:\\FILE.TXT",
       DOSERR_READ_FAULT, 0},
      {"image shorter than a boot sector", [](Floppy&, size_t& n) { n = 100; }, "A:\\FILE.TXT", DOSERR_READ_FAULT, 0},
      {"image ends in the root", [](Floppy&, size_t& n) { n = Floppy::kRoot + 64; }, "A:\\FILE.TXT",
       DOSERR_READ_FAULT, 0},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh fresh;
    TempDir dir;
    Floppy f;
    f.AddFile(Floppy::RootEntry(0), "FILE    TXT", content);
    uint16_t sub = f.AddFolder(Floppy::RootEntry(1), "SUB");
    // 5 confirms the layout the harm cases rely on, such as SetFat(5, 5) and ClusterAt(5).
    EXPECT_EQ(sub, 5);
    // The entry goes at +64, after the "." and ".." entries.
    f.AddFile(Floppy::ClusterAt(sub) + 64, "IN      TXT", "inside");
    size_t length = Floppy::kBytes;
    c.harm(f, length);
    std::string img = (dir / "disk.img").string();
    f.Save(img, length);
    std::string why;
    ASSERT_TRUE(Pc::Get().AddDisk('A', img, &why)) << why;
    DosRead r = ReadDos(c.path);
    EXPECT_EQ(r.openError, c.openError);
    EXPECT_EQ(r.readError, c.readError);
    if (!c.openError && !c.readError) {
      EXPECT_TRUE(r.data == content);
    }
    // Damage to one file leaves the others readable.
    if (!c.openError && length == Floppy::kBytes) {
      EXPECT_EQ(ReadDos("A:\\SUB\\IN.TXT").data, "inside");
    }
    // Every failure path must close what it opened.
    EXPECT_EQ(Pc::Get().OpenFileCount(), 0);
  }
}

// AddDisk must refuse a missing file and a FIFO, and give a reason.
TEST(ImageDrive, RefusesWhatIsNoImageFile) {
  Fresh fresh;
  TempDir dir;
  std::string why;
  EXPECT_FALSE(Pc::Get().AddDisk('A', (dir / "missing.img").string(), &why));
  EXPECT_NE(why, "");
  // A FIFO is no regular file: reading it would block the start-up.
  std::string fifo = (dir / "pipe.img").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Pc::Get().AddDisk('A', fifo, &why));
}

// The image's private folder goes when the PC forgets the drive.
TEST(ImageDrive, LeavesNothingBehind) {
  TempDir dir;
  fat_test::Floppy f;
  f.AddFile(fat_test::Floppy::RootEntry(0), "A       TXT", "a");
  std::string img = (dir / "disk.img").string();
  f.Save(img);
  Pc::Get().Reset();
  std::string why;
  ASSERT_TRUE(Pc::Get().AddDisk('A', img, &why)) << why;
  // The image's files appear in a host folder, which Reset must delete.
  std::string folder = Pc::Get().HostFolder('A');
  ASSERT_TRUE(fs::exists(fs::path(folder) / "A.TXT"));
  Pc::Get().Reset();
  EXPECT_FALSE(fs::exists(folder));
}

// Which disk a prompt's label asks for. Labels "" are folders.
struct MatchCase {
  // labels holds one entry per disk added to A, in order. expected is the matching disk's 1-based
  // position, or 0 when none matches.
  std::vector<std::string> labels;
  const char* prompt;
  int expected;
};

TEST(MatchingDisk, ByVolumeLabelElsePosition) {
  const MatchCase cases[] = {
      {{"DISK1", "DISK2"}, "Mirastel Draw Disk 2", 2},
      {{"DISK2", "DISK1"}, "Disk 2", 1},  // the label wins over the position
      {{"DISK_1", "DISK_2"}, "Disk 2 - Fonts", 2},
      {{"PROGRAMS", "FONTS"}, "Mirastel Fonts", 2},
      {{"DRAW", "DRAW DISK2"}, "Draw Disk 2", 2},  // the longest match
      {{"MIRASTEL", "MIRASTEL"}, "Mirastel Disk 1", 1},  // a tie: the position
      {{"DISK1", "DISK2"}, "Disk 12", 0},  // DISK1 is no run of "DISK 12"
      {{"", ""}, "Disk 2", 2},
      {{"", ""}, "Disk 3", 0},
      {{"", "DISK2"}, "Program disk", 0},
      {{"", ""}, "", 0},
  };
  TempDir dir;
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    Fresh fresh;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      std::string path = (dir / ("d" + std::to_string(i))).string();
      // An empty label becomes a plain folder. Any other label becomes a floppy holding only a
      // volume-label entry (attribute 0x08).
      if (c.labels[i].empty()) {
        fs::create_directories(path);
      } else {
        fat_test::Floppy f;
        f.PutEntry(fat_test::Floppy::RootEntry(0), c.labels[i], 0x08, 0, 0);
        path += ".img";
        f.Save(path);
      }
      std::string why;
      // Every disk goes to drive A, so labels[i] is disk i + 1.
      ASSERT_TRUE(Pc::Get().AddDisk('A', path, &why)) << why;
    }
    EXPECT_EQ(Pc::Get().MatchingDisk('A', c.prompt), c.expected);
  }
}

}  // namespace
