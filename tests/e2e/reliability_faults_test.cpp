// Injected faults over a whole unattended installation: for each kind of DOS
// operation, the Nth one of the run fails, for every N up to the number of
// such operations the run makes. Each run ends (no crash, no hang) with the
// program's own exit code; the failure is shown to the user unless the
// program overcame it (the installation is then the same as without the
// fault); AUTOEXEC.BAT, OLDAUTO.BAT, WIN.INI, PROGMAN.INI and the group files
// are whole; the user's file and the distribution disks are untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "e2e/reliability_fixture.h"

namespace {

using reliability::Distribution;
using reliability::Snapshot;
using setup_test::RunOptions;
using setup_test::RunResult;


std::string Differences(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (const auto& [name, content] : a)
    if (!b.count(name)) out += " -" + name;
    else if (b.at(name) != content) out += " ~" + name;
  for (const auto& [name, content] : b)
    if (!a.count(name)) out += " +" + name;
  return out;
}

// Every file of a (the complete installation) is in b as it is there, except
// those the program may leave unfinished without a word: WIN.INI (a failed
// entry), PROGMAN.INI and the group files (a refused command) and the TEMP
// directory that the AUTOEXEC.BAT change names. Files b has in addition are
// leftovers of a step that could not clean up (a temporary copy), not
// losses.
bool NothingLostButUnreported(const Snapshot& a, const Snapshot& b) {
  auto unreported = [](const std::string& name) {
    return name == "WINDOWS/WIN.INI" || name == "WINDOWS/PROGMAN.INI" || name == "MIRA/TEMP/" ||
           (name.rfind("WINDOWS/", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".GRP") == 0);
  };
  for (const auto& [name, content] : a)
    if (!unreported(name) && (!b.count(name) || b.at(name) != content)) return false;
  return true;
}

TEST(InjectedFaults, EveryOperationOfAWholeInstallationFailsOnceInTurn) {
  Distribution d;
  RunOptions options;
  options.unattended = true;
  RunResult clean = setup_test::RunSetup(d.pc(), options);
  ASSERT_EQ(clean.exitCode, 0) << clean.trace << clean.stderrText;
  const Snapshot after = reliability::Take(d.C());
  ASSERT_NE(after.at("AUTOEXEC.BAT"), reliability::kOldAutoexec) << "the fixture must change AUTOEXEC.BAT";
  ASSERT_NE(after.at("WINDOWS/WIN.INI"), reliability::kOldWinIni) << "the fixture must change WIN.INI";
  ASSERT_TRUE(after.count("OLDAUTO.BAT") && after.count("WINDOWS/PROGMAN.INI")) << Differences(d.Before(), after);

  struct Kind {
    const char* op;
    const char* error;  // DOS error; 0: the disk is full
  } kinds[] = {{"create", "5"}, {"open", "5"},   {"read", "30"},  {"write", "29"},
               {"write", "0"},  {"rename", "5"}, {"delete", "5"}, {"mkdir", "5"}};
  int total = 0;
  int silent = 0;
  std::string figures, silentList;
  for (const Kind& kind : kinds) {
    int n = 1;
    for (;; ++n) {
      d.ResetC();
      RunOptions run = options;
      std::string fault = std::string(kind.op) + ":" + std::to_string(n) + ":" + kind.error;
      run.args = {"--fault", fault};
      setup_test::SetupProcess process(d.pc(), run);
      RunResult r = process.Finish(std::chrono::seconds(60));
      size_t fired = r.Find("fault " + std::string(kind.op) + " " + std::to_string(n));
      if (fired == RunResult::npos && r.exitCode == 0 && reliability::Take(d.C()) == after) break;  // past the last one
      ++total;
      Snapshot now = reliability::Take(d.C());
      ASSERT_NE(fired, RunResult::npos) << fault << ": the run changed, yet the fault never came\n" << r.trace;
      EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 255) << fault << ": exit " << r.exitCode << "\n" << r.stderrText << r.trace;
      EXPECT_EQ(reliability::CheckSystemFiles(now, d.Before(), after), "") << fault << "\n" << r.trace;
      EXPECT_EQ(d.Disks(), d.DisksBefore()) << fault << ": a distribution disk was changed";
      // Nor are WIN.INI entries that could not be written, commands that
      // Program Manager refused or a TEMP directory that could not be made:
      // then only those differ (the files whole, checked above), or a
      // temporary file is left over.
      bool silentByDesign = NothingLostButUnreported(after, now);
      if (!reliability::ShowsFailure(r, fired) && now != after) {
        ++silent;
        silentList += " " + fault + ":" + Differences(after, now);
      }
      EXPECT_TRUE(reliability::ShowsFailure(r, fired) || now == after || silentByDesign)
          << fault << ": a failure that changed the outcome went unreported:" << Differences(after, now) << "\n" << r.trace;
      if (::testing::Test::HasFailure()) return;  // the first faulty run says enough
    }
    figures += std::string(" ") + kind.op + ":" + kind.error + "=" + std::to_string(n - 1);
  }
  std::printf("faults injected: %d (operations of a clean run:%s)\n", total, figures.c_str());
  std::printf("faults that changed the outcome without a message (by design): %d\n%s\n", silent, silentList.c_str());
}

}  // namespace
