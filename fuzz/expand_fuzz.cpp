// ExpandFile on any source file: an SZDD stream however damaged, or any other
// bytes, which must come out unchanged.
#include <cstring>
#include <string>

#include "harness.h"
#include "kernel/memory.h"
#include "transfer/transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::fs::path drive = fuzz::MapDrive('C');
  std::string source(reinterpret_cast<const char*>(data), size);
  fuzz::WriteHost(drive / "IN", source);

  HFILE in = HFILE_ERROR, out = HFILE_ERROR;
  FUZZ_CHECK(Int21Open("C:\\IN", 0, &in) == 0, "cannot open the source");
  FUZZ_CHECK(Int21Create("C:\\OUT", 0, &out) == 0, "cannot create the destination");
  int blocks = win::kernel::LiveGlobalBlocks();
  LONG result = ExpandFile(in, out);
  FUZZ_CHECK(win::kernel::LiveGlobalBlocks() == blocks, "expansion buffers left behind");
  Int21Close(out);
  Int21Close(in);
  FUZZ_CHECK(win::dos::Pc::Get().OpenFileCount() == 0, "a file left open");

  std::string output = fuzz::ReadHost(drive / "OUT");
  bool szdd = size >= 14 && std::memcmp(data, "SZDD\x88\xF0\x27\x33", 8) == 0 && data[8] == 'A';
  if (!szdd) {
    FUZZ_CHECK(result == static_cast<LONG>(size), "a plain file was not copied whole");
    FUZZ_CHECK(output == source, "a plain file changed on the way");
    return 0;
  }
  // A stream decodes or fails with one of the expansion's own codes; a
  // success reports what it wrote.
  if (result >= 0) {
    FUZZ_CHECK(static_cast<size_t>(result) == output.size(), "the count differs from the bytes written");
    // At most 18 bytes for each 2 bytes of stream (plus flag bytes).
    FUZZ_CHECK(output.size() <= (size - 14) * 9 + 18, "more output than the stream can make");
  } else {
    FUZZ_CHECK(result == kExpandReadError || result == kExpandDamaged, "an unexpected failure code");
  }
  return 0;
}
