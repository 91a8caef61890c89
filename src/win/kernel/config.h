// The KERNEL's view of the machine it runs on, set by the host from its
// options before the program starts: the program's own file name, the
// Windows directory, the processor mode, the DDE time-out, and whether
// another instance of the program runs on the same simulated PC.
#pragma once

#include <cstdint>
#include <string>

#include "windows.h"

namespace win::kernel {

constexpr const char* kDefaultProgram = "A:\\SETUP.EXE";
constexpr const char* kDefaultWindowsDir = "C:\\WINDOWS";
constexpr uint32_t kDefaultDdeTimeoutMs = 30000;

// --program: the name GetModuleFileName reports (need not exist).
void SetProgramName(const std::string& dosPath);
const std::string& ProgramName();

// --windows-dir: where WIN.INI and PROGMAN.INI live; GetWindowsDirectory.
void SetWindowsDirectory(const std::string& dosPath);
const std::string& WindowsDirectory();
// Creates the Windows directory with its missing parents on the simulated
// PC. 0 or the DOS error that stopped it (15 when its drive is not mapped).
unsigned PrepareWindowsDirectory();

// --real-mode: GetWinFlags then lacks WF_PMODE.
void SetRealMode(bool realMode);
bool RealMode();

// --dde-timeout.
void SetDdeTimeoutMs(uint32_t ms);

// Puts every setting above back to its default (tests).
void ResetConfig();

// The instance rule: the first `build/setup` with a given program name and
// host folder of drive C holds a lock (flock on a file under /tmp named by a
// hash of the two; nothing is written into the drive folders) until it ends.
// Returns true for that first instance; false when another holder has it.
// Called once, at start-up: the lock stays with the process.
bool AcquireInstanceLock(const std::string& programName, const std::string& hostFolderOfC);
// The lock file of a program name and folder (tests remove it).
std::string InstanceLockPath(const std::string& programName, const std::string& hostFolderOfC);
// hPrevInstance for WinMain: 0 for the first instance; otherwise a handle
// that is not 0 and names no window or task of this process.
HINSTANCE PreviousInstance();
constexpr HINSTANCE kOtherInstance = 0xFFF0;

}  // namespace win::kernel
