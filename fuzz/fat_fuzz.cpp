// The FAT12/FAT16 reader on any image bytes: no crash, no read outside the
// image (ASan), and what it reports holds together: a file that is not
// marked damaged has exactly the bytes its entry gives, a damaged one never
// more; every listed name is a DOS name.
#include <cstdint>
#include <span>
#include <string>

#include "dos/fat/volume.h"
#include "harness.h"

namespace {

void CheckTree(const win::dos::fat::Entry& dir, int depth, size_t& entries, size_t& bytes) {
  FUZZ_CHECK(depth <= 40, "folders nest deeper than the reader allows");
  for (const auto& e : dir.children) {
    ++entries;
    // The name becomes a host file name in the disk's folder: it must name
    // one entry there and no other place. (Names DOS would not make, such
    // as CON or one with lower-case OEM letters, are then invisible to DOS.)
    FUZZ_CHECK(!e.name.empty() && e.name.size() <= 12, "a listed name is no 8.3 name");
    FUZZ_CHECK(e.name != "." && e.name != ".." && e.name.find_first_of(std::string("/\\\0", 3)) == std::string::npos,
               "a listed name that is a path");
    if (e.IsDir()) {
      FUZZ_CHECK(e.data.empty(), "a folder with file bytes");
      CheckTree(e, depth + 1, entries, bytes);
    } else {
      FUZZ_CHECK(e.children.empty(), "a file with entries");
      FUZZ_CHECK(e.data.size() <= e.size, "more bytes read than the entry gives");
      bytes += e.data.size();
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
  size_t entries = 0, bytes = 0;
  CheckTree(volume->root, 0, entries, bytes);
  // Each entry takes 32 bytes of the image, folders share no cluster, and
  // files cross-linked to one chain do not each get a copy of it: a crafted
  // image cannot make the reader hold more than the image itself.
  FUZZ_CHECK(entries <= size / 32, "more entries than the image can hold");
  FUZZ_CHECK(bytes <= size, "more file bytes than the image holds");
  return 0;
}
