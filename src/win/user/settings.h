// Run settings that the host reads from its options and that parts of the
// platform (not the program) consult.
#pragma once

namespace win::user {

enum class ProgmanMode { Running, Stopped, Missing };

struct Settings {
  ProgmanMode progman = ProgmanMode::Running;  // --progman
};

Settings& RunSettings();

}  // namespace win::user
