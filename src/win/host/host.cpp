#include "host/host.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/standins.h"
#include "display/display.h"
#include "dos/pc.h"
#include "host/options.h"
#include "kernel/config.h"
#include "script/runner.h"
#include "script/trace.h"
#include "user/compositor.h"
#include "user/controls/controls.h"
#include "user/dialog.h"
#include "user/drivebox.h"
#include "user/metrics.h"
#include "user/scheduler.h"
#include "user/settings.h"
#include "user/task.h"

namespace win::host {
namespace {


// Prefixes the executable's run name and returns 2, so callers can write return BadOption(...)
// straight out of Main.
int BadOption(const std::string& what) {
  fprintf(stderr, "%s: %s (see --help)\n", user::RunSettings().name.c_str(), what.c_str());
  return 2;
}

// Flushes stderr first so the line is out before the exit path ends the process with 3.
[[noreturn]] void CannotGoOn(const std::string& what) {
  fprintf(stderr, "%s: %s\n", user::RunSettings().name.c_str(), what.c_str());
  fflush(stderr);
  Int21Exit(3);
}

// "A:\DIR\SETUP.EXE" -> "SETUP".
std::string ModuleName(const std::string& program) {
  // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare "SETUP.EXE" is
  // kept whole; "A:SETUP.EXE" also gives "SETUP.EXE".
  std::string name = program.substr(program.find_last_of("\\:/") + 1);
  // Cuts at the first dot, so "SETUP.OLD.EXE" gives "SETUP".
  return name.substr(0, name.find('.'));
}

// Drives are mapped first because the type, read-only, writable and quota settings each need their
// drive already mapped and otherwise fail with 2.
int SetUpPc(const Options& o) {
  dos::Pc& pc = dos::Pc::Get();
  pc.Reset();
  for (const auto& [letter, folder] : o.drives) {
    std::string why;
    if (!pc.AddDisk(letter, folder, &why)) return BadOption(std::string("--drive ") + letter + "=" + folder + ": " + why);
  }
  for (const auto& [letter, type] : o.types) {
    if (!pc.SetType(letter, type)) return BadOption(std::string("drive ") + letter + ": is not mapped (--drive)");
  }
  for (char letter : o.readOnly) {
    if (!pc.SetReadOnly(letter, true)) return BadOption(std::string("--readonly ") + letter + ": drive is not mapped");
  }
  for (char letter : o.writable) {
    if (!pc.SetWritable(letter, true)) return BadOption(std::string("--writable ") + letter + ": drive is not mapped");
  }
  for (const auto& [letter, bytes] : o.quotas) {
    if (!pc.SetQuota(letter, bytes)) return BadOption(std::string("--quota ") + letter + ": drive is not mapped");
  }
  // Defaults come back before the options apply, so an empty --program or --windows-dir keeps the
  // kernel's default.
  kernel::ResetConfig();
  if (!o.program.empty()) kernel::SetProgramName(o.program);
  if (!o.windowsDir.empty()) kernel::SetWindowsDirectory(o.windowsDir);
  kernel::SetRealMode(o.realMode);
  kernel::SetDdeTimeoutMs(o.ddeTimeoutMs);
  // A Windows directory on a drive that is not mapped simply stays missing:
  // the program then meets DOS errors as it would on such a PC.
  kernel::PrepareWindowsDirectory();
  user::InstallDriveNotReadyBox();
  // Counted from here: the program's own operations, not the set-up's.
  pc.ClearFaults();
  for (const auto& fault : o.faults) pc.AddFault(fault);
  return 0;
}

// A failed window falls back to headless unless --ui sdl was explicit. Headless runs still go
// through display::Init and switch the clock to simulated time.
int SetUpDisplay(const Options& o, bool* headless) {
  std::string error;
  bool wantSdl = o.ui == Ui::Sdl || (o.ui == Ui::Default && display::HostHasDisplay());
  *headless = true;
  if (wantSdl) {
    if (display::Init(o.screenWidth, o.screenHeight, o.scale, false, &error)) {
      *headless = false;
    } else if (o.ui == Ui::Sdl) {
      return BadOption("--ui sdl: cannot open a window: " + error);
    }
  }
  if (*headless) display::Init(o.screenWidth, o.screenHeight, o.scale, true, &error);
  user::Screen().width = o.screenWidth;
  user::Screen().height = o.screenHeight;
  user::Clock::Get().SetSimulated(*headless);
  return 0;
}

}  // namespace

int Main(int argc, char** argv, Entry entry, const rc::ResourceTable* resources) {
  // Every later error line then names the executable as it was invoked.
  if (argc > 0 && argv[0]) user::RunSettings().name = std::filesystem::path(argv[0]).filename().string();
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, &o, &error)) return BadOption(error);
  if (o.help) {
    fputs(Usage(), stdout);
    return 0;
  }
  if (!o.trace.empty() && !trace::Open(o.trace)) return BadOption("--trace " + o.trace + ": cannot write it");
  if (!o.screenshots.empty()) {
    std::error_code ec;
    // The error code is ignored; is_directory decides, which also accepts a folder that already
    // existed.
    std::filesystem::create_directories(o.screenshots, ec);
    if (!std::filesystem::is_directory(o.screenshots)) {
      return BadOption("--screenshots " + o.screenshots + ": cannot make the folder");
    }
    user::SetScreenshotFolder(o.screenshots);
  }
  if (int rc = SetUpPc(o)) return rc;
  bool headless;
  if (int rc = SetUpDisplay(o, &headless)) return rc;
  user::RunSettings().progman = o.progman;

  std::optional<script::Script> script;
  if (!o.script.empty()) {
    script.emplace();
    // A script that cannot be parsed is not an option error: it ends the process with 3.
    if (!script::ParseFile(o.script, &*script, &error)) CannotGoOn(error);
  }
  // The idle hook's lambda holds a copy of the shared pointer, keeping the runner alive while the
  // hook is installed.
  auto runner = std::make_shared<script::Runner>(std::move(script), o.unattended, headless);
  user::SetIdleHook([runner](const user::IdleState& state) { return runner->OnIdle(state); });

  // A second run with the same program name and host folder of C gets a non-zero hPrevInstance.
  bool first = kernel::AcquireInstanceLock(kernel::ProgramName(), dos::Pc::Get().HostFolder('C'));
  HINSTANCE previous = first ? 0 : kernel::PreviousInstance();

  user::RegisterDialogClass();
  user::RegisterControlClasses();
  RegisterStandInPrograms();
  user::Task& program = user::Tasks::Get().Program();
  program.module = ModuleName(kernel::ProgramName());
  program.resources = resources;
  user::Tasks::Get().SetCurrent(&program);
  if (o.progman == user::ProgmanMode::Running) user::StartStandIn("PROGMAN");

  // A writable empty string: the program sees no command line.
  char commandLine[1] = "";
  int code = entry(program.instance, previous, commandLine, SW_SHOWNORMAL);
  // The result is cut to a byte, so an entry result of 256 exits with 0.
  Int21Exit(static_cast<BYTE>(code));
}

}  // namespace win::host
