// The disk-changer strip under the emulated screen.
//
// A drive that was given several disks (--drive A=DIR1 --drive A=DIR2) is a
// disk changer. While a disk prompt is up the user must be able to swap disks,
// so the window shows, for every changer, which disk is in and how to change
// it: "A: Disk 1 of 2  [F11 next]". F11 moves the first changer to its next
// disk (after the last: back to the first), F12 the second; a click on an
// entry does the same for any changer.
//
// While a disk prompt asks for a disk that the changer holds (see
// dos::Pc::Wanted), the entry says so and its key or click puts that disk in
// at once: "A: Disk 1 of 2  Disk 2 wanted: press F11". Once it is in, the key
// cycles again.
#pragma once

#include <string>
#include <vector>

#include "gdi/surface.h"

namespace win::display {

struct DiskChanger {
  char drive;   // 'A'..'Z'
  int current;  // 1-based; 0 = no disk in the slot
  int count;    // more than 1
  int wanted = 0;  // the disk a prompt on screen asks for; 0 = none
};

// The changers of the simulated PC, in drive order.
std::vector<DiskChanger> ListDiskChangers();
// Puts disk n (1-based) into the drive; false when there is no such disk.
bool ChangeDisk(char drive, int n);

class DiskStrip {
 public:
  static constexpr int kHeight = 20;  // unscaled pixels
  static constexpr int kMaxKeyed = 2; // F11, F12

  // Lays the entries out for a strip of the given width.
  void Update(const std::vector<DiskChanger>& changers, int width);
  bool empty() const { return entries_.empty(); }

  // The text of entry i, e.g. "A: Disk 1 of 2  [F11 next]".
  std::string Label(size_t i) const;
  // The drive a key (virtual-key code) or a click at (x, y) inside the strip
  // changes, or 0.
  char DriveForKey(int vk) const;
  char DriveAt(int x, int y) const;
  // The disk a key or click puts in: the wanted one when it is not in yet,
  // else the one after the current one (1 after the last, and 1 when no
  // disk is in); 0 for a drive that is not a changer.
  int NextDisk(char drive) const;

  // Paints the strip into target (width x kHeight) in the system colours.
  void Paint(gdi::Surface& target) const;

 private:
  struct Entry {
    DiskChanger changer;
    int left;
    int right;
  };
  std::vector<Entry> entries_;
};

}  // namespace win::display
