// Writable disk images: with --writable, what DOS writes on an image disk
// reaches the image file, which Debian's mtools and fsck.fat then read as a
// sound FAT volume; a write that does not fit ends like a full disk.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/pc.h"
#include "host/options.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using win::dos::Pc;

// Makes a temp folder holding a freshly formatted image with ORIG.TXT, and resets the Pc.
// Destruction resets it again and removes the folder.
class Image {
 public:
  // An image labelled DISK1 holding ORIG.TXT; by default a 360 KB FAT12
  // floppy, mkfs.fat's options otherwise.
  explicit Image(const std::string& options = "", const char* kilobytes = "360") {
    std::string pattern = (fs::temp_directory_path() / "fat-writable-XXXXXX").string();
    std::vector<char> b(pattern.begin(), pattern.end());
    b.push_back('\0');
    dir_ = mkdtemp(b.data());
    path_ = (dir_ / "disk.img").string();
    std::ofstream(dir_ / "orig.txt") << "original contents\r\n";
    // An old stamp: a rewrite that stamped the present would show.
    Run("touch -d 2001-02-03T04:05:06 " + (dir_ / "orig.txt").string());
    // The && runs mcopy only after mkfs.fat succeeds, and Run fails the test if either fails.
    Run("mkfs.fat -C -n DISK1 " + options + " " + path_ + " " + kilobytes + " >/dev/null && mcopy -i " + path_ + " " + (dir_ / "orig.txt").string() +
        " ::ORIG.TXT");
    Pc::Get().Reset();
  }
  ~Image() {
    Pc::Get().Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }
  // The output of an mtools command on the image (::PATH names a file).
  std::string Run(const std::string& command) const {
    std::string out;
    // Standard error is merged in, so a failing command's message lands in the test failure.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    int rc = pclose(p);
    EXPECT_EQ(rc, 0) << command << "\n" << out;
    return out;
  }
  std::string Type(const std::string& file) const { return Run("mtype -i " + path_ + " ::" + file); }
  void CheckSound() const {
    Run("mdir -i " + path_ + " ::");
    // fsck.fat -n checks without changing anything and runs only when installed. Run turns any
    // complaint, shown by a non-zero exit, into a failure.
    if (system("command -v fsck.fat >/dev/null") == 0) Run("fsck.fat -n " + path_);
  }

 private:
  fs::path dir_;
  std::string path_;
};

bool HaveTools() { return system("command -v mkfs.fat >/dev/null && command -v mtype >/dev/null") == 0; }

// Creates path and writes data; the DOS error of the first call that fails.
UINT WriteFile(const char* path, const std::string& data, UINT* moved = nullptr) {
  HFILE h;
  if (UINT err = Int21Create(path, 0, &h)) return err;
  UINT done = 0;
  UINT err = Int21Write(h, data.data(), static_cast<UINT>(data.size()), &done);
  if (moved) *moved = done;
  UINT closeErr = Int21Close(h);
  return err ? err : closeErr;
}

struct Format {
  const char* options;
  const char* kilobytes;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Format& c, std::ostream* os) { *os << "mkfs.fat " << c.options << " " << c.kilobytes << " KiB"; }
class WritableImage : public testing::TestWithParam<Format> {};

