// The stand-in's groups on a simulated PC: PROGMAN.INI numbering and order,
// group file names, reloading, failed writes; and what each DDE command does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/progman/command_parser.h"
#include "apps/progman/commands.h"
#include "apps/progman/group_store.h"
#include "dos/pc.h"
#include "support/grp_reader.h"
#include "kernel/config.h"
#include "support/dos_drives.h"

namespace {

namespace fs = std::filesystem;
using apps::progman::Conversation;
using apps::progman::GroupItem;
using apps::progman::GroupStore;

// Each test gets a fresh C: disk and a prepared Windows directory. The configuration is reset on
// both ends so that no test sees another's state.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = drives_.AddDisk('C');
    win::kernel::ResetConfig();
    ASSERT_EQ(win::kernel::PrepareWindowsDirectory(), 0u);
  }
  void TearDown() override { win::kernel::ResetConfig(); }

  // The host path of a file in C:\WINDOWS on the simulated disk.
  fs::path Host(const std::string& name) const { return c_ / "WINDOWS" / name; }
  std::string Ini() const { return dos_test::Read(Host("PROGMAN.INI")); }
  // The GroupN and Order lines of PROGMAN.INI, sorted (Windows reads the
  // numbers, not the order of the lines).
  std::vector<std::string> GroupLines() const {
    std::vector<std::string> lines;
    std::string ini = Ini();
    for (size_t at = 0; at < ini.size();) {
      size_t end = ini.find("\r\n", at);
      if (end == std::string::npos) end = ini.size();
      std::string line = ini.substr(at, end - at);
      if (line.rfind("Group", 0) == 0 || line.rfind("Order", 0) == 0) lines.push_back(line);
      // Skipping 2 steps over the CRLF. On a last line without CRLF, end is the size, so at passes
      // the size and the loop ends.
      at = end + 2;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  std::vector<std::string> DisplayNames(const GroupStore& store) const {
    std::vector<std::string> names;
    for (const auto* g : store.InDisplayOrder()) names.push_back(g->name);
    return names;
  }

  dos_test::Drives drives_;
  fs::path c_;
};

TEST_F(Store, GroupsAreNumberedFromOneWithoutGapsAfterADelete) {
  GroupStore store;
  store.Load();
  for (const char* name : {"Alpha", "Beta", "Gamma"}) ASSERT_TRUE(store.Create(name, "")) << name;
  EXPECT_EQ(GroupLines(), (std::vector<std::string>{"Group1=C:\\WINDOWS\\ALPHA.GRP", "Group2=C:\\WINDOWS\\BETA.GRP",
                                                    "Group3=C:\\WINDOWS\\GAMMA.GRP", "Order=1 2 3"}));
  EXPECT_EQ(progman_test::ReadGrp(dos_test::Read(Host("BETA.GRP"))).name, "Beta");

  // The name compares without regard to case. Gamma moves down to Group2, and Order is rewritten
  // to the new numbers.
  ASSERT_TRUE(store.Delete("BETA"));
  EXPECT_EQ(GroupLines(), (std::vector<std::string>{"Group1=C:\\WINDOWS\\ALPHA.GRP", "Group2=C:\\WINDOWS\\GAMMA.GRP",
                                                    "Order=1 2"}));
  EXPECT_FALSE(fs::exists(Host("BETA.GRP")));
  EXPECT_TRUE(fs::exists(Host("GAMMA.GRP")));
  EXPECT_FALSE(store.Delete("Beta")) << "a group that is not there";

  ASSERT_TRUE(store.Delete("Alpha"));
  ASSERT_TRUE(store.Delete("Gamma"));
  // With every group deleted, only an empty Order line is left.
  EXPECT_EQ(GroupLines(), (std::vector<std::string>{"Order="}));
}

TEST_F(Store, FileNamesAreEightThreeAndUnique) {
  dos_test::Write(Host("DEMO.GRP"), "not ours");
  struct Case {
    const char* group;
    const char* file;
  };
  // A file name takes the first eight ASCII letters or digits of the group name. When that file
  // exists, the last character becomes a digit: MIRASTEL, then MIRASTE1 and MIRASTE2. With nothing
  // usable left, the name is GROUP. An existing file that is not a group gets a suffix rather than
  // being overwritten.
  const Case kCases[] = {
      {"Mirastel Tools", "MIRASTEL.GRP"},
      {"Mirastel Tools 2", "MIRASTE1.GRP"},  // same eight letters
      {"Mirastel Extra", "MIRASTE2.GRP"},
      {"++ (3) ++", "3.GRP"},
      {"\xC9t\xE9 ***", "T.GRP"},  // letters outside ASCII are left out
      {"***", "GROUP.GRP"},
      {"Demo", "DEMO1.GRP"},  // DEMO.GRP is somebody else's file
  };
  GroupStore store;
  store.Load();
  for (const Case& c : kCases) {
    ASSERT_TRUE(store.Create(c.group, "")) << c.group;
    EXPECT_TRUE(fs::exists(Host(c.file))) << c.group << " -> " << c.file;
  }
  EXPECT_EQ(dos_test::Read(Host("DEMO.GRP")), "not ours");
  EXPECT_FALSE(store.Create("mirastel TOOLS", "")) << "names compare without regard to case";
  EXPECT_FALSE(store.Create("", ""));
}

TEST_F(Store, ReloadKeepsGroupsItemsAndOrder) {
  {
    GroupStore store;
    store.Load();
    ASSERT_TRUE(store.Create("One", ""));
    ASSERT_TRUE(store.Create("Two", ""));
    GroupItem item;
    item.title = "Tool";
    item.command = "C:\\T\\TOOL.EXE";
    ASSERT_TRUE(store.AddItem("one", item, false));
    ASSERT_TRUE(store.Show("One", SW_SHOWNORMAL));
  }
  // Showing One puts it last in Order, and the reloaded store lists the groups in that order.
  EXPECT_EQ(GroupLines().back(), "Order=2 1");
  GroupStore again;
  again.Load();
  EXPECT_EQ(DisplayNames(again), (std::vector<std::string>{"Two", "One"}));
  ASSERT_TRUE(again.Find("ONE"));
  ASSERT_EQ(again.Find("ONE")->items.size(), 1u);
  EXPECT_EQ(again.Find("ONE")->items[0].command, "C:\\T\\TOOL.EXE");
}

TEST_F(Store, GapsAndOldNumbersOfProgmanIniAreMended) {
  GroupStore writer;
  writer.Load();
  ASSERT_TRUE(writer.Create("First", ""));
  ASSERT_TRUE(writer.Create("Third", ""));
  // As a careless editor might leave it: a gap at 2, Order naming the old numbers.
  dos_test::Write(Host("PROGMAN.INI"),
                  "[Settings]\r\nWindow=0 0 640 480 1\r\nOrder=3 1\r\n[Groups]\r\nGroup1=C:\\WINDOWS\\FIRST.GRP\r\n"
                  "Group3=C:\\WINDOWS\\THIRD.GRP\r\n");
  GroupStore store;
  store.Load();
  // Order 3 1 is read through the old numbers. The next write numbers the groups 1 to 3 without
  // the gap and maps Order to 2 1 3.
  EXPECT_EQ(DisplayNames(store), (std::vector<std::string>{"Third", "First"}));
  ASSERT_TRUE(store.Create("Fourth", ""));
  EXPECT_EQ(GroupLines(), (std::vector<std::string>{"Group1=C:\\WINDOWS\\FIRST.GRP", "Group2=C:\\WINDOWS\\THIRD.GRP",
                                                    "Group3=C:\\WINDOWS\\FOURTH.GRP", "Order=2 1 3"}));
  EXPECT_NE(Ini().find("Window=0 0 640 480 1"), std::string::npos) << "other settings stay";
}

// A group file that cannot be read is not shown, but its line and its bytes are kept. The new
// group therefore takes number 2.
TEST_F(Store, UnreadableGroupFileKeepsItsLine) {
  dos_test::Write(Host("PROGMAN.INI"), "[Groups]\r\nGroup1=C:\\WINDOWS\\BROKEN.GRP\r\n");
  dos_test::Write(Host("BROKEN.GRP"), "PMCC garbage");
  GroupStore store;
  store.Load();
  EXPECT_TRUE(store.InDisplayOrder().empty());
  ASSERT_TRUE(store.Create("New", ""));
  EXPECT_EQ(GroupLines(), (std::vector<std::string>{"Group1=C:\\WINDOWS\\BROKEN.GRP", "Group2=C:\\WINDOWS\\NEW.GRP",
                                                    "Order=1 2"}));
  EXPECT_EQ(dos_test::Read(Host("BROKEN.GRP")), "PMCC garbage");
}

// Each refused operation leaves the groups in memory, PROGMAN.INI and the disk as they were
// before.
TEST_F(Store, ReadOnlyWindowsDirectoryChangesNothing) {
  GroupStore store;
  store.Load();
  ASSERT_TRUE(store.Create("Kept", ""));
  const std::string before = Ini();
  win::dos::Pc::Get().SetReadOnly('C', true);
  EXPECT_FALSE(store.Create("Lost", ""));
  EXPECT_FALSE(store.Find("Lost"));
  EXPECT_FALSE(store.Delete("Kept"));
  EXPECT_TRUE(store.Find("Kept"));
  GroupItem item;
  item.command = "C:\\X.EXE";
  EXPECT_FALSE(store.AddItem("Kept", item, false));
  EXPECT_TRUE(store.Find("Kept")->items.empty());
  win::dos::Pc::Get().SetReadOnly('C', false);
  EXPECT_EQ(Ini(), before);
  EXPECT_FALSE(fs::exists(Host("LOST.GRP")));
}

// Commands in order against one conversation, each with its answer.
struct Step {
  const char* command;
  bool done;
};

// A step counts as done only if the string parses and every command in it is carried out. Carrying
// out stops at the first command that fails.
void RunSteps(GroupStore& store, Conversation& conversation, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    auto parsed = apps::progman::ParseCommands(s.command);
    bool done = parsed.has_value();
    for (size_t i = 0; done && i < parsed->size(); ++i) done = apps::progman::CarryOut((*parsed)[i], store, conversation);
    EXPECT_EQ(done, s.done) << s.command;
  }
}

