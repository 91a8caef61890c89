// Whole installations, run as a user runs build/setup: a distribution on a
// two-disk changer in A:, the PC's C: drive, a script for the user's part,
// then the trace and the files the run left on the simulated PC.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "support/setup_run.h"

namespace {

namespace fs = std::filesystem;
using setup_test::Inf;
using setup_test::MessageLine;
using setup_test::RunOptions;
using setup_test::RunResult;
using setup_test::SimulatedPc;
using setup_test::TraceQuote;

// Every file of a distribution carries this date (an even second: DOS keeps
// two-second steps).
constexpr time_t kDiskDate = 700000000;

constexpr unsigned kInformation = 0x0040;
constexpr unsigned kConfirmFlags = 0x1034;
constexpr unsigned kRefusalFlags = 0x1030;
constexpr unsigned kShortFlags = 0x1134;     // system-modal, exclamation, Yes/No, No the default
constexpr unsigned kProtectedFlags = 0x0114;  // hand, Yes/No, No the default
constexpr int kOk = 1, kYes = 6, kNo = 7;

const std::string kConfirmText = "Installation is not complete.  Are you sure you want to exit Setup?";
const std::string kCannotCreate =
    "Error: Setup is unable to create the specified directory on the specified drive.  Please enter a valid pathname.";
const std::string kNoAccess =
    "Error: Setup does not have access to create files in the specified directory.  Please enter a valid pathname.";
const std::string kProtected =
    "Setup has detected that some of the files to be copied to the specified directory already exist in that "
    "directory.  Should Setup overwrite them?";

std::string ShortText(int kilobytes) {
  return "There is not enough disk space to copy the requested files.  An additional " + std::to_string(kilobytes) +
         "K is required.  Continue anyway?";
}

// A distribution: SETUP.INF on disk 1 of A:, files on disks 1 and 2 (some
// stored SZDD-compressed by the szdd tool), and C: with a Windows directory.
class Distribution {
 public:
  explicit Distribution(const std::string& inf) {
    pc.WriteFile("A:\\SETUP.INF", inf);
    pc.Disk('A', 2);
    fs::create_directories(pc.HostPath("C:\\WINDOWS"));
  }

  // Puts a file on a disk; the original bytes are kept for the checks.
  void AddFile(int disk, const std::string& name, const std::string& bytes, bool compressed = false) {
    fs::path target = pc.HostPath("A:\\" + name, disk);
    if (compressed) {
      fs::path original = sources_.path() / name;
      setup_test::WriteHostFile(original, bytes);
      std::string command = std::string(SZDD_BIN) + " compress '" + original.string() + "' '" + target.string() + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    } else {
      setup_test::WriteHostFile(target, bytes);
    }
    utimbuf times{kDiskDate, kDiskDate};
    ASSERT_EQ(utime(target.c_str(), &times), 0);
    files_.push_back({name, bytes});
  }

  RunResult Run(const std::string& script, std::vector<std::string> args = {}) {
    RunOptions options;
    options.script = script;
    options.args = std::move(args);
    return setup_test::RunSetup(pc, options);
  }

  // The bytes a file of the distribution holds once expanded.
  const std::string& Original(const std::string& name) const {
    for (const auto& f : files_)
      if (f.name == name) return f.bytes;
    throw std::invalid_argument("no such file in the distribution: " + name);
  }