TEST_P(WritableImage, WritesReachTheImage) {
  if (!HaveTools()) GTEST_SKIP() << "mtools and dosfstools are needed";
  Image image(GetParam().options, GetParam().kilobytes);
  // Marking ORIG.TXT read-only and hidden lets the test show that rewriting the image keeps its
  // attributes.
  image.Run("mattrib -i " + image.path() + " +r +h ::ORIG.TXT");
  // Name, size, date and time; then the attributes.
  const std::string origEntry = "mdir -a -i " + image.path() + " ::ORIG.TXT | grep ORIG";
  const std::string origAttributes = "mattrib -i " + image.path() + " ::ORIG.TXT";
  std::string entryBefore = image.Run(origEntry);
  std::string attributesBefore = image.Run(origAttributes);
  Pc& pc = Pc::Get();
  ASSERT_TRUE(pc.AddDisk('A', image.path()));
  ASSERT_TRUE(pc.SetWritable('A', true));
  std::string big(5000, 'x');  // several clusters
  // A letter every 7 bytes makes a misplaced or repeated cluster visible.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);

  EXPECT_EQ(WriteFile("A:\\NEW.TXT", "hello, image"), 0u);
  EXPECT_EQ(Int21MakeDir("A:\\SUB"), 0u);
  EXPECT_EQ(WriteFile("A:\\SUB\\BIG.DAT", big), 0u);
  EXPECT_EQ(Int21MakeDir("A:\\SUB\\DEEP"), 0u);

  EXPECT_EQ(image.Type("NEW.TXT"), "hello, image");
  EXPECT_EQ(image.Type("SUB/BIG.DAT"), big);
  EXPECT_EQ(image.Type("ORIG.TXT"), "original contents\r\n");
  EXPECT_EQ(image.Run(origEntry), entryBefore);
  EXPECT_EQ(image.Run(origAttributes), attributesBefore);
  std::string listing = image.Run("mdir -i " + image.path() + " ::SUB");
  EXPECT_NE(listing.find("DEEP"), std::string::npos) << listing;
  EXPECT_NE(image.Run("mdir -i " + image.path() + " ::").find("DISK1"), std::string::npos);
  image.CheckSound();

  // Deleting and renaming reach the image too; the files' data stays whole.
  EXPECT_EQ(Int21Delete("A:\\ORIG.TXT"), static_cast<UINT>(DOSERR_ACCESS_DENIED));  // read-only
  image.Run("mattrib -i " + image.path() + " -r ::ORIG.TXT");
  pc.Reset();
  ASSERT_TRUE(pc.AddDisk('A', image.path()));
  ASSERT_TRUE(pc.SetWritable('A', true));
  EXPECT_EQ(Int21Delete("A:\\ORIG.TXT"), 0u);
  EXPECT_EQ(Int21Rename("A:\\NEW.TXT", "A:\\SUB\\MOVED.TXT"), 0u);
  EXPECT_EQ(image.Type("SUB/MOVED.TXT"), "hello, image");
  // -b lists bare names, so the search finds no ORIG left after the delete.
  EXPECT_EQ(image.Run("mdir -a -b -i " + image.path() + " ::").find("ORIG"), std::string::npos);
  image.CheckSound();

  // A second reading of the rewritten image serves the same files.
  pc.Reset();
  ASSERT_TRUE(pc.AddDisk('A', image.path()));
  EXPECT_EQ(pc.DiskLabel('A', 1), "DISK1");
  auto host = pc.HostPath("A:\\SUB\\BIG.DAT");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(fs::file_size(*host), big.size());
}

// Instantiations are named by position: the 360 KB FAT12 floppy first, then FAT16.
INSTANTIATE_TEST_SUITE_P(Fat, WritableImage, testing::Values(Format{"", "360"}, Format{"-F 16 -s 1", "8192"}),
                         [](const auto& info) { return info.index == 0 ? "Fat12Floppy" : "Fat16"; });

TEST(WritableImageSpace, AWriteThatDoesNotFitIsAFullDisk) {
  if (!HaveTools()) GTEST_SKIP() << "mtools and dosfstools are needed";
  Image image;
  Pc& pc = Pc::Get();
  ASSERT_TRUE(pc.AddDisk('A', image.path()));
  ASSERT_TRUE(pc.SetWritable('A', true));
  WORD spc, freeClusters, bps, total;
  ASSERT_EQ(Int21GetDiskFree(1, &spc, &freeClusters, &bps, &total), 0u);
  uint64_t freeBytes = uint64_t{freeClusters} * spc * bps;
  // 400000 bytes are more than the free space, so the write must run out.
  ASSERT_GT(freeBytes, 300000u);

  // DOS writes at most 64 KB a call: 32 KB pieces until one comes up short.
  std::string data(400000, 'z');
  HFILE h;
  ASSERT_EQ(Int21Create("A:\\HUGE.BIN", 0, &h), 0u);
  uint64_t moved = 0;
  // n starts at 1 to enter the loop, which ends on a write that moves nothing or once all data is
  // written.
  for (UINT n = 1; n != 0 && moved < data.size();) {
    // A full disk shows as a short count with error 0, not as an error.
    EXPECT_EQ(Int21Write(h, data.data() + moved, 32768, &n), 0u);  // a short count, no error
    moved += n;
  }
  EXPECT_EQ(Int21Close(h), 0u);
  // Every free byte is used, so no cluster is left partly wasted.
  EXPECT_EQ(moved, freeBytes);
  ASSERT_EQ(Int21GetDiskFree(1, &spc, &freeClusters, &bps, &total), 0u);
  EXPECT_EQ(freeClusters, 0u);
  // Once no cluster is free, even a new folder is refused with access denied.
  EXPECT_EQ(Int21MakeDir("A:\\NOROOM"), static_cast<UINT>(DOSERR_ACCESS_DENIED));

  EXPECT_EQ(image.Type("HUGE.BIN"), data.substr(0, moved));
  EXPECT_EQ(image.Type("ORIG.TXT"), "original contents\r\n");
  image.CheckSound();
}

