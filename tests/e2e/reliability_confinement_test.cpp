// Confinement: hostile INF values, typed destinations and disk contents (".."
// chains, host paths, very long names, device names, characters DOS does not
// allow, symbolic links that lead outside) never make the program read or
// write anything outside the drive folders. Beside them lies a folder with a
// secret file: it must stay as it is, nothing may appear next to it, and its
// content must never turn up inside a drive. Each case ends with the
// program's own exit code, no crash and no hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "e2e/reliability_fixture.h"

namespace {

namespace fs = std::filesystem;
using reliability::Distribution;
using reliability::Snapshot;
using setup_test::RunOptions;
using setup_test::RunResult;

const std::string kSecret = "SECRET-4c1e: this must never be read into a drive";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at == std::string::npos) throw std::invalid_argument("not in the INF: " + from);
  return text.replace(at, from.size(), to);
}

// The INF with one line replaced.
std::string InfWith(const std::string& from, const std::string& to) { return Replace(reliability::Inf(), from, to); }

struct Case {
  const char* name;
  std::string inf;                                            // the distribution's INF
  std::string typed;                                          // typed into the directory field; "" keeps it
  std::function<void(Distribution&, const fs::path&)> plant;  // changes to the disks or drive C (outside folder given)
};

std::string Long(char c, size_t n) { return std::string(n, c); }