  // The installed file has the distribution's bytes and date.
  void ExpectInstalled(const std::string& name, const std::string& dosDir) {
    std::string path = dosDir + (dosDir.ends_with('\\') ? "" : "\\") + name;
    ASSERT_TRUE(pc.Exists(path)) << path;
    EXPECT_EQ(pc.ReadFile(path), Original(name)) << path;
    struct stat st {};
    ASSERT_EQ(stat(pc.HostPath(path).c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mtime, kDiskDate) << path;
  }

  // Whether a file of that name lies anywhere on C:.
  bool AnywhereOnC(const std::string& name) {
    for (const auto& e : fs::recursive_directory_iterator(pc.Disk('C')))
      if (e.path().filename() == name) return true;
    return false;
  }

  SimulatedPc pc;

 private:
  struct File {
    std::string name;
    std::string bytes;
  };
  setup_test::TempDir sources_{"setup-sources"};
  std::vector<File> files_;
};

// Index of the first trace line that begins with prefix, from a position.
size_t FindPrefix(const RunResult& r, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < r.traceLines.size(); ++i)
    if (r.traceLines[i].rfind(prefix, 0) == 0) return i;
  return RunResult::npos;
}

// ---------------------------------------------------------------------------
// The typical run: the runtime dialog, disk 2 asked for, WIN.INI, AUTOEXEC.BAT
// and Program Manager, the read-me declined, the closing message.

const std::string kTypicalInf = Inf({
    "[dialog]", "caption=\"Test Setup\"", "line0=\"Welcome to Test.\"",
    // Shown as it stands: the runtime form takes no format from the INF.
    "complete=\"Test is installed: %d%s.\"",
    "[data]", "defdir=C:\\TESTAPP", "shortname=Test", "readme=README.TXT", "executable=main,TEST.EXE",
    "modifyautoexec=yes",
    "[disks]", "1=.,\"Test Disk 1\"", "2=.,\"Test Disk 2\"",
    "[sections]", "main,\"Main program\"", "extras,\"Extras\"", "Filters,\"Import filters\"",
    "[destinations]", "main,0:,\"the program\"", "extras,0:\\EXTRAS,\"the extras\"", "Filters,0:",
    "[needed.space]", "main=4000", "extras=1000",
    "[main]", "1:TEST.EXE,\"Program\"", "1:README.TXT,\"Read-me\"", "#shared,\"Shared files\"",
    "[shared]", "2:B.DLL", "1:A.DLL",
    "[extras]", "2:X1.TXT,\"Extra one\"", "2:X2.TXT",
    "[Filters]", "2:T.FLT",
    // The component named filters (in any case) gives the prefix its directory.
    "[win.ini]", "TestApp,Version,2", "Filters,TIFF,filters:T.FLT,TIF",
    "[progman.groups]", "\"Test Group\"",
    "[\"Test Group\"]", "\"Test Program\",main,TEST.EXE", "Extra,extras,X1.TXT",
});

void AddTypicalFiles(Distribution& d) {
  d.AddFile(1, "TEST.EXE", "MZ fake program\r\n" + std::string(3000, 'x'), true);
  d.AddFile(1, "README.TXT", "Read me first.\r\n");
  d.AddFile(1, "A.DLL", std::string(700, 'a') + "end of A", true);
  d.AddFile(2, "B.DLL", "the B library\r\n");
  d.AddFile(2, "X1.TXT", "extra one\r\n" + std::string(500, '1'), true);
  d.AddFile(2, "X2.TXT", "extra two\r\n");
  d.AddFile(2, "T.FLT", "filter\r\n");
}

TEST(Install, TypicalRunInstallsEverythingAndEndsWithZero) {
  Distribution d(kTypicalInf);
  AddTypicalFiles(d);
  const std::string oldAutoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
  d.pc.WriteFile("C:\\AUTOEXEC.BAT", oldAutoexec);

  RunResult r = d.Run(
      "wait dialog 12\nclick 1\n"
      "wait dialog 24\nclick 1\n"            // C:\TESTAPP\EXTRAS, as proposed
      "wait dialog 13\ninsert A 2\nclick 1\n"
      "wait dialog 14\nclick 1\n"            // modify the file for me
      "wait message \"has been saved\"\nanswer ok\n"
      "wait message \"important information\"\nanswer no\n"
      "wait message \"Test is installed\"\nanswer ok\n");
  ASSERT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
  EXPECT_EQ(r.traceLines.back(), "exit 0");

  // The steps in their order.
  size_t disk = r.Find("disk A 2");
  size_t winIni = r.Find("profile \"TestApp\" \"Version\" \"2\"");
  size_t autoexec = r.Find("dialog 14 shown");
  size_t group = r.Find("dde \"[creategroup(Test Group)]\" -> yes");
  size_t readme = FindPrefix(r, "message \"Test Setup\" \"The file C:\\\\TESTAPP\\\\README.TXT contains");
  size_t closing = r.Find(MessageLine("Test Setup", "Test is installed: %d%s.", kInformation, kOk));
  ASSERT_NE(r.Find("dialog 13 shown"), RunResult::npos) << r.trace;
  EXPECT_LT(r.Find("dialog 24 shown"), r.Find("dialog 100 shown")) << r.trace;
  EXPECT_LT(r.Find("dialog 13 shown"), disk) << r.trace;
  EXPECT_LT(disk, winIni) << r.trace;
  EXPECT_LT(winIni, autoexec) << r.trace;
  EXPECT_LT(autoexec, group) << r.trace;
  EXPECT_LT(group, readme) << r.trace;
  EXPECT_LT(readme, closing) << r.trace;
  ASSERT_NE(closing, RunResult::npos) << r.trace;
  EXPECT_TRUE(r.traceLines[readme].ends_with(" -> 7")) << r.trace;
  EXPECT_TRUE(r.LinesStartingWith("exec ").empty()) << "the read-me was declined\n" << r.trace;

  // One bar over every file of both components, run to its end.
  EXPECT_TRUE(r.HasLine("bar 0/7")) << r.trace;
  EXPECT_TRUE(r.HasLine("bar 7/7")) << r.trace;
  EXPECT_TRUE(r.HasLine("profile \"Filters\" \"TIFF\" \"c:\\\\testapp\\\\t.flt,TIF\"")) << r.trace;

  // The group's items: the program run directly, the extra opened with it.
  EXPECT_TRUE(r.HasLine("dde " + TraceQuote("[additem(C:\\TESTAPP\\TEST.EXE,\"Test Program\",,0)]") + " -> yes"))
      << r.trace;
  EXPECT_TRUE(r.HasLine("dde " +
                        TraceQuote("[additem(C:\\TESTAPP\\TEST.EXE C:\\TESTAPP\\EXTRAS\\X1.TXT,\"Extra\",,0)]") +
                        " -> yes"))
      << r.trace;

  for (const char* name : {"TEST.EXE", "README.TXT", "A.DLL", "B.DLL", "T.FLT"}) d.ExpectInstalled(name, "C:\\TESTAPP");
  for (const char* name : {"X1.TXT", "X2.TXT"}) d.ExpectInstalled(name, "C:\\TESTAPP\\EXTRAS");

  EXPECT_EQ(d.pc.ReadFile("C:\\OLDAUTO.BAT"), oldAutoexec);
  EXPECT_NE(d.pc.ReadFile("C:\\AUTOEXEC.BAT").find("PATH C:\\TESTAPP;C:\\DOS"), std::string::npos)
      << d.pc.ReadFile("C:\\AUTOEXEC.BAT");
  EXPECT_NE(d.pc.ReadFile("C:\\WINDOWS\\WIN.INI").find("Version=2"), std::string::npos);
}

// A component that fails stops the sequence, in both forms: what was copied
// stays, nothing is edited, and Setup still ends with 0 without a closing
// message.
TEST(Install, FailedSecondComponentKeepsTheFirstAndEditsNothing) {
  struct Case {
    const char* listbox;
    const char* start;  // the script up to Continue
  };
  const Case cases[] = {
      {"listbox=no", "wait dialog 12\nclick 1\n"},
      {"listbox=yes", "wait dialog 23\nselect 19 0 1\nclick 1\n"},
  };
  for (const auto& c : cases) {
    Distribution d(Inf({"[dialog]", "caption=\"Test Setup\"", "complete=\"Done.\"",
                        "[data]", "defdir=C:\\TESTAPP", "shortname=Test", "modifyautoexec=yes", c.listbox,
                        "[disks]", "1=.,\"Disk 1\"",
                        "[sections]", "first", "second",
                        "[destinations]", "first,0:", "second,0:",
                        "[first]", "1:ONE.TXT", "1:TWO.TXT",
                        "[win.ini]", "TestApp,Version,2",
                        "[progman.groups]", "Tests", "[Tests]", "One,first,ONE.TXT"}));
    d.AddFile(1, "ONE.TXT", "one\r\n");
    d.AddFile(1, "TWO.TXT", "two\r\n", true);
    d.pc.WriteFile("C:\\AUTOEXEC.BAT", "PATH C:\\DOS\r\n");

    RunResult r = d.Run(std::string(c.start) + "wait message \"[second]\"\nanswer ok\n");
    ASSERT_EQ(r.exitCode, 0) << c.listbox << "\n" << r.trace << r.stderrText;
    d.ExpectInstalled("ONE.TXT", "C:\\TESTAPP");
    d.ExpectInstalled("TWO.TXT", "C:\\TESTAPP");
    EXPECT_TRUE(r.LinesStartingWith("profile ").empty()) << r.trace;
    EXPECT_TRUE(r.LinesStartingWith("dde ").empty()) << r.trace;
    EXPECT_FALSE(r.HasLine("dialog 14 shown")) << r.trace;
    EXPECT_TRUE(r.LinesStartingWith("message \"Test Setup\" \"Done.\"").empty()) << r.trace;
    EXPECT_EQ(d.pc.ReadFile("C:\\AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
    EXPECT_FALSE(d.pc.Exists("C:\\OLDAUTO.BAT"));
    EXPECT_FALSE(d.pc.Exists("C:\\WINDOWS\\WIN.INI"));
  }
}

// Esc, F3 and the progress dialog's Cancel ask 314 between two files; No
// goes on where the copy was, Yes ends with 255 and keeps what was copied.
TEST(Install, ExitRequestWhileCopyingAsksAndKeepsTheCopiedFiles) {
  for (const char* action : {"key Esc", "key F3", "click 2"}) {
    Distribution d(Inf({"[dialog]", "caption=\"Test Setup\"", "[data]", "defdir=C:\\TESTAPP", "[disks]",
                        "1=.,\"Disk 1\"", "[sections]", "files", "[destinations]", "files,0:", "[files]",
                        "1:F1.TXT", "1:F2.TXT", "1:F3.TXT", "1:F4.TXT", "1:F5.TXT", "1:F6.TXT"}));
    for (int i = 1; i <= 6; ++i) d.AddFile(1, "F" + std::to_string(i) + ".TXT", "file " + std::to_string(i) + "\r\n");
    std::string act = std::string(action) + "\n";
    RunResult r = d.Run("wait dialog 12\nclick 1\nwait bar 1\n" + act + "wait message \"not complete\"\nanswer no\n" +
                        "wait bar 3\n" + act + "wait message \"not complete\"\nanswer yes\n");
    ASSERT_EQ(r.exitCode, 255) << action << "\n" << r.trace << r.stderrText;
    size_t no = r.Find(MessageLine("Test Setup", kConfirmText, kConfirmFlags, kNo));
    ASSERT_NE(no, RunResult::npos) << action << "\n" << r.trace;
    EXPECT_NE(r.Find(MessageLine("Test Setup", kConfirmText, kConfirmFlags, kYes), no), RunResult::npos) << r.trace;
    EXPECT_EQ(r.traceLines.back(), "exit 255");
    for (const char* name : {"F1.TXT", "F2.TXT", "F3.TXT"}) d.ExpectInstalled(name, "C:\\TESTAPP");
    for (const char* name : {"F4.TXT", "F5.TXT", "F6.TXT"})
      EXPECT_FALSE(d.pc.Exists(std::string("C:\\TESTAPP\\") + name)) << action << " " << name;
  }
}

// ---------------------------------------------------------------------------
// The list form, with what sets it apart from the runtime form: each
// component copied with its own directory current, AUTOEXEC.BAT before
// WIN.INI, no filters directory, the short name in the closing message.

const std::string kListInf = Inf({
    "[dialog]", "caption=\"List Setup\"", "complete=\"%s is installed: 100%.\"",
    "[data]", "defdir=C:\\LIST", "shortname=Lister", "listbox=yes", "modifyautoexec=yes",
    "[disks]", "1=.,\"Disk 1\"",
    "[sections]", "one,\"First\"", "two,\"Second\"", "filters,\"Third\"",
    "[destinations]", "one,0:", "two,0:", "filters,0:\\SUB,\"the filters\"",
    "[one]", "1:ONE.TXT,\"Copying one\"",
    "[two]", "1:TWO.TXT,\"Copying two\"",
    // The append target has no directory: it is taken from the current one.
    "[filters]", "1:THREE.TXT,\"Copying three\"", "1:TAIL.TXT,,,THREE.TXT",
    "[win.ini]", "TestApp,Version,2", "Filters,TIFF,filters:THREE.TXT,TIF",
});

TEST(Install, ListFormInstallsTheSelectedLinesInOrder) {
  Distribution d(kListInf);
  d.AddFile(1, "ONE.TXT", "one\r\n");
  d.AddFile(1, "TWO.TXT", "two\r\n");
  d.AddFile(1, "THREE.TXT", "three\r\n", true);
  d.AddFile(1, "TAIL.TXT", "tail\r\n");
  d.pc.WriteFile("C:\\AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  RunResult r = d.Run(
      "wait dialog 23\nselect 19\nclick 1\n"  // nothing selected: the dialog comes back, nothing said
      "wait dialog 23\nselect 19 0 2\nclick 1\n"
      "wait dialog 24\nclick 1\n"
      "wait dialog 14\nclick 1\nwait message \"has been saved\"\nanswer ok\n"
      "wait message \"installed\"\nanswer ok\n");
  ASSERT_EQ(r.exitCode, 0) << r.trace << r.stderrText;

  size_t first = r.Find("dialog 23 shown");
  size_t again = r.Find("dialog 23 shown", first + 1);
  ASSERT_NE(again, RunResult::npos) << r.trace;
  for (size_t i = first; i < again; ++i)
    EXPECT_NE(r.traceLines[i].rfind("message ", 0), 0u) << "no message before the dialog comes back\n" << r.trace;

  size_t one = r.Find("progress 4002 \"Copying one\"");
  size_t three = r.Find("progress 4002 \"Copying three\"");
  ASSERT_NE(one, RunResult::npos) << r.trace;
  EXPECT_LT(one, three) << r.trace;
  EXPECT_FALSE(r.HasLine("progress 4002 \"Copying two\"")) << r.trace;
  EXPECT_TRUE(r.HasLine("bar 0/3")) << r.trace;
  d.ExpectInstalled("ONE.TXT", "C:\\LIST");
  EXPECT_EQ(d.pc.ReadFile("C:\\LIST\\SUB\\THREE.TXT"), "three\r\ntail\r\n");
  EXPECT_FALSE(d.AnywhereOnC("TWO.TXT"));
  EXPECT_FALSE(d.AnywhereOnC("TAIL.TXT"));

  size_t autoexec = r.Find("dialog 14 shown");
  size_t winIni = r.Find("profile \"TestApp\" \"Version\" \"2\"");
  ASSERT_NE(winIni, RunResult::npos) << r.trace;
  EXPECT_LT(autoexec, winIni) << r.trace;
  EXPECT_EQ(r.LinesStartingWith("profile ").size(), 1u) << "the list form has no filters directory\n" << r.trace;
  // The short name goes where %s stands; the other '%' is shown as it is.
  EXPECT_TRUE(r.HasLine(MessageLine("List Setup", "Lister is installed: 100%.", kInformation, kOk))) << r.trace;
}

// At most 128 items can be chosen at once: more are refused with a word and
// the list comes back; 128 install.
TEST(Install, ListFormTakesAtMost128Items) {
  for (int selected : {129, 128}) {
    std::string lines = "[dialog]\r\ncaption=\"List Setup\"\r\ncomplete=Done\r\n[data]\r\ndefdir=C:\\LIST\r\n"
                        "listbox=yes\r\n[disks]\r\n1=.,Disk\r\n[destinations]\r\nc,0:\r\n[c]\r\n1:C.TXT\r\n"
                        "[sections]\r\n";
    for (int i = 0; i < 129; ++i) lines += "c,\"Item " + std::to_string(i) + "\"\r\n";
    Distribution d(lines);
    d.AddFile(1, "C.TXT", "c\r\n");
    std::string select = "select 19";
    for (int i = 0; i < selected; ++i) select += " " + std::to_string(i);
    std::string script = "wait dialog 23\n" + select + "\nclick 1\n";
    script += selected > 128 ? "wait message \"at most\"\nanswer ok\nwait dialog 23\nkey Esc\nanswer yes\n"
                             : "wait message \"Done\"\nanswer ok\n";
    RunResult r = d.Run(script);
    if (selected > 128) {
      EXPECT_EQ(r.exitCode, 255) << r.trace << r.stderrText;
      const std::string text = "Setup can install at most 128 of the listed items at a time.  Please select fewer items.";
      EXPECT_TRUE(r.HasLine(MessageLine("List Setup", text, kRefusalFlags, kOk))) << r.trace;
      EXPECT_FALSE(r.HasLine("dialog 100 shown")) << r.trace;
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
      d.ExpectInstalled("C.TXT", "C:\\LIST");
    }
  }
}

// ---------------------------------------------------------------------------
// Destination checks.

std::string SpaceInf(const std::string& needed) {
  return Inf({"[dialog]", "caption=\"Test Setup\"", "complete=\"Done.\"", "[data]", "defdir=C:\\TESTAPP",
              "[disks]", "1=.,\"Disk 1\"", "[sections]", "main", "[destinations]", "main,0:",
              "[needed.space]", needed, "[main]", "1:APP.TXT"});
}

// 508 names the missing kilobytes, rounded down; No leaves the field focused
// with its text selected, so what is typed next replaces it; Yes goes on.
TEST(Install, ShortSpaceAsksWithTheMissingKilobytes) {
  struct Case {
    long over;  // bytes needed beyond the free space
    int kilobytes;
  };
  for (const Case& c : {Case{1000, 0}, Case{5000, 4}}) {
    constexpr long kFree = 102400;  // 200 whole clusters
    Distribution d(SpaceInf("main=" + std::to_string(kFree + c.over)));
    d.AddFile(1, "APP.TXT", "app\r\n");
    std::string wait = "wait message \"additional " + std::to_string(c.kilobytes) + "K\"\n";
    RunResult r = d.Run("wait dialog 12\nclick 1\n" + wait + "answer no\n" +
                            "wait dialog 12\ntype \"C:\\OTHER\"\nclick 1\n" + wait + "answer yes\n" +
                            "wait message \"Done.\"\nanswer ok\n",
                        {"--quota", "C=" + std::to_string(kFree)});
    ASSERT_EQ(r.exitCode, 0) << c.over << "\n" << r.trace << r.stderrText;
    size_t no = r.Find(MessageLine("Test Setup", ShortText(c.kilobytes), kShortFlags, kNo));
    ASSERT_NE(no, RunResult::npos) << r.trace;
    EXPECT_NE(r.Find(MessageLine("Test Setup", ShortText(c.kilobytes), kShortFlags, kYes), no), RunResult::npos)
        << r.trace;
    d.ExpectInstalled("APP.TXT", "C:\\OTHER");
    EXPECT_FALSE(d.pc.Exists("C:\\TESTAPP")) << "No stops before the directory is made";
  }
}

// A drive that does not exist is an invalid path (502), not a lack of space;
// a destination without the right to create files gives 509.
TEST(Install, UnusableDestinationsAreRefused) {
  struct Case {
    const char* what;
    const char* typed;
    std::vector<std::string> options;
    std::string text;
  };
  const Case cases[] = {
      {"missing drive", "Q:\\APP", {}, kCannotCreate},
      {"read-only drive", "C:\\TESTAPP", {"--readonly", "C"}, kNoAccess},
  };
  for (const auto& c : cases) {
    Distribution d(SpaceInf("main=1000"));
    d.AddFile(1, "APP.TXT", "app\r\n");
    fs::create_directories(d.pc.HostPath("C:\\TESTAPP"));
    RunResult r = d.Run(std::string("wait dialog 12\nset 11 \"") + c.typed + "\"\nclick 1\n" +
                            "wait message \"" + c.text.substr(0, 40) + "\"\nanswer ok\n" +
                            "wait dialog 12\nkey Esc\nanswer yes\n",
                        c.options);
    EXPECT_EQ(r.exitCode, 255) << c.what << "\n" << r.trace << r.stderrText;
    EXPECT_TRUE(r.HasLine(MessageLine("Test Setup", c.text, kRefusalFlags, kOk))) << c.what << "\n" << r.trace;
    EXPECT_FALSE(r.HasLine("dialog 100 shown")) << c.what;
    EXPECT_FALSE(d.AnywhereOnC("APP.TXT")) << c.what;
  }
}

TEST(Install, DestinationWithMissingParentsIsMadeLevelByLevel) {
  Distribution d(SpaceInf("main=1000"));
  d.AddFile(1, "APP.TXT", "app\r\n");
  RunResult r = d.Run("wait dialog 12\nset 11 \"c:\\deep\\er\\est\"\nclick 1\nwait message \"Done.\"\nanswer ok\n");
  ASSERT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
  d.ExpectInstalled("APP.TXT", "C:\\DEEP\\ER\\EST");
}

// ---------------------------------------------------------------------------
// [destinations]: every "0:" form, a directory of its own, and the question
// before protected files are overwritten.

std::string DestinationsInf(const std::string& samplesLine) {
  return Inf({"[dialog]", "caption=\"Test Setup\"", "complete=\"Done.\"", "[data]", "defdir=C:\\APP",
              "[disks]", "1=.,\"Disk 1\"",
              "[sections]", "main", "samples,\"Samples\",,protect", "stray",
              "[destinations]", "main,0:", samplesLine,
              "[main]", "1:MAIN.TXT", "[samples]", "1:S1.TXT", "[stray]", "1:STRAY.TXT"});
}

TEST(Install, DestinationsLinesGiveEachComponentItsDirectory) {
  struct Case {
    const char* typed;
    const char* line;
    const char* samplesDir;
    bool asked;  // dialog 24 proposes the directory
  };
  const Case cases[] = {
      {"C:\\APP", "samples,0:\\SAMPLES,\"the samples\"", "C:\\APP\\SAMPLES", true},
      {"C:\\APP", "samples,0:DATA,\"the samples\"", "C:\\APPDATA", true},  // no separator is put in
      {"C:\\", "samples,0:\\SAMPLES,\"the samples\"", "C:\\SAMPLES", true},
      {"C:\\APP", "samples,C:\\ELSE,\"the samples\"", "C:\\ELSE", true},
      // "0:" alone is the main destination itself: nothing to propose, and a
      // protected component is asked about only when its files are there.
      {"C:\\APP", "samples,0:,\"the samples\"", "C:\\APP", false},
      {"C:\\APP", "samples", nullptr, false},  // no directory: the line says nothing
  };
  for (const auto& c : cases) {
    Distribution d(DestinationsInf(c.line));
    d.AddFile(1, "MAIN.TXT", "main\r\n");
    d.AddFile(1, "S1.TXT", "sample\r\n");
    d.AddFile(1, "STRAY.TXT", "stray\r\n");
    std::string script = std::string("wait dialog 12\nset 11 \"") + c.typed + "\"\nclick 1\n";
    if (c.asked) script += "wait dialog 24\nclick 1\n";
    RunResult r = d.Run(script + "wait message \"Done.\"\nanswer ok\n");
    ASSERT_EQ(r.exitCode, 0) << c.line << "\n" << r.trace << r.stderrText;
    EXPECT_EQ(r.HasLine("dialog 24 shown"), c.asked) << c.line << "\n" << r.trace;
    if (c.samplesDir) d.ExpectInstalled("S1.TXT", c.samplesDir);
    else EXPECT_FALSE(d.AnywhereOnC("S1.TXT")) << c.line;
    d.ExpectInstalled("MAIN.TXT", c.typed);
    // A component that [destinations] does not name gets no directory.
    EXPECT_FALSE(d.AnywhereOnC("STRAY.TXT")) << c.line;
  }
}

// A proposal longer than a destination holds is refused, not cut (cut, it
// would name another directory): 502, and the main dialog comes back.
TEST(Install, OverlongProposalIsRefused) {
  std::string rest;
  for (int i = 0; i < 16; ++i) rest += "\\ABCDEFGH";  // 144 characters
  rest += "\\";
  Distribution d(DestinationsInf("samples,0:" + rest + ",\"the samples\""));
  d.AddFile(1, "MAIN.TXT", "main\r\n");
  d.AddFile(1, "S1.TXT", "sample\r\n");
  d.AddFile(1, "STRAY.TXT", "stray\r\n");
  RunResult r = d.Run("wait dialog 12\nclick 1\nwait message \"unable to create\"\nanswer ok\n"
                      "wait dialog 12\nkey Esc\nanswer yes\n");
  EXPECT_EQ(r.exitCode, 255) << r.trace << r.stderrText;
  EXPECT_TRUE(r.HasLine(MessageLine("Test Setup", kCannotCreate, kRefusalFlags, kOk))) << r.trace;
  EXPECT_FALSE(r.HasLine("dialog 24 shown")) << r.trace;
  EXPECT_EQ(r.LinesStartingWith("dialog 12 shown").size(), 2u) << r.trace;
}

// "0:" alone, with a protected component's file already in the directory:
// dialog 24 asks, then 343; Yes overwrites, No ends the assignment and the
// main dialog comes back.
TEST(Install, ProtectedFilesAlreadyThereAreAskedAbout) {
  for (bool overwrite : {true, false}) {
    Distribution d(DestinationsInf("samples,0:,\"the samples\""));
    d.AddFile(1, "MAIN.TXT", "main\r\n");
    d.AddFile(1, "S1.TXT", "new sample\r\n");
    d.AddFile(1, "STRAY.TXT", "stray\r\n");
    d.pc.WriteFile("C:\\APP\\S1.TXT", "the user's own sample\r\n");
    std::string script = "wait dialog 12\nclick 1\nwait dialog 24\nclick 1\nwait message \"already exist\"\n";
    script += overwrite ? "answer yes\nwait message \"Done.\"\nanswer ok\n"
                        : "answer no\nwait dialog 12\nkey Esc\nanswer yes\n";
    RunResult r = d.Run(script);
    EXPECT_TRUE(r.HasLine(MessageLine("Test Setup", kProtected, kProtectedFlags, overwrite ? kYes : kNo)))
        << r.trace;
    if (overwrite) {
      EXPECT_EQ(r.exitCode, 0) << r.trace << r.stderrText;
      d.ExpectInstalled("S1.TXT", "C:\\APP");
    } else {
      EXPECT_EQ(r.exitCode, 255) << r.trace << r.stderrText;
      size_t first = r.Find("dialog 12 shown");
      EXPECT_NE(r.Find("dialog 12 shown", first + 1), RunResult::npos) << r.trace;
      EXPECT_FALSE(r.HasLine("dialog 100 shown")) << r.trace;
      EXPECT_EQ(d.pc.ReadFile("C:\\APP\\S1.TXT"), "the user's own sample\r\n");
    }
  }
}

}  // namespace
