// WinExec: starting the stand-in programs by module name.
#include <algorithm>
#include <cctype>
#include <string>

#include "script/trace.h"
#include "user/settings.h"
#include "user/task.h"

namespace win::user {

Settings& RunSettings() {
  static Settings settings;
  return settings;
}

namespace {

constexpr UINT kFileNotFound = 2;

// The module name of a command line: its first word, without directory and
// extension, upper case ("C:\WINDOWS\notepad.exe x.txt" -> "NOTEPAD").
std::string ModuleOf(const std::string& command, std::string* args) {
  size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  size_t end = std::min(command.find(' ', start), command.size());
  std::string program = command.substr(start, end - start);
  size_t rest = command.find_first_not_of(' ', end);
  *args = rest == std::string::npos ? "" : command.substr(rest);
  size_t slash = program.find_last_of("\\/:");
  if (slash != std::string::npos) program = program.substr(slash + 1);
  size_t dot = program.find('.');
  if (dot != std::string::npos) program = program.substr(0, dot);
  for (char& c : program) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return program;
}

}  // namespace

UINT StartStandIn(const std::string& command) {
  std::string args;
  std::string module = ModuleOf(command, &args);
  if (module.empty()) return kFileNotFound;
  // Program Manager can be made absent for a run (--progman missing).
  if (module == "PROGMAN" && RunSettings().progman == ProgmanMode::Missing) return kFileNotFound;
  const StandInStart* start = Tasks::Get().FindStandIn(module);
  if (!start) return kFileNotFound;
  Task& task = Tasks::Get().Create(module, nullptr);
  {
    TaskSwitch to(&task);
    (*start)(task.instance, args.c_str());
  }
  return task.instance;
}

}  // namespace win::user

using namespace win::user;

UINT WinExec(LPCSTR cmdLine, UINT) {
  std::string command = cmdLine ? cmdLine : "";
  UINT result = StartStandIn(command);
  if (win::trace::Enabled()) {
    win::trace::Event("exec " + win::trace::Quote(command) + " -> " + std::to_string(result));
  }
  return result;
}
