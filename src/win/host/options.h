// The host's command line: every option of the platform, parsed and checked
// before anything runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dos/pc.h"
#include "user/settings.h"

namespace win::host {

enum class Ui { Default, Sdl, Headless };

struct Options {
  std::vector<std::pair<char, std::string>> drives;  // --drive X=DIR, in order
  std::vector<std::pair<char, dos::DriveType>> types;
  std::vector<char> readOnly;
  std::vector<char> writable;  // --writable X: the drive's images take writes
  std::vector<std::pair<char, uint64_t>> quotas;
  std::string program;     // empty: the kernel's default
  std::string windowsDir;  // empty: the kernel's default
  Ui ui = Ui::Default;
  int screenWidth = 640;
  int screenHeight = 480;
  int scale = 1;
  std::string script;
  bool unattended = false;
  std::string screenshots;
  std::string trace;
  bool realMode = false;
  user::ProgmanMode progman = user::ProgmanMode::Running;
  uint32_t ddeTimeoutMs = 30000;
  std::vector<dos::Fault> faults;  // --fault (tests only)
  bool help = false;
};

// Parses argv[1..]; false with *error set to one line naming the option.
// Options take their value as the next argument or after '='.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

// The text --help prints.
const char* Usage();

}  // namespace win::host
