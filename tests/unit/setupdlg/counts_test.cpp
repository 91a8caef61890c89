// What the install sequence counts before copying: the files of a component
// (the progress total) and the bytes the chosen components need.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "inf/inf.h"
#include "kernel/memory.h"
#include "setupdlg/setupdlg.h"
#include "support/dos_drives.h"
#include "support/setup_run.h"

namespace {

class SetupInfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = drives_.AddDisk('C');
    Int21SelectDisk(2);
    lstrcpyn(FiltersName, "filters");
  }
  void TearDown() override { CurrentImage = nullptr; }

  void Load(std::initializer_list<std::string> lines) {
    dos_test::Write(folder_ / "SETUP.INF", setup_test::Inf(lines));
    CurrentImage = nullptr;
    ASSERT_NE(InfLoad("C:\\SETUP.INF"), nullptr);
  }

  dos_test::Drives drives_;
  dos_test::fs::path folder_;
};

TEST_F(SetupInfTest, FileCountFollowsIncludesOneLevelDeep) {
  Load({"[app]", "1:A.EXE", "1:B.DLL", "1:C.DLL", "#common", "2:D.HLP", "2:E.TXT",
        "[common]", "1:F1", "1:F2", "#nested", "1:F3",
        "[nested]", "1:N1", "1:N2", "1:N3",
        "[gaps]", "#missing,\"text\"", "#empty", "#COMMON", "1:X",
        "[empty]",
        "[blank]", ",\"no file\""});
  struct Case {
    const char* section;
    int files;
  };
  const Case cases[] = {
      {"app", 9},      // 3 + 4 + 2: the included section's "#nested" line counts one
      {"gaps", 5},     // missing and empty sections add nothing; names match in any case
      {"missing", 0},
      {"empty", 0},
      {"blank", 1},    // a line without a file is still one step of the copy
  };
  for (const auto& c : cases) EXPECT_EQ(FileCount(c.section), c.files) << c.section;
}

TEST_F(SetupInfTest, SpaceNeededSumsTheKeysOfTheChosenComponents) {
  Load({"[needed.space]", "app=30000", "help=12288", "filters=5000", "Filters=700", "odd=12abc",
        "long=000000000000000123", "big=2147483647"});
  struct Case {
    const char* what;
    std::vector<std::string> sections;
    LONG bytes;
  };
  const Case cases[] = {
      {"two components", {"app", "help"}, 42288},
      {"keys match in any case", {"APP"}, 30000},
      {"the filters component needs nothing", {"app", "filters"}, 30000},
      // The filters test compares with case; the key lookup does not (and
      // finds the first of "filters" and "Filters").
      {"Filters is another component", {"Filters"}, 5000},
      {"a component without a key needs nothing", {"app", "docs"}, 30000},
      {"digits up to the first other character", {"odd"}, 12},
      {"only 15 characters are read", {"long"}, 0},
      {"the sum wraps in 32 bits", {"big", "odd"}, static_cast<LONG>(0x8000000Bu)},
      {"nothing chosen", {}, 0},
  };
  for (const auto& c : cases) {
    std::vector<ComponentEntry> entries(c.sections.size());
    for (size_t i = 0; i < c.sections.size(); ++i) lstrcpyn(entries[i].section, c.sections[i].c_str());
    EXPECT_EQ(SpaceNeeded(entries.data(), static_cast<int>(entries.size())), c.bytes) << c.what;
  }
}

// The local heap counts blocks in 16 bits: an array that would not fit one
// is refused, never made from a size that wrapped around.
TEST_F(SetupInfTest, ComponentArraysAreWholeOrNone) {
  const int live = win::kernel::LiveLocalBlocks();
  ComponentEntry* most = AllocComponents(218);  // 65,400 bytes
  ASSERT_NE(most, nullptr);
  EXPECT_EQ(most[217].section[0], '\0');
  EXPECT_EQ(most[217].destination[0], '\0');
  EXPECT_EQ(AllocComponents(219), nullptr);
  EXPECT_EQ(AllocComponents(0), nullptr);
  FreeComponents(most);
  EXPECT_EQ(win::kernel::LiveLocalBlocks(), live);
}

}  // namespace
