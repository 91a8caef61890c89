// PrepareDestination's accepted paths, run on a simulated C: drive: the fully
// qualified form it leaves in DestDir and DestDirOem, the directories it
// makes, and the probe that must leave no trace. (Its refusals show message
// boxes and are run in the platform: refusal_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setupdlg/setupdlg.h"
#include "support/dos_drives.h"

namespace {

namespace fs = std::filesystem;

class PrepareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = drives_.AddDisk('C');
    Int21SelectDisk(2);
  }

  // Names in a host folder, sorted.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  dos_test::Drives drives_;
  fs::path c_;
};

TEST_F(PrepareTest, QualifiesTheTypedPathAndMakesIt) {
  struct Case {
    const char* typed;
    const char* qualified;
    const char* hostDir;  // below C:'s folder; "" for the root
  };
  const Case cases[] = {
      {"C:", "C:\\", ""},              // the root, not the drive's current directory
      {"c:.", "C:\\", ""},
      {"C:\\", "C:\\", ""},
      {"C:\\APP\\", "C:\\APP", "APP"},  // a trailing backslash goes
      {"c:\\app", "C:\\APP", "APP"},
      {"TOOLS", "C:\\TOOLS", "TOOLS"},  // relative to the current directory
      {"C:\\L1\\L2\\L3", "C:\\L1\\L2\\L3", "L1/L2/L3"},  // every missing level is made
  };
  for (const auto& c : cases) {
    char path[kFullPathBytes];
    char oem[kFullPathBytes];
    lstrcpyn(path, c.typed);
    ASSERT_TRUE(PrepareDestination(0, path, oem)) << c.typed;
    EXPECT_STREQ(path, c.qualified) << c.typed;
    EXPECT_STREQ(oem, c.qualified) << c.typed;
    EXPECT_TRUE(fs::is_directory(c_ / c.hostDir)) << c.typed;
  }
  // A drive root names the root even when the drive's current directory is
  // elsewhere.
  ASSERT_EQ(Int21ChangeDir("C:\\APP"), 0u);
  char path[kFullPathBytes] = "C:";
  char oem[kFullPathBytes];
  ASSERT_TRUE(PrepareDestination(0, path, oem));
  EXPECT_STREQ(path, "C:\\");
}

TEST_F(PrepareTest, OemFormIsConvertedFromTheQualifiedPath) {
  char path[kFullPathBytes] = "c:\\caf\xE9";  // e acute, in the Windows character set
  char oem[kFullPathBytes];
  ASSERT_TRUE(PrepareDestination(0, path, oem));
  EXPECT_STREQ(path, "C:\\CAF\xC9");  // upper case in the Windows set
  EXPECT_STREQ(oem, "C:\\CAF\x90");   // the same letter in code page 437
}

// The probe never leaves a file behind, and never touches a file that bears
// its name already: the spare names are tried instead.
TEST_F(PrepareTest, ProbeLeavesExistingFilesAsTheyAre) {
  struct Case {
    const char* what;
    std::vector<std::string> existing;
  };
  const Case cases[] = {
      {"an empty directory", {}},
      {"a tmp.tmp of the user's", {"TMP.TMP"}},
      {"tmp.tmp and the first spare name", {"TMP.TMP", "TMP1.TMP"}},
  };
  for (const auto& c : cases) {
    fs::path dir = c_ / "PROBED";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& name : c.existing) dos_test::Write(dir / name, "keep " + name);
    char path[kFullPathBytes] = "C:\\PROBED";
    char oem[kFullPathBytes];
    ASSERT_TRUE(PrepareDestination(0, path, oem)) << c.what;
    EXPECT_EQ(Names(dir), c.existing) << c.what;
    for (const auto& name : c.existing) EXPECT_EQ(dos_test::Read(dir / name), "keep " + name) << c.what;
  }
}

}  // namespace
