// Runs of CopyComponent as the install sequence makes them, inside the real
// platform: a simulated PC with a two-disk changer in A: (the distribution,
// SETUP.INF on disk 1) and C:\APP as the destination, a script for the user's
// part, and the trace and the PC's files to look at afterwards.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dos/pc.h"
#include "progress/progress.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"
#include "support/program_run.h"
#include "support/setup_run.h"
#include "sysedit/sysedit.h"
#include "transfer/component.h"
#include "transfer/transfer.h"
#include "unit/component/run.h"
#include "user/compositor.h"

namespace component_test {

// What the child does; set before the child starts, so the child has it.
struct Job {
  std::string section;
  std::string destination = "C:\\APP";
  int total = 0;                         // the progress bar's total
  std::string infDir;                    // replaces InfDir after start-up when not empty
  std::vector<win::dos::Fault> faults;   // planned DOS failures during the copy
  char emptyDrive = 0;                   // a changer drive emptied before the copy
  bool readme = false;                   // OfferReadme after the copy
  std::string screenshot;                // host file for the screen once Notepad is up
};

inline Job TheJob;
inline std::string TheResults;  // host file for the child's findings

inline std::string WindowText(HWND window) {
  char text[1024];
  GetWindowText(window, text, sizeof text);
  return text;
}

// The child: start-up as usual, then the install sequence's part around one
// component, then what the test wants to know, one key=value a line.
inline int CopyOneComponent(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
  if (!StartSetup(instance, previous)) return 90;
  ShowWindow(MainDialog, SW_HIDE);
  lstrcpyn(DestDir, "C:\\APP");
  DosChangeDir(DestDir);
  if (!TheJob.infDir.empty()) lstrcpyn(InfDir, TheJob.infDir.c_str());
  ProgressOpen(MainDialog, 0);
  ProgressSetTotal(static_cast<WORD>(TheJob.total));

  std::ofstream out(TheResults);
  if (!TheJob.section.empty()) {
    for (const auto& fault : TheJob.faults) win::dos::Pc::Get().AddFault(fault);
    if (TheJob.emptyDrive) win::dos::Pc::Get().InsertDisk(TheJob.emptyDrive, 0);
    ComponentEntry entry{};
    lstrcpyn(entry.section, TheJob.section.c_str());
    lstrcpyn(entry.destination, TheJob.destination.c_str());
    const BOOL copied = CopyComponent(&entry);
    win::dos::Pc::Get().ClearFaults();
    out << "copied=" << copied << "\n";
  }
  out << "infdir=" << InfDir << "\n";
  const UINT mode = SetErrorMode(0);
  out << "errormode=" << mode << "\n";
  if (TheJob.readme) {
    out << "readme=" << OfferReadme() << "\n";
    if (HWND notepad = FindWindow("Notepad", nullptr)) {
      HWND edit = GetWindow(notepad, GW_CHILD);
      out << "notepad=" << WindowText(notepad) << "\n";
      out << "notepadtext=" << setup_test::TraceQuote(WindowText(edit)) << "\n";
      RECT r;
      GetWindowRect(edit, &r);
      out << "edit=" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
      if (!TheJob.screenshot.empty()) win::user::SaveScreenshot(TheJob.screenshot);
    }
  }
  ProgressClose();
  return 0;
}

struct Outcome {
  int exitCode = -1;
  setup_test::RunResult run;  // its exitCode is exitCode
  std::map<std::string, std::string> results;

  std::string operator[](const std::string& key) const {
    auto found = results.find(key);
    return found == results.end() ? "<none>" : found->second;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : run.traceLines) n += l == line;
    return n;
  }
  bool Has(const std::string& line) const { return run.HasLine(line); }
  size_t Find(const std::string& line) const { return run.Find(line); }
};

// A distribution on A: (disks 1 and 2) with SETUP.INF on disk 1, and C:\APP.
class Distribution {
 public:
  explicit Distribution(const std::string& inf) {
    pc.WriteFile("A:\\SETUP.INF", inf);
    pc.Disk('A', 2);
    std::filesystem::create_directories(pc.HostPath("C:\\APP"));
  }

  Outcome Run(const Job& job, const std::string& script, const std::vector<std::string>& options = {}) {
    setup_test::TempDir files("component-run");
    TheResults = (files.path() / "results.txt").string();
    TheJob = job;
    setup_test::RunOptions run;
    run.script = script;
    run.args = options;

    Outcome outcome;
    FailuresBeforeChild = FailuresSoFar();
    outcome.run = program_test::RunEntryOn(CopyOneComponent, pc, run);
    outcome.exitCode = outcome.run.exitCode;
    for (const auto& line : setup_test::SplitLines(setup_test::ReadHostFile(TheResults))) {
      auto eq = line.find('=');
      if (eq != std::string::npos) outcome.results[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return outcome;
  }

  setup_test::SimulatedPc pc;
};

}  // namespace component_test
