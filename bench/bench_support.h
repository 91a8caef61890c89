// Shared pieces of the in-process benchmarks: a temporary folder mapped as
// drive A: of the simulated PC.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/pc.h"

namespace bench {

// A fresh host folder, mapped as drive A: for the object's life; removed with
// its contents at the end.
class DriveA {
 public:
  DriveA() {
    std::string pattern = (std::filesystem::temp_directory_path() / "setup-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = name.data();
    win::dos::Pc::Get().Reset();
    if (!win::dos::Pc::Get().AddDisk('A', folder_.string())) throw std::runtime_error("cannot map A:");
  }
  ~DriveA() {
    win::dos::Pc::Get().Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  DriveA(const DriveA&) = delete;
  DriveA& operator=(const DriveA&) = delete;

  // The host path of a file of the drive's root.
  std::string HostPath(const std::string& name) const { return (folder_ / name).string(); }

  // Writes a file of the drive's root under its DOS name.
  void Put(const std::string& name, const void* bytes, size_t size) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + name);
  }

 private:
  std::filesystem::path folder_;
};

// Deterministic bytes that compress about as a program's files do: runs of
// words from a small vocabulary (text, tables) between stretches of noise.
inline std::vector<uint8_t> MixedBytes(size_t size) {
  static const char* const kWords[] = {"setup ", "window ", "dialog ", "file ", "disk ", "program ",
                                       "\r\n", "Mirastel ", "= ", "0x0000, ", "\t", "return "};
  std::vector<uint8_t> out;
  out.reserve(size);
  uint32_t state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  while (out.size() < size) {
    if ((next() >> 16) % 8 == 0) {
      for (int i = (next() >> 16) % 200; i > 0 && out.size() < size; --i) out.push_back(static_cast<uint8_t>(next() >> 16));
    } else {
      for (int i = (next() >> 16) % 40; i > 0 && out.size() < size; --i) {
        for (const char* w = kWords[(next() >> 16) % 12]; *w != 0 && out.size() < size; ++w) out.push_back(static_cast<uint8_t>(*w));
      }
    }
  }
  return out;
}

}  // namespace bench