// 16 root entries fill with the label, ORIG.TXT, SUB and 13 files.
TEST(WritableImageSpace, AFullRootDirectoryRefusesNewEntries) {
  if (!HaveTools()) GTEST_SKIP() << "mtools and dosfstools are needed";
  Image image("-r 16");  // 16 root entries: the label, ORIG.TXT and 14 more
  Pc& pc = Pc::Get();
  ASSERT_TRUE(pc.AddDisk('A', image.path()));
  ASSERT_TRUE(pc.SetWritable('A', true));
  ASSERT_EQ(Int21MakeDir("A:\\SUB"), 0u);
  for (int i = 0; i < 13; ++i) {
    std::string name = "A:\\F" + std::to_string(i) + ".TXT";
    ASSERT_EQ(WriteFile(name.c_str(), "x"), 0u) << name;
  }
  HFILE h;
  EXPECT_EQ(Int21Create("A:\\ONEMORE.TXT", 0, &h), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(Int21MakeDir("A:\\ONEMORE"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  // A missing source gives file not found before the full root matters.
  EXPECT_EQ(Int21Rename("A:\\SUB\\NONE.TXT", "A:\\X.TXT"), static_cast<UINT>(DOSERR_FILE_NOT_FOUND));
  // Below the root, folders grow.
  EXPECT_EQ(WriteFile("A:\\SUB\\IN.TXT", "inside"), 0u);
  // Moving into the full root needs a new entry there and is refused. A rename within the root
  // reuses its own entry and succeeds.
  EXPECT_EQ(Int21Rename("A:\\SUB\\IN.TXT", "A:\\OUT.TXT"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(Int21Rename("A:\\F0.TXT", "A:\\G0.TXT"), 0u);
  EXPECT_EQ(image.Type("SUB/IN.TXT"), "inside");
  EXPECT_EQ(image.Type("G0.TXT"), "x");
  image.CheckSound();
}

TEST(WritableImageSpace, AFolderThatMustGrowNeedsAFreeCluster) {
  if (!HaveTools()) GTEST_SKIP() << "mtools and dosfstools are needed";
  Image image;  // 1 KB clusters: a folder's first cluster holds 32 entries
  Pc& pc = Pc::Get();
  ASSERT_TRUE(pc.AddDisk('A', image.path()));
  ASSERT_TRUE(pc.SetWritable('A', true));
  ASSERT_EQ(Int21MakeDir("A:\\SUB"), 0u);
  // 30 files plus "." and ".." fill SUB's 32-entry cluster.
  for (int i = 0; i < 30; ++i) {  // with "." and "..": the cluster is full
    std::string name = "A:\\SUB\\F" + std::to_string(i);
    ASSERT_EQ(WriteFile(name.c_str(), ""), 0u) << name;
  }
  HFILE h;
  ASSERT_EQ(Int21Create("A:\\FILL.BIN", 0, &h), 0u);
  std::string chunk(32768, 'f');
  // Writes until a call moves nothing, leaving no free cluster.
  for (UINT n = 1; n != 0;) ASSERT_EQ(Int21Write(h, chunk.data(), 32768, &n), 0u);
  ASSERT_EQ(Int21Close(h), 0u);

  // SUB would need a second cluster and none is free, so both the file and the folder are refused.
  EXPECT_EQ(Int21Create("A:\\SUB\\ONEMORE", 0, &h), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(Int21MakeDir("A:\\SUB\\ONEMORE"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  // Freeing space lets the folder grow.
  ASSERT_EQ(Int21Delete("A:\\FILL.BIN"), 0u);
  EXPECT_EQ(WriteFile("A:\\SUB\\ONEMORE", "at last"), 0u);
  EXPECT_EQ(image.Type("SUB/ONEMORE"), "at last");
  image.CheckSound();
}

// Without SetWritable, every change is refused, and md5sum shows that no byte of the image
// changed.
TEST(WritableImageSpace, WithoutTheOptionImagesAreWriteProtected) {
  if (!HaveTools()) GTEST_SKIP() << "mtools and dosfstools are needed";
  Image image;
  ASSERT_TRUE(Pc::Get().AddDisk('A', image.path()));
  std::string before = image.Run("md5sum " + image.path());
  HFILE h;
  EXPECT_EQ(Int21Create("A:\\NEW.TXT", 0, &h), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(Int21MakeDir("A:\\SUB"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(Int21Delete("A:\\ORIG.TXT"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(Int21Open("A:\\ORIG.TXT", 2, &h), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(image.Run("md5sum " + image.path()), before);
}

// --writable takes a drive letter, either after the option or after "=", with an optional colon,
// and stores it in upper case. A digit or a missing letter fails with a one-line error naming the
// option.
TEST(WritableOption, Parses) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::vector<char> writable;
  };
  const Case cases[] = {
      {{"setup", "--writable", "a"}, true, {'A'}},
      {{"setup", "--writable=B:", "--writable", "C"}, true, {'B', 'C'}},
      {{"setup", "--writable", "1"}, false, {}},
      {{"setup", "--writable"}, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    // The const_cast is there only because ParseOptions takes char** like main.
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    win::host::Options o;
    std::string error;
    bool ok = win::host::ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error);
    EXPECT_EQ(ok, c.ok) << c.args.back();
    if (ok) {
      EXPECT_EQ(o.writable, c.writable);
    } else {
      EXPECT_NE(error.find("--writable"), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

}  // namespace
