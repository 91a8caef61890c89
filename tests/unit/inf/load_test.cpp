// Loading an INF file into its compact image.
#include <gtest/gtest.h>

#include <string>

#include "inf/inf.h"
#include "setupdlg/setupdlg.h"
#include "support/dos_drives.h"

namespace {

using namespace std::string_literals;

// The image's bytes up to and including its end mark (the first 0, 0, 0x1A).
std::string ImageBytes(const char* image) {
  // Scans with no bound until the first 0, 0, 0x1A, so the image must hold that mark; zero bytes
  // before it stay in the string, so lines and empty lines compare byte for byte.
  std::string bytes;
  for (const char* p = image;; ++p) {
    bytes.push_back(*p);
    // Only the last three bytes are compared, so the loop stops at the first mark: for
    // "k=v\0\0\x1A" it stops at the 0x1A and returns all six bytes.
    if (bytes.size() >= 3 && bytes.compare(bytes.size() - 3, 3, "\0\0\x1A"s) == 0) return bytes;
  }
}

// Each test gets a fresh C: disk and starts with no current image and an empty destination.
class InfLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = drives_.AddDisk('C');
    // InfLoad makes an image current only while none is, so it is cleared here and again before
    // each load.
    CurrentImage = nullptr;
    // With an empty destination, a name not found directly is looked up relative to the current
    // directory.
    DestDir[0] = '\0';
  }
  void TearDown() override { CurrentImage = nullptr; }

  // Every load overwrites the same C:\SETUP.INF and returns the new image, or nullptr when loading
  // fails.
  char* Load(const std::string& content) {
    dos_test::Write(folder_ / "SETUP.INF", content);
    CurrentImage = nullptr;
    return InfLoad("C:\\SETUP.INF");
  }

  dos_test::Drives drives_;
  dos_test::fs::path folder_;
};

TEST_F(InfLoadTest, CompactsByteForByte) {
  struct Case {
    const char* what;
    std::string file;
    std::string image;
  } cases[] = {
      {"the example",
       "; Setup information\r\n[dialog]\r\n\r\nline0 = Welcome to Setup ; greeting\r\n[data]\r\nlistbox = no\r\n",
       "\0\0[dialog]\0line0=WelcometoSetup\0\0[data]\0listbox=no\0\0\x1A"s},
      {"blanks go, quoted blanks and quotes stay", "k = a b\nq = \"a b\"\n", "k=ab\0q=\"a b\"\0\0\x1A"s},
      {"a semicolon cuts, a quoted one stays", "k=a;b\nq=\"a;b\"\n", "k=a\0q=\"a;b\"\0\0\x1A"s},
      {"comment and blank lines inside a section", "[s]\na=1\n; note\n\n  ; indented note\nb=2\n",
       "[s]\0a=1\0b=2\0\0\x1A"s},
      {"a header after a comment gets one empty line", "[s]\na=1\n;x\n[t]\n", "[s]\0a=1\0\0[t]\0\0\x1A"s},
      {"a blank first line", "\r\n[s]\n", "\0\0[s]\0\0\x1A"s},
      {"a comment first line before a key", ";x\nk=v\n", "\0k=v\0\0\x1A"s},
      {"no line end at the end keeps the last character", "[s]\nk=value", "[s]\0k=value\0\0\x1A"s},
      {"0x1A after the last line end adds nothing", "[s]\nk=value\r\n\x1A", "[s]\0k=value\0\0\x1A"s},
      {"0x1A right after the last character", "[s]\nk=value\x1A", "[s]\0k=value\0\0\x1A"s},
      {"tab in quotes stays, CR in quotes goes", "k=\"a\tb\rc\"\n", "k=\"a\tbc\"\0\0\x1A"s},
      {"a quote ends with its line", "k=\"a b\nq = c\n", "k=\"a b\0q=c\0\0\x1A"s},
      {"a CR ends a comment", "k=a;x\rb\n", "k=ab\0\0\x1A"s},
      {"a zero byte ends a comment and is kept", "k=a;x\0b\n"s, "k=a\0b\0\0\x1A"s},
      {"0x1A inside the file is kept", "a\x1A" "b\n", "a\x1A" "b\0\0\x1A"s},
      {"leading blanks of a line go", "   [s]\n\t k=v\n", "[s]\0k=v\0\0\x1A"s},
      {"empty file", "", "\0\0\x1A"s},
      {"one line end", "\n", "\0\0\x1A"s},
      {"one 0x1A", "\x1A", "\0\0\x1A"s},
      {"one character", "a", "a\0\0\x1A"s},
  };
  // One fixture serves all cases, so each Load rewrites the file and clears CurrentImage before
  // reading it.
  for (const auto& c : cases) {
    char* image = Load(c.file);
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(ImageBytes(image), c.image) << c.what;
  }
}

TEST_F(InfLoadTest, FirstImageBecomesCurrentAndStays) {
  dos_test::Write(folder_ / "ONE.INF", "[s]\nk=1\n");
  dos_test::Write(folder_ / "TWO.INF", "[s]\nk=2\n");
  char* first = InfLoad("C:\\ONE.INF");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CurrentImage, first);
  // The second image is returned even though it does not become current.
  char* second = InfLoad("C:\\TWO.INF");
  ASSERT_NE(second, nullptr);
  // CurrentImage still points at the first image after the second load.
  EXPECT_EQ(CurrentImage, first);
  char value[10];
  // Queries on a non-current image must pass its pointer explicitly.
  EXPECT_TRUE(InfGetKey(second, "s", "k", value, 9));
  EXPECT_STREQ(value, "2");
}

