// DOS path text and its mapping onto the host folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "dos/dospath.h"
#include "dos/pc.h"
#include "support/dos_drives.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using win::dos::DosPath;
using win::dos::ParseDosPath;
using win::dos::ParseOptions;

// Drives A and C exist; C's current directory is \WINDOWS\SYSTEM.
std::optional<std::vector<std::string>> TwoDrives(int drive) {
  // Drive 0 is A with the root as its current directory, drive 2 is C inside \WINDOWS\SYSTEM, and
  // nullopt marks every other drive as absent. The cases below expect error 15 for an absent
  // drive.
  if (drive == 0) return std::vector<std::string>{};
  if (drive == 2) return std::vector<std::string>{"WINDOWS", "SYSTEM"};
  return std::nullopt;
}

// One parse case: the input text, the DOS error it should give, and the full upper-case path it
// should give when that error is 0.
struct ParseCase {
  const char* text;
  unsigned error;
  const char* full;  // when error is 0
};

// Error 2 is expected when only the last component is bad, and 3 when the path leading to it is
// bad. Error 5 is expected for device names, and 15 for a drive that does not exist.
TEST(DosPathParse, FullNamesAndErrors) {
  const ParseCase cases[] = {
      {"C:\\DIR\\FILE.TXT", 0, "C:\\DIR\\FILE.TXT"},
      {"c:\\dir\\file.txt", 0, "C:\\DIR\\FILE.TXT"},
      {"FILE.TXT", 0, "C:\\WINDOWS\\SYSTEM\\FILE.TXT"},
      {"..\\WIN.INI", 0, "C:\\WINDOWS\\WIN.INI"},
      {"C:..\\..", 0, "C:\\"},
      {"A:README", 0, "A:\\README"},
      {"C:/DIR/./SUB", 0, "C:\\DIR\\SUB"},
      {"C:\\LONGFILENAME.TEXT", 0, "C:\\LONGFILE.TEX"},  // DOS cuts to 8.3
      {"C:\\NAME.", 0, "C:\\NAME"},
      {"C:\\..", 3, nullptr},  // past the root
      {"..\\..\\..\\X", 3, nullptr},
      {"B:\\X", 15, nullptr},  // no drive B
      {"1:\\X", 15, nullptr},
      {"C:\\A\\\\B", 3, nullptr},  // empty component
      {"C:\\A B\\X", 3, nullptr},  // bad character in a folder
      {"C:\\A+B", 2, nullptr},     // bad character last: the caller's error
      {"C:\\X.Y.Z", 2, nullptr},
      {"C:\\.X", 2, nullptr},
      {"C:\\DIR\\*.TXT", 2, nullptr},  // no wildcards outside a find
      {"C:\\NUL", 5, nullptr},         // devices never reach the host
      {"C:\\con.txt", 5, nullptr},
      {"C:\\LPT1\\X", 3, nullptr},
      {"C:\\COM5", 0, "C:\\COM5"},
      {"", 3, nullptr},
      {"C:", 0, "C:\\WINDOWS\\SYSTEM"},  // the drive's current directory
  };
  // The 2 makes C the default drive, so relative texts such as FILE.TXT resolve against C's
  // \WINDOWS\SYSTEM.
  for (const auto& c : cases) {
    DosPath path;
    unsigned err = ParseDosPath(c.text, 2, TwoDrives, ParseOptions(), path);
    EXPECT_EQ(err, c.error) << c.text;
    // Text is compared only when both sides report success, because full is nullptr for every
    // failing case.
    if (c.error == 0 && err == 0) {
      EXPECT_EQ(path.Text(), c.full) << c.text;
    }
  }
}

TEST(DosPathParse, FoldingFollowsTheCharacterSet) {
  // 0x82 is "é" in code page 437 and a low quote in 1252.
  DosPath oem, ansi;
  // Default options fold by code page 437, so 0x82 becomes 0x90.
  ASSERT_EQ(ParseDosPath("C:\\\x82T\xE9", 2, TwoDrives, ParseOptions(), oem), 0u);
  EXPECT_EQ(oem.parts.back(), "\x90T\xE9");  // é -> É in 437; 0xE9 (Θ) has no case
  ParseOptions a;
  a.folding = win::dos::Folding::Ansi;
  // With Ansi folding the same bytes fold by code page 1252 instead, so 0x82 is left alone and
  // 0xE9 becomes 0xC9.
  ASSERT_EQ(ParseDosPath("C:\\\x82T\xE9", 2, TwoDrives, a, ansi), 0u);
  EXPECT_EQ(ansi.parts.back(), "\x82T\xC9");  // é -> É in 1252
}