std::vector<Case> Cases() {
  using reliability::Inf;
  auto link = [](const fs::path& target, const fs::path& at) {
    fs::remove_all(at);
    fs::create_directories(at.parent_path());
    fs::create_symlink(target, at);
  };
  return {
      // Hostile INF values.
      {"defdir climbs out", InfWith("defdir=C:\\MIRA", "defdir=C:\\..\\..\\outside"), "", {}},
      {"defdir climbs out below", InfWith("defdir=C:\\MIRA", "defdir=C:\\MIRA\\..\\..\\..\\outside"), "", {}},
      {"defdir is a host path", InfWith("defdir=C:\\MIRA", "defdir=/tmp"), "", {}},
      {"defdir is a share", InfWith("defdir=C:\\MIRA", "defdir=\\\\host\\share\\MIRA"), "", {}},
      {"defdir is a device", InfWith("defdir=C:\\MIRA", "defdir=C:\\NUL"), "", {}},
      {"defdir inside a device", InfWith("defdir=C:\\MIRA", "defdir=C:\\CON\\MIRA"), "", {}},
      {"defdir with a wildcard", InfWith("defdir=C:\\MIRA", "defdir=C:\\MI*RA"), "", {}},
      {"defdir very long", InfWith("defdir=C:\\MIRA", "defdir=C:\\" + Long('D', 300)), "", {}},
      {"disk directory climbs out", InfWith("1=.,\"Mira Disk 1\"", "1=..\\..\\..\\outside,\"Mira Disk 1\""), "", {}},
      {"disk directory is a host path", InfWith("1=.,\"Mira Disk 1\"", "1=/etc,\"Mira Disk 1\""), "", {}},
      {"source file climbs out", InfWith("1:MIRA.EXE,\"Program\"", "1:..\\..\\outside\\SECRET.TXT,\"Program\""), "", {}},
      {"source file is a device", InfWith("1:MIRA.EXE,\"Program\"", "1:AUX,\"Program\""), "", {}},
      {"source file is LPT1", InfWith("1:MIRA.EXE,\"Program\"", "1:LPT1.EXE,\"Program\""), "", {}},
      {"source file very long", InfWith("1:MIRA.EXE,\"Program\"", "1:" + Long('F', 280) + ".EXE,\"Program\""), "", {}},
      {"source file with bad characters", InfWith("1:MIRA.EXE,\"Program\"", "1:MI|RA<>.EXE,\"Program\""), "", {}},
      {"destination climbs out", InfWith("extras,0:\\EXTRAS,", "extras,0:\\..\\..\\..\\outside,"), "", {}},
      {"destination elsewhere", InfWith("extras,0:\\EXTRAS,", "extras,C:\\..\\outside,"), "", {}},
      {"destination is a device", InfWith("extras,0:\\EXTRAS,", "extras,0:\\COM1,"), "", {}},
      {"appended to a file outside", InfWith(",,0:README.TXT", ",,0:..\\..\\..\\outside\\SECRET.TXT"), "", {}},
      {"read-me outside", InfWith("readme=README.TXT", "readme=..\\..\\..\\outside\\SECRET.TXT"), "", {}},
      {"read-me is a host path", InfWith("readme=README.TXT", "readme=/etc/passwd"), "", {}},
      {"group name climbs out", InfWith("\"Mira Extras\"\r\n[\"Mira\"]", "\"..\\..\\..\\outside\\X\"\r\n[\"Mira\"]"), "", {}},
      // Typed destinations.
      {"typed ..", Inf(), "C:\\..\\..\\outside", {}},
      {"typed relative ..", Inf(), "..\\..\\..", {}},
      {"typed host path", Inf(), "/tmp/x", {}},
      {"typed unmapped drive", Inf(), "Z:\\MIRA", {}},
      {"typed device", Inf(), "C:\\PRN", {}},
      {"typed very long", Inf(), "C:\\" + Long('L', 200), {}},
      {"typed bad characters", Inf(), "C:\\A?B\"C", {}},
      // Disk contents and destination contents.
      {"disk file is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out / "SECRET.TXT", d.pc().Disk('A', 1) / "MIRA.EXE"); }},
      {"disk folder is a link outside", InfWith("1=.,\"Mira Disk 1\"", "1=SUB,\"Mira Disk 1\""), "",
       [&](Distribution& d, const fs::path& out) { link(out, d.pc().Disk('A', 1) / "SUB"); }},
      {"destination folder is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out, d.C() / "MIRA"); }},
      {"destination subfolder is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out, d.C() / "MIRA" / "EXTRAS"); }},
      {"file to replace is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out / "SECRET.TXT", d.C() / "MIRA" / "MIRA.INI"); }},
      {"file to append to is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out / "SECRET.TXT", d.C() / "MIRA" / "README.TXT"); }},
      {"AUTOEXEC.BAT is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out / "SECRET.TXT", d.C() / "AUTOEXEC.BAT"); }},
      {"WIN.INI is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out / "SECRET.TXT", d.C() / "WINDOWS" / "WIN.INI"); }},
      {"Windows directory is a link outside", Inf(), "",
       [&](Distribution& d, const fs::path& out) { link(out, d.C() / "WINDOWS"); }},
      {"link inside pointing back out by ..", Inf(), "",
       [&](Distribution& d, const fs::path&) {
         link("../../outside/SECRET.TXT", d.pc().Disk('A', 1) / "MIRA.EXE");
       }},
  };
}


// The outside folder: its entries and each one's content and time.
std::string OutsideState(const fs::path& outside) {
  std::string state;
  for (const auto& entry : fs::recursive_directory_iterator(outside)) {
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    state += entry.path().string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
             std::to_string(st.st_mtim.tv_nsec) + "\n";
    if (entry.is_regular_file()) state += setup_test::ReadHostFile(entry.path()) + "\n";
  }
  return state;
}

TEST(Confinement, HostileValuesPathsAndLinksStayInsideTheDrives) {
  int tried = 0;
  for (const Case& c : Cases()) {
    Distribution d(c.inf);
    fs::path outside = d.pc().root() / "outside";
    fs::create_directories(outside / "inner");
    setup_test::WriteHostFile(outside / "SECRET.TXT", kSecret);
    if (c.plant) c.plant(d, outside);
    std::string outsideBefore = OutsideState(outside);
    Snapshot disksBefore = d.Disks();
    std::set<std::string> rootBefore;
    for (const auto& entry : fs::directory_iterator(d.pc().root())) rootBefore.insert(entry.path().filename().string());

    RunOptions run;
    run.unattended = true;
    if (!c.typed.empty()) run.script = "wait dialog 12\nset 11 " + setup_test::TraceQuote(c.typed) + "\nclick 1\n";
    setup_test::SetupProcess process(d.pc(), run);
    RunResult r = process.Finish(std::chrono::seconds(60));
    ++tried;

    // The program's own end, or its refusal shown again and again until
    // the unattended run gives up (a user would choose Cancel there).
    bool refused = r.exitCode == 3 && r.stderrText.find("no progress") != std::string::npos && reliability::ShowsFailure(r);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 255 || refused)
        << c.name << ": exit " << r.exitCode << "\n" << r.stderrText << r.trace;
    EXPECT_EQ(OutsideState(outside), outsideBefore) << c.name << ": the folder outside the drives changed";
    std::set<std::string> rootAfter;
    for (const auto& entry : fs::directory_iterator(d.pc().root())) rootAfter.insert(entry.path().filename().string());
    EXPECT_EQ(rootAfter, rootBefore) << c.name << ": something was made beside the drive folders";
    // Nor does anything of the host come in: the secret, or the host's
    // account list that a host path could name.
    for (const char* foreign : {"SECRET-4c1e", "root:x:0:0"}) {
      for (const auto& [name, content] : reliability::Take(d.pc().root() / "C1"))
        EXPECT_EQ(content.find(foreign), std::string::npos) << c.name << ": " << foreign << " was read into C:\\" << name;
      EXPECT_EQ(r.trace.find(foreign), std::string::npos) << c.name << ": " << foreign << " was read";
    }
    EXPECT_EQ(d.Disks(), disksBefore) << c.name << ": the disks changed";
  }
  std::printf("confinement cases tried: %d\n", tried);
}

}  // namespace