TEST_F(InfLoadTest, MissingFileLoadsNothing) {
  EXPECT_EQ(InfLoad("C:\\NONE.INF"), nullptr);
  EXPECT_EQ(CurrentImage, nullptr);
}

TEST_F(InfLoadTest, NoNameMeansSetupInfInTheCurrentDirectory) {
  dos_test::Write(folder_ / "SETUP.INF", "[s]\nk=v\n");
  // Selects disk 2, which is C: since DOS counts disks from 0 for A:, and makes the root its
  // current directory, where InfLoad(nullptr) looks for SETUP.INF.
  Int21SelectDisk(2);
  ASSERT_EQ(Int21ChangeDir("C:\\"), 0u);
  ASSERT_NE(InfLoad(nullptr), nullptr);
  // A null image pointer queries the current image, which this load has just set.
  EXPECT_NE(InfFindSection(nullptr, "s"), nullptr);
}

TEST_F(InfLoadTest, SecondNameIsInTheSystemFolderOfTheDestination) {
  dos_test::Write(folder_ / "APP" / "SYSTEM" / "OTHER.INF", "[s]\nk=sys\n");
  lstrcpyn(DestDir, "C:\\APP");
  // OTHER.INF is absent from the current directory, so it is found as C:\APP\system\OTHER.INF.
  char* image = InfLoad("OTHER.INF");
  ASSERT_NE(image, nullptr);
  char value[10];
  EXPECT_TRUE(InfGetKey(image, "s", "k", value, 9));
  EXPECT_STREQ(value, "sys");

  // With no destination yet the second name is relative: system\OTHER.INF.
  DestDir[0] = '\0';
  Int21SelectDisk(2);
  ASSERT_EQ(Int21ChangeDir("C:\\APP"), 0u);
  // From the current directory C:\APP, the relative system\OTHER.INF resolves to the same file.
  EXPECT_NE(InfLoad("OTHER.INF"), nullptr);
}

TEST_F(InfLoadTest, SecondNameTooLongIsRefusedNotCut) {
  // C:\DIRNAME1\...\DIRNAME5\AB\system\OTHER.INF is 67 characters; cut to 65
  // it would name OTHER.I, which exists.
  const char* dir = "C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\AB";
  auto system = folder_ / "DIRNAME1" / "DIRNAME2" / "DIRNAME3" / "DIRNAME4" / "DIRNAME5" / "AB" / "SYSTEM";
  dos_test::Write(system / "OTHER.I", "[s]\nk=wrong\n");
  dos_test::Write(system / "OTHER.INF", "[s]\nk=right\n");
  HFILE decoy = HFILE_ERROR;  // the cut name is one DOS would open
  // Proves that DOS would open the cut name, so a nullptr result can only come from refusing the
  // over-long name.
  ASSERT_EQ(Int21Open("C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\AB\\system\\OTHER.I", 0, &decoy), 0u);
  Int21Close(decoy);
  lstrcpyn(DestDir, dir);
  EXPECT_EQ(InfLoad("OTHER.INF"), nullptr);
}

// Image size: "[s]" and its zero, then a zero and 5 characters for each line,
// then the end: 6 + 6 x lines bytes.
std::string FileOfImageSize(size_t bytes) {
  std::string file = "[s]\n";
  // For 60000 bytes: (60000 - 6) / 6 = 9999 lines of "abcde" and no remainder, so 6 + 6 × 9999 =
  // 60000.
  size_t lines = (bytes - 6) / 6;
  for (size_t i = 0; i < lines; ++i) file += "abcde\n";
  size_t rest = (bytes - 6) % 6;
  // A remainder of 2 to 5 adds one shorter line of rest - 1 characters, which fills rest bytes
  // with its zero.
  if (rest > 0) file += std::string(rest - 1, 'x') + "\n";
  return file;
}

TEST_F(InfLoadTest, ImageUpTo60000BytesAndNoMore) {
  char* image = Load(FileOfImageSize(60000));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ImageBytes(image).size(), 60000u);
  // 9999 lines of "abcde" follow the header, and all of them lie in [s].
  EXPECT_EQ(InfCountLines(InfFindSection(image, "s")), 9999);

  // The extra line "y" adds 2 bytes, making the image 60002, which is refused.
  EXPECT_EQ(Load(FileOfImageSize(60000) + "y\n"), nullptr);
  EXPECT_EQ(Load(FileOfImageSize(120000)), nullptr);
}

TEST_F(InfLoadTest, FileOf64KAndMoreIsReadWhole) {
  // 70000 bytes of comments, then a section: its image is small, and the
  // section lies past the first 65536 bytes of the file.
  std::string file;
  while (file.size() < 70000) file += "; a comment line of the kind that pads a big INF file\r\n";
  // The only section starts after more than 65536 bytes, so a read limited to 64 KiB would miss
  // it.
  file += "[late]\r\nkey=found\r\n";
  char* image = Load(file);
  ASSERT_NE(image, nullptr);
  char value[10];
  EXPECT_TRUE(InfGetKey(image, "late", "key", value, 9));
  EXPECT_STREQ(value, "found");
}

}  // namespace