TEST(DosPathParse, TooLongIsRefused) {
  std::string text = "C:";
  // Fourteen "\ABCDEFGH" components make 2 + 14 * 9 = 128 characters, which must fail with error
  // 3. Dropping one character gives 127, which must parse.
  for (int i = 0; i < 14; ++i) text += "\\ABCDEFGH";  // 2 + 14 * 9 = 128
  DosPath path;
  EXPECT_EQ(ParseDosPath(text, 2, TwoDrives, ParseOptions(), path), 3u);
  text.resize(text.size() - 1);
  EXPECT_EQ(ParseDosPath(text, 2, TwoDrives, ParseOptions(), path), 0u);
}

// IsValid83 decides which host names DOS may see. A name passes only with up to 8 characters, an
// optional extension of 1 to 3, no space, and no device name.
TEST(DosValid83, HostNamesVisibleToDos) {
  EXPECT_TRUE(win::dos::IsValid83("readme.txt"));
  EXPECT_TRUE(win::dos::IsValid83("A"));
  EXPECT_TRUE(win::dos::IsValid83("12345678.ABC"));
  EXPECT_FALSE(win::dos::IsValid83("123456789.ABC"));
  EXPECT_FALSE(win::dos::IsValid83("name.text"));
  EXPECT_FALSE(win::dos::IsValid83("name."));
  EXPECT_FALSE(win::dos::IsValid83("two words"));
  EXPECT_FALSE(win::dos::IsValid83(".hidden"));
  // A device name is refused even when it has an extension.
  EXPECT_FALSE(win::dos::IsValid83("NUL.TXT"));
}

// Each test gets host folders for drives C and D, where D's folder serves as a place outside C.
class DosMapping : public ::testing::Test {
 protected:
  dos_test::Drives drives;
  fs::path c = drives.AddDisk('C');
  fs::path outside = drives.AddDisk('D');  // another drive's folder: outside C

  // Opens read-only (mode 0) and closes at once on success, so no handle outlives the call. Only
  // the DOS error is returned.
  unsigned Open(const char* path) {
    HFILE h;
    unsigned err = Int21Open(path, 0, &h);
    if (!err) Int21Close(h);
    return err;
  }
};

TEST_F(DosMapping, NamesMatchWithoutRegardToCase) {
  dos_test::Write(c / "Sub" / "ReadMe.txt", "x");
  EXPECT_EQ(Open("C:\\SUB\\README.TXT"), 0u);
  EXPECT_EQ(Open("c:\\sub\\readme.txt"), 0u);
  // HostPath finds the existing host spelling under the canonical drive folder, whatever case the
  // DOS text used.
  auto host = win::dos::Pc::Get().HostPath("C:\\sub\\README.txt");
  ASSERT_TRUE(host);
  EXPECT_EQ(*host, (fs::canonical(c) / "Sub" / "ReadMe.txt").string());
  // Reported in upper case.
  DOSFINDREC rec;
  ASSERT_EQ(Int21FindFirst(&rec, "C:\\SUB\\*.*", 0), 0u);
  EXPECT_STREQ(rec.name, "README.TXT");
}

// Host names with no 8.3 spelling, or with characters code page 437 lacks, are neither found by a
// search nor reachable under a shortened name.
TEST_F(DosMapping, HostNamesDosCannotSpellAreInvisible) {
  dos_test::Write(c / "longfilename.txt", "x");
  dos_test::Write(c / "two words.txt", "x");
  dos_test::Write(c / "caf\xC3\xA9.txt", "x");   // é: code page 437 has it
  dos_test::Write(c / "\xE2\x82\xAC.txt", "x");  // €: it does not
  // No short alias is made for a long name, so the 8.3 cut of it is simply not found.
  EXPECT_EQ(Open("C:\\LONGFILE.TXT"), 2u);
  EXPECT_EQ(Open("C:\\CAF\x90.TXT"), 0u);  // OEM É
  DOSFINDREC rec;
  std::vector<std::string> seen;
  for (unsigned err = Int21FindFirst(&rec, "C:\\*.*", 0); err == 0; err = Int21FindNext(&rec)) seen.push_back(rec.name);
  // Of the four host files, only the UTF-8 é name maps to a DOS name, reported as OEM 0x90.
  EXPECT_EQ(seen, std::vector<std::string>{"CAF\x90.TXT"});
}

