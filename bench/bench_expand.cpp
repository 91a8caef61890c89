// ExpandFile in the process, without process start-up or host file copies:
// one 4 MiB SZDD file expanded from A: to A: again and again, and
// libmspack's expander on the same file.
#include <benchmark/benchmark.h>
#include <mspack.h>

#include "bench_support.h"
#include "compress.h"
#include "transfer/transfer.h"

namespace {

void ExpandFileFromDriveA(benchmark::State& state) {
  bench::DriveA drive;
  std::vector<uint8_t> plain = bench::MixedBytes(4u << 20);
  std::vector<uint8_t> packed = szdd::Compress(plain, 'N');
  drive.Put("PACKED.BI_", packed.data(), packed.size());
  for (auto _ : state) {
    HFILE source = HFILE_ERROR;
    HFILE target = HFILE_ERROR;
    if (Int21Open("A:\\PACKED.BI_", 0, &source) != 0 || Int21Create("A:\\PLAIN.BIN", 0, &target) != 0) {
      state.SkipWithError("cannot open the files on A:");
      break;
    }
    LONG written = ExpandFile(source, target);
    Int21Close(target);
    Int21Close(source);
    if (written != static_cast<LONG>(plain.size())) {
      state.SkipWithError("ExpandFile gave the wrong length");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
  state.SetLabel("stored " + std::to_string(packed.size()) + " of " + std::to_string(plain.size()) + " bytes");
}
BENCHMARK(ExpandFileFromDriveA)->Unit(benchmark::kMillisecond);

// The baseline side by side: libmspack's SZDD expander on the same file,
// host file to host file.
void MspackExpand(benchmark::State& state) {
  bench::DriveA drive;
  std::vector<uint8_t> plain = bench::MixedBytes(4u << 20);
  std::vector<uint8_t> packed = szdd::Compress(plain, 'N');
  drive.Put("PACKED.BI_", packed.data(), packed.size());
  std::string in = drive.HostPath("PACKED.BI_");
  std::string out = drive.HostPath("PLAIN.BIN");
  msszdd_decompressor* expander = mspack_create_szdd_decompressor(nullptr);
  for (auto _ : state) {
    if (expander == nullptr || expander->decompress(expander, in.c_str(), out.c_str()) != MSPACK_ERR_OK) {
      state.SkipWithError("libmspack failed");
      break;
    }
  }
  if (expander != nullptr) mspack_destroy_szdd_decompressor(expander);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(MspackExpand)->Unit(benchmark::kMillisecond);

}  // namespace
