// The strip's link to the simulated PC's disk changers.
//
// Kept in its own file so that the strip itself knows nothing of drives.
#include "display/diskstrip.h"

namespace win::display {

// Wired to the simulated PC once its interface is in place; until then no
// drive has a changer and nothing can be changed.
std::vector<DiskChanger> ListDiskChangers() { return {}; }

bool ChangeDisk(char drive, int n) {
  (void)drive;
  (void)n;
  return false;
}

}  // namespace win::display