// additem goes to the group the conversation last created. showgroup needs a group name and an
// accepted show command. Without a title, the item is named after the executable's base name and
// uses the executable as its icon. An item without a place takes the next free place of the grid.
// Other steps are refused: a non-numeric icon index, an x without a y, more than six arguments and
// an empty command.
TEST_F(Store, CommandsAsProgramManagerCarriesThemOut) {
  GroupStore store;
  store.Load();
  Conversation conversation;
  RunSteps(store, conversation,
           {
               {"[additem(C:\\X.EXE)]", false},  // no group yet
               {"[deletegroup(Tools)]", false},
               {"[creategroup(Tools)]", true},
               {"[showgroup(SW_SHOWNORMAL)]", false},  // no group of that name, no show command
               {"[showgroup(Tools,9)]", false},
               {"[showgroup(Tools,1)]", true},
               {"[additem(C:\\APP\\MIRA.EXE)]", true},
               {"[additem(C:\\APP\\MIRA.EXE C:\\APP\\A.TXT,\"Read me\",C:\\APP\\ICONS.DLL,3)]", true},
               {"[additem(C:\\X.EXE,T,,x)]", false},
               {"[additem(C:\\X.EXE,T,,1,10)]", false},  // x without y
               {"[additem(C:\\X.EXE,T,,1,2,3,4)]", false},
               {"[additem(,T)]", false},
               {"[additem(C:\\X.EXE,Placed,,1,200,100)]", true},
               {"[creategroup(TOOLS)]", true},  // there already: only made current
               {"[frobnicate(x)]", false},
               {"[creategroup(Games)][additem(C:\\G\\SOL.EXE)]", true},
           });
  ASSERT_EQ(DisplayNames(store), (std::vector<std::string>{"Tools", "Games"}));
  const auto& items = store.Find("Tools")->items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].title, "MIRA");
  EXPECT_EQ(items[0].iconPath, "C:\\APP\\MIRA.EXE");
  EXPECT_EQ(items[0].iconIndex, 0);
  EXPECT_EQ(items[1].title, "Read me");
  EXPECT_EQ(items[1].command, "C:\\APP\\MIRA.EXE C:\\APP\\A.TXT");
  EXPECT_EQ(items[1].iconPath, "C:\\APP\\ICONS.DLL");
  EXPECT_EQ(items[1].iconIndex, 3);
  EXPECT_EQ(items[1].pt.y, items[0].pt.y);
  EXPECT_GT(items[1].pt.x, items[0].pt.x) << "the next free place of the grid";
  EXPECT_EQ(items[2].pt.x, 200);
  EXPECT_EQ(items[2].pt.y, 100);
  ASSERT_EQ(store.Find("Games")->items.size(), 1u);

  // Deleting the current group leaves the conversation without a group, so the next additem is
  // refused.
  RunSteps(store, conversation, {{"[deletegroup(games)]", true}, {"[additem(C:\\X.EXE)]", false}});
}

TEST_F(Store, EachConversationStartsWithoutAGroup) {
  GroupStore store;
  store.Load();
  Conversation first;
  RunSteps(store, first, {{"[creategroup(Tools)]", true}});
  Conversation second;
  // A new conversation has no current group even though Tools exists, and a creategroup with an
  // empty name does not give it one.
  RunSteps(store, second, {{"[creategroup()]", false}, {"[additem(C:\\X.EXE)]", false}});
  EXPECT_TRUE(store.Find("Tools")->items.empty());
}

}  // namespace
