// PrepareDestination's refusals and the AUTOEXEC.BAT choice of both forms,
// run as the program inside the platform (its string table, message boxes
// answered by a script).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inf/inf.h"
#include "kernel/memory.h"
#include "setupdlg/setupdlg.h"
#include "support/program_run.h"
#include "support/setup_run.h"

namespace {

namespace fs = std::filesystem;
using setup_test::MessageLine;

const std::string kCannotCreate =
    "Error: Setup is unable to create the specified directory on the specified drive.  Please enter a valid pathname.";
constexpr unsigned kRefusalFlags = 0x1030;

// A platform run of entry with drive C on a fresh folder, a script and a trace.
struct PlatformRun {
  setup_test::TempDir files{"setupdlg-run"};
  fs::path c = files.path() / "C";
  std::vector<std::string> trace;

  int Run(program_test::Entry entry, const std::string& script, std::vector<std::string> options = {}) {
    fs::create_directories(c / "WINDOWS");
    fs::path tracePath = files.path() / "trace.txt";
    fs::path scriptPath = files.path() / "script.txt";
    setup_test::WriteHostFile(scriptPath, script);
    options.insert(options.end(), {"--drive", "C=" + c.string(), "--script", scriptPath.string(), "--trace",
                                   tracePath.string()});
    int code = program_test::RunEntry(entry, options);
    trace = setup_test::SplitLines(setup_test::ReadHostFile(tracePath));
    return code;
  }
};

// 120 characters: the probe path would not fit OpenFile's 128 bytes.
std::string LongPath() {
  std::string path = "C:";
  for (int i = 0; i < 12; ++i) path += "\\AAAAAAAA";
  return path + "\\CCCC\\DDDD";
}

// Paths DOS cannot take are refused with 502 before anything is made; a
// level that cannot be made is refused after the levels above it.
int Refusals(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  const std::string refused[] = {
      LongPath(),
      "Q:\\APP",    // no such drive
      "Q:",         // the root of no drive
      "C:\\L1\\L2",  // the quota holds one directory only
  };
  for (const auto& typed : refused) {
    char path[kTextBytes];
    char oem[kTextBytes];
    lstrcpyn(path, typed.c_str());
    EXPECT_FALSE(PrepareDestination(0, path, oem)) << typed;
  }
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(PrepareDestinationRefusals, TellTheUserAndKeepTheLevelsAlreadyMade) {
  ASSERT_EQ(LongPath().size(), 120u);
  PlatformRun run;
  ASSERT_EQ(run.Run(Refusals, "answer ok\nanswer ok\nanswer ok\nanswer ok\n", {"--quota", "C=512"}), 0);
  int refusals = 0;
  for (const auto& line : run.trace) refusals += line == MessageLine("", kCannotCreate, kRefusalFlags, 1);
  EXPECT_EQ(refusals, 4);
  EXPECT_TRUE(fs::is_directory(run.c / "L1"));
  EXPECT_FALSE(fs::exists(run.c / "L1" / "L2"));
  EXPECT_FALSE(fs::exists(run.c / "AAAAAAAA"));
}

// Without memory for the component array Continue says so and the runtime
// dialog stays as it was: nothing checked, nothing made, nothing hidden.
int NoMemoryForTheArray(HINSTANCE instance, HINSTANCE prev, LPSTR, int) {
  if (!StartSetup(instance, prev)) return 2;
  win::kernel::SetAllocationFaults({.aboveBytes = 500});  // two entries need 600 bytes
  SendMessage(MainDialog, WM_COMMAND, IDOK, 0);
  win::kernel::ResetAllocationFaults();
  EXPECT_TRUE(IsWindowVisible(MainDialog));
  EXPECT_EQ(InstallFinished, 0);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(RuntimeContinue, NoMemoryForTheComponentsIsToldAndStays) {
  PlatformRun run;
  setup_test::WriteHostFile(run.c / "SETUP.INF",
                            setup_test::Inf({"[dialog]", "caption=Memory", "[data]", "defdir=C:\\APP", "[sections]",
                                             "one", "two", "[destinations]", "one,0:", "two,0:"}));
  ASSERT_EQ(run.Run(NoMemoryForTheArray, "answer ok\n", {"--program", "C:\\SETUP.EXE"}), 0);
  const std::string text =
      "Error: There is not enough memory to install the components.  Close other applications and try again.";
  EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), MessageLine("Memory", text, kRefusalFlags, 1)),
            run.trace.end());
  EXPECT_FALSE(fs::exists(run.c / "APP"));
}

struct AutoexecCase {
  const char* line;  // of [data]
  bool runtime;      // the runtime form runs the AUTOEXEC.BAT step
  bool list;         // the list form does
};
const AutoexecCase kAutoexecCases[] = {
    {"modifyautoexec=yes", true, true},
    {"modifyautoexec=1", true, true},
    {"modifyautoexec=no", false, false},
    {"modifyautoexec=No", true, false},  // the runtime form skips only a lower-case n
    {"modifyautoexec=", true, false},
    {"", false, false},                  // a missing key skips it in both
};
fs::path AutoexecFolder;

int AutoexecChoices(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInstance = instance;
  for (const auto& c : kAutoexecCases) {
    setup_test::WriteHostFile(AutoexecFolder / "SETUP.INF", setup_test::Inf({"[data]", c.line}));
    CurrentImage = nullptr;
    if (!InfLoad("C:\\SETUP.INF")) return 2;
    EXPECT_EQ(AutoexecUpdateWanted(FALSE), c.runtime) << c.line;
    EXPECT_EQ(AutoexecUpdateWanted(TRUE), c.list) << c.line;
  }
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(AutoexecStep, TheTwoFormsReadModifyAutoexecDifferently) {
  PlatformRun run;
  AutoexecFolder = run.c;
  EXPECT_EQ(run.Run(AutoexecChoices, "# nothing to answer\n"), 0);
}

}  // namespace
