// The FAT12/FAT16 reader on any image bytes: no crash, no read outside the
// image (ASan), and what it reports holds together: a file that is not
// marked damaged has exactly the bytes its entry gives, a damaged one never
// more; every listed name is a DOS name.
#include <cstdint>
#include <span>

#include "dos/fat/volume.h"
#include "harness.h"

namespace {

void CheckTree(const win::dos::fat::Entry& dir, int depth) {
  FUZZ_CHECK(depth <= 40, "folders nest deeper than the reader allows");
  for (const auto& e : dir.children) {
    FUZZ_CHECK(!e.name.empty() && e.name.size() <= 12, "a listed name is no 8.3 name");
    if (e.IsDir()) {
      FUZZ_CHECK(e.data.empty(), "a folder with file bytes");
      CheckTree(e, depth + 1);
    } else {
      FUZZ_CHECK(e.children.empty(), "a file with entries");
      FUZZ_CHECK(e.data.size() <= e.size, "more bytes read than the entry gives");
      FUZZ_CHECK(e.damaged || e.data.size() == e.size, "a whole file with missing bytes");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto volume = win::dos::fat::ReadVolume(std::span<const uint8_t>(data, size));
  if (!volume) return 0;
  const auto& g = volume->geometry;
  FUZZ_CHECK(g.freeClusters <= g.clusters, "more free clusters than clusters");
  FUZZ_CHECK(volume->label.size() <= 12, "a label longer than 11 characters and a dot");
  CheckTree(volume->root, 0);
  return 0;
}
