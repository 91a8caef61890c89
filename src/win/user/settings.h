// Run settings that the host reads from its options and that parts of the
// platform (not the program) consult.
#pragma once

#include <string>

namespace win::user {

enum class ProgmanMode { Running, Stopped, Missing };

struct Settings {
  ProgmanMode progman = ProgmanMode::Running;  // --progman
  std::string name = "setup";  // the executable's name, first on every line to stderr
};

Settings& RunSettings();

}  // namespace win::user
