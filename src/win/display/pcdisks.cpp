// The strip's link to the simulated PC's disk changers.
//
// Kept in its own file so that the strip itself knows nothing of drives.
#include "display/diskstrip.h"
#include "dos/pc.h"

namespace win::display {

std::vector<DiskChanger> ListDiskChangers() {
  std::vector<DiskChanger> changers;
  const dos::Pc& pc = dos::Pc::Get();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    int count = pc.DiskCount(letter);
    if (count < 2) continue;
    const dos::Pc::WantedDisk& wanted = pc.Wanted();
    changers.push_back({letter, pc.CurrentDisk(letter), count, wanted.drive == letter ? wanted.disk : 0});
  }
  return changers;
}

bool ChangeDisk(char drive, int n) { return dos::Pc::Get().InsertDisk(drive, n); }

}  // namespace win::display
