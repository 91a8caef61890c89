// SZDD compression followed by the setup program's own expansion: any data
// must come back byte for byte, whatever the match finder's effort.
#include <string>
#include <vector>

#include "compress.h"
#include "harness.h"
#include "transfer/transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::fs::path drive = fuzz::MapDrive('C');
  if (size < 1) return 0;
  // The first byte chooses the match finder's chain limit and the last
  // character of the name; the data is the rest.
  static const int kChains[] = {1, 2, 16, 256, szdd::kWindowSize};
  szdd::CompressOptions options;
  options.chainLimit = kChains[data[0] % 5];
  std::span<const uint8_t> plain(data + 1, size - 1);
  std::vector<uint8_t> packed = szdd::Compress(plain, data[0], options);
  FUZZ_CHECK(packed.size() >= szdd::kHeaderBytes, "no header");
  uint32_t stated = packed[10] | packed[11] << 8 | packed[12] << 16 | static_cast<uint32_t>(packed[13]) << 24;
  FUZZ_CHECK(stated == plain.size(), "the header states another length");
  // Optimal parse: never more than a literal for every byte and a flag byte
  // for every eight.
  FUZZ_CHECK(packed.size() <= szdd::kHeaderBytes + plain.size() + (plain.size() + 7) / 8, "the stream grew too much");

  fuzz::WriteHost(drive / "IN", std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
  HFILE in = HFILE_ERROR, out = HFILE_ERROR;
  FUZZ_CHECK(Int21Open("C:\\IN", 0, &in) == 0, "cannot open the source");
  FUZZ_CHECK(Int21Create("C:\\OUT", 0, &out) == 0, "cannot create the destination");
  LONG result = ExpandFile(in, out);
  Int21Close(out);
  Int21Close(in);
  // An empty stream has no byte to read, which the expander takes as a read
  // failure: the compressor writes a header only then.
  if (plain.empty()) return 0;
  FUZZ_CHECK(result == static_cast<LONG>(plain.size()), "the expansion did not give the length back");
  std::string output = fuzz::ReadHost(drive / "OUT");
  FUZZ_CHECK(output == std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()),
             "the round trip changed the data");
  return 0;
}
