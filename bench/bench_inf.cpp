// The INF in the process: loading an INF whose image is near the 60,000
// bytes the loader holds, and a mix of the queries the program makes of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_support.h"
#include "inf/inf.h"

namespace {

constexpr int kComponents = 24;

// An INF as a distribution would have it (CR LF, comments, quoted texts),
// grown with file lines until its image comes near the loader's limit.
std::string LargeInf() {
  std::string inf =
      "; Setup information of a large made-up distribution\r\n"
      "[dialog]\r\ncaption=\"Mirastel Office Setup\"\r\n"
      "line0=\"Welcome to Setup for Mirastel Office.\"\r\n"
      "complete=\"Mirastel Office is now installed.\"\r\n"
      "[data]\r\ndefdir=C:\\MIROFF\r\nshortname=Office\r\nmodifyautoexec=no\r\n"
      "[disks]\r\n1=.,\"Office Disk 1\"\r\n2=.,\"Office Disk 2\"\r\n3=.,\"Office Disk 3\"\r\n"
      "[sections]\r\n";
  for (int c = 0; c < kComponents; ++c) inf += "part" + std::to_string(c) + ",\"Component " + std::to_string(c) + "\",select\r\n";
  inf += "[destinations]\r\n";
  for (int c = 0; c < kComponents; ++c) inf += "part" + std::to_string(c) + ",0:\\PART" + std::to_string(c) + ",\"part " + std::to_string(c) + "\"\r\n";
  inf += "[needed.space]\r\n";
  for (int c = 0; c < kComponents; ++c) inf += "part" + std::to_string(c) + "=" + std::to_string(100000 + c * 4096) + "\r\n";
  // File lines, dealt out to the components in turn, until the file holds
  // 61,850 bytes: its image then comes to about 59,900 (the CRs, comments
  // and blanks go).
  constexpr size_t kTarget = 61850;
  std::string sections[kComponents];
  size_t size = inf.size();
  for (int file = 0; size < kTarget; ++file) {
    int c = file % kComponents;
    std::string header = sections[c].empty() ? "; part " + std::to_string(c) + "\r\n[part" + std::to_string(c) + "]\r\n" : "";
    char line[64];
    snprintf(line, sizeof line, "%d:F%05d.DAT,\"File %d of part %d\"\r\n", 1 + file % 3, file, file, c);
    sections[c] += header + line;
    size += header.size() + std::strlen(line);
  }
  for (const std::string& section : sections) inf += section;
  return inf;
}

// The image's length: up to and with its end mark 0, 0, 0x1A.
size_t ImageLength(const char* image) {
  size_t n = 0;
  while (!(image[n] == 0 && image[n + 1] == 0 && image[n + 2] == 0x1A)) ++n;
  return n + 3;
}

// Frees an image that InfLoad handed out (it keeps no handle of its own).
void FreeImage(char* image) {
  for (HLOCAL h = 1; h < 256; ++h) {
    if (LocalLock(h) == image) {
      LocalFree(h);
      break;
    }
    LocalUnlock(h);
  }
  if (CurrentImage == image) CurrentImage = nullptr;
}

void InfLoadLarge(benchmark::State& state) {
  bench::DriveA drive;
  std::string inf = LargeInf();
  drive.Put("SETUP.INF", inf.data(), inf.size());
  size_t length = 0;
  for (auto _ : state) {
    char* image = InfLoad("A:\\SETUP.INF");
    if (image == nullptr) {
      state.SkipWithError("InfLoad failed");
      break;
    }
    length = ImageLength(image);
    FreeImage(image);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(inf.size()));
  state.SetLabel("file " + std::to_string(inf.size()) + " bytes, image " + std::to_string(length) + " bytes");
}
BENCHMARK(InfLoadLarge)->Unit(benchmark::kMicrosecond);

// What the program asks while it runs: single values, a key of a late
// section, a field walk over one component's lines and a line count.
void InfQueryMix(benchmark::State& state) {
  bench::DriveA drive;
  std::string inf = LargeInf();
  drive.Put("SETUP.INF", inf.data(), inf.size());
  char* image = InfLoad("A:\\SETUP.INF");
  if (image == nullptr) {
    state.SkipWithError("InfLoad failed");
    return;
  }
  int queries = 0;
  for (auto _ : state) {
    char value[150];
    char field[66];
    int found = 0;
    found += InfGetValue("dialog.caption", value, 149);
    found += InfGetValue("data.defdir", value, 149);
    found += InfGetKey(image, "needed.space", "part23", value, 15);
    found += InfGetKey(image, "disks", "3", value, 2);
    LPCSTR line = InfFindSection(image, "part23");
    int lines = InfCountLines(line);
    for (; line != nullptr; line = InfNextLine(line)) found += InfGetField(line, 1, field, 65);
    benchmark::DoNotOptimize(found);
    queries = 6 + 2 * lines;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * queries);
  state.SetLabel(std::to_string(queries) + " queries a mix");
  FreeImage(image);
}
BENCHMARK(InfQueryMix)->Unit(benchmark::kMicrosecond);

}  // namespace