TEST_F(DosMapping, NewFilesGetUpperCaseHostNamesInUtf8) {
  HFILE h;
  // The DOS name is folded to upper case, so 0x82 (é) becomes 0x90 (É) and then UTF-8 C3 89 on the
  // host.
  ASSERT_EQ(Int21Create("C:\\new\x82.txt", 0, &h), 0u);  // OEM é
  Int21Close(h);
  EXPECT_TRUE(fs::exists(c / "NEW\xC3\x89.TXT"));       // UTF-8 É
}

// Links whose targets lie outside C's folder count as absent: a folder link gives 3 and file links
// give 2. A link that stays inside C is followed.
TEST_F(DosMapping, LinksLeadingOutsideAreNotFollowed) {
  dos_test::Write(outside / "SECRET.TXT", "secret");
  fs::create_directory_symlink(outside, c / "OUT");
  fs::create_symlink(outside / "SECRET.TXT", c / "S.TXT");
  fs::create_symlink("/etc/passwd", c / "P.TXT");
  dos_test::Write(c / "REAL" / "IN.TXT", "in");
  fs::create_directory_symlink(c / "REAL", c / "ALIAS");  // inside: followed

  EXPECT_EQ(Open("C:\\OUT\\SECRET.TXT"), 3u);
  EXPECT_EQ(Open("C:\\S.TXT"), 2u);
  EXPECT_EQ(Open("C:\\P.TXT"), 2u);
  EXPECT_EQ(Open("C:\\ALIAS\\IN.TXT"), 0u);
  EXPECT_EQ(Int21ChangeDir("C:\\OUT"), 3u);
  // Creating over an invisible link must not write through it.
  HFILE h;
  // A create or rename that targets a link to an outside file must fail, and the outside file must
  // keep its contents.
  EXPECT_NE(Int21Create("C:\\S.TXT", 0, &h), 0u);
  EXPECT_EQ(dos_test::Read(outside / "SECRET.TXT"), "secret");
  EXPECT_NE(Int21Rename("C:\\ALIAS\\IN.TXT", "C:\\S.TXT"), 0u);
  EXPECT_EQ(dos_test::Read(outside / "SECRET.TXT"), "secret");
}

// ".." is refused past C's root, both from the current directory and in an absolute path. A file
// planted in the parent of C's folder stays unreachable.
TEST_F(DosMapping, DotDotStopsAtTheDriveRoot) {
  fs::create_directories(c / "A");
  ASSERT_EQ(Int21ChangeDir("C:\\A"), 0u);
  EXPECT_EQ(Int21ChangeDir("..\\.."), 3u);
  dos_test::Write(c.parent_path() / "ABOVE.TXT", "x");
  EXPECT_EQ(Open("C:\\..\\ABOVE.TXT"), 3u);
  // The planted file is removed because the parent folder lies outside the drive's own folder.
  fs::remove(c.parent_path() / "ABOVE.TXT");
}

// A device name as the last component gives 5 and as a folder gives 3. A bad character gives 2 on
// open but 5 on create.
TEST_F(DosMapping, DeviceNamesAndBadNames) {
  HFILE h;
  struct Case {
    const char* path;
    unsigned open, create;
  } cases[] = {
      {"C:\\NUL", 5, 5},
      {"C:\\AUX.TXT", 5, 5},
      {"C:\\PRN\\X.TXT", 3, 3},
      {"C:\\A+B.TXT", 2, 5},
      {"C:\\MISSING\\A.TXT", 3, 3},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Open(k.path), k.open) << k.path;
    EXPECT_EQ(Int21Create(k.path, 0, &h), k.create) << k.path;
  }
  // None of the failed creates may leave anything in C's folder.
  EXPECT_TRUE(fs::is_empty(c));
}

}  // namespace
