// Killed mid-install: an unattended installation is killed (SIGKILL) at 50
// points drawn from a seeded generator, each one a DOS operation of the run
// (the process dies right at it, as with a power cut there). Each time,
// AUTOEXEC.BAT, OLDAUTO.BAT, WIN.INI, PROGMAN.INI and the group files are
// whole, the user's file is untouched, and a new run of Setup then
// completes the installation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "e2e/reliability_fixture.h"

namespace {

using reliability::Distribution;
using reliability::Snapshot;
using setup_test::RunOptions;
using setup_test::RunResult;

RunResult Install(Distribution& d, const std::vector<std::string>& args = {}) {
  RunOptions run;
  run.unattended = true;
  run.args = args;
  setup_test::SetupProcess process(d.pc(), run);
  return process.Finish(std::chrono::seconds(60));
}

bool IsGroupFile(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".GRP") == 0; }

// What a group holds for the user: its name and each item's title and
// command line (window places may differ from one run to the next).
std::string GroupText(const std::string& grp) {
  auto word = [&](size_t at) -> size_t {
    return at + 1 < grp.size() ? static_cast<uint8_t>(grp[at]) | static_cast<uint8_t>(grp[at + 1]) << 8 : 0;
  };
  auto text = [&](size_t at) { return at < grp.size() ? std::string(grp.c_str() + at) : std::string("(bad)"); };
  std::string out = text(word(22));
  for (size_t i = 0; i < word(32); ++i) {
    size_t item = word(34 + 2 * i);
    if (item) out += " | " + text(word(item + 18)) + " = " + text(word(item + 20));
  }
  return out;
}

// The groups PROGMAN.INI lists, in its order.
std::vector<std::string> Groups(const Snapshot& c) {
  std::vector<std::string> groups;
  auto ini = c.find("WINDOWS/PROGMAN.INI");
  if (ini == c.end()) return groups;
  for (std::string line : reliability::SplitLines(ini->second)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t at = line.find("=C:\\WINDOWS\\");
    if (line.rfind("Group", 0) != 0 || at == std::string::npos) continue;
    auto file = c.find("WINDOWS/" + line.substr(at + 12));
    groups.push_back(file == c.end() ? "(missing " + line + ")" : GroupText(file->second));
  }
  return groups;
}

TEST(KilledMidInstall, FiftySeededPointsLeaveWholeFilesAndASecondRunCompletes) {
  Distribution d;
  RunResult clean = Install(d);
  ASSERT_EQ(clean.exitCode, 0) << clean.trace << clean.stderrText;
  const Snapshot after = reliability::Take(d.C());

  const char* ops[] = {"create", "open", "read", "write", "rename", "delete", "mkdir"};
  std::mt19937 random(19910614);  // fixed: the same points every run
  int kills = 0, drawn = 0;
  std::set<std::string> leftovers;  // names of files a killed run left behind
  while (kills < 50) {
    ASSERT_LT(++drawn, 1000) << "the run has too few operations to draw from";
    std::string op = ops[random() % std::size(ops)];
    int n = 1 + static_cast<int>(random() % 40);
    d.ResetC();
    std::string point = op + ":" + std::to_string(n);
    RunResult killed = Install(d, {"--fault", point + ":kill"});
    if (killed.exitCode == 0) continue;  // the run has no such operation: not a point
    ++kills;
    ASSERT_EQ(killed.exitCode, -1) << point << ": the run was to be killed\n" << killed.stderrText << killed.trace;
    ASSERT_FALSE(killed.traceLines.empty());
    EXPECT_EQ(killed.traceLines.back(), "fault " + op + " " + std::to_string(n)) << point;

    Snapshot left = reliability::Take(d.C());
    EXPECT_EQ(reliability::CheckSystemFiles(left, d.Before(), after), "") << point << "\n" << killed.trace;

    RunResult again = Install(d);
    EXPECT_EQ(again.exitCode, 0) << point << ": the second run\n" << again.stderrText << again.trace;
    Snapshot done = reliability::Take(d.C());
    EXPECT_EQ(reliability::CheckSystemFiles(done, d.Before(), after), "") << point << ": after the second run";
    EXPECT_EQ(Groups(done), Groups(after)) << point << ": the groups after the second run";
    for (const auto& [name, content] : after) {
      // The saved copy holds what the first run had already put there; a
      // group file that PROGMAN.INI did not list yet when the run was killed
      // stays behind, and the group gets a file of another name.
      if (name == "MIRA/MIRA.OLD" || name == "WINDOWS/PROGMAN.INI" || IsGroupFile(name)) continue;
      auto it = done.find(name);
      EXPECT_TRUE(it != done.end() && it->second == content)
          << point << ": " << name << " is not as a complete installation leaves it\n" << (it != done.end() ? it->second : "(none)");
    }
    for (const auto& [name, content] : done)
      if (!after.count(name)) leftovers.insert(name);
    if (::testing::Test::HasFailure()) return;
  }
  std::string names;
  for (const auto& name : leftovers) names += " " + name;
  std::printf("kills: %d (points drawn: %d); files killed runs left behind:%s\n", kills, drawn, names.c_str());
}

}  // namespace
