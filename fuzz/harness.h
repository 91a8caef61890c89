// What every fuzz target shares: a private scratch folder for the simulated
// PC's drives (removed when the process ends), host file helpers, and the
// check that stops the run on a broken property. Header-only.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/pc.h"
#include "windows.h"

namespace fuzz {

namespace fs = std::filesystem;

// A broken property is a finding like a crash: print it and abort, so that
// libFuzzer keeps the input.
#define FUZZ_CHECK(cond, what)                                                   \
  do {                                                                           \
    if (!(cond)) {                                                               \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                              \
    }                                                                            \
  } while (0)

// One folder per process (libFuzzer's -jobs and -fork run several), on a
// memory file system when there is one: targets write a file per input.
inline const fs::path& Scratch() {
  static const fs::path folder = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "setup-fuzz-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return fs::path(buffer.data());
  }();
  return folder;
}

// A folder below the scratch folder, made on first use.
inline fs::path Folder(const std::string& name) {
  fs::path folder = Scratch() / name;
  fs::create_directories(folder);
  return folder;
}

inline void WriteHost(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::abort();
  }
}

inline std::string ReadHost(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Maps drive letter to a fresh folder of the scratch folder (once per
// process) and returns the folder.
inline fs::path MapDrive(char letter) {
  fs::path folder = Folder(std::string("drive-") + letter);
  if (!win::dos::Pc::Get().HasDrive(letter) && !win::dos::Pc::Get().AddDisk(letter, fs::canonical(folder).string())) {
    std::fprintf(stderr, "cannot map drive %c\n", letter);
    std::abort();
  }
  return fs::canonical(folder);
}

// Frees the local block whose data is at data (the program keeps its INF
// image for the whole run and so has no call for this). Handles are small
// integers; the block is one of the first ones.
inline void FreeLocalAt(const void* data) {
  for (HLOCAL h = 1; h < 0x400; ++h) {
    void* at = LocalLock(h);
    if (at == nullptr) continue;
    LocalUnlock(h);
    if (at == data) {
      while (LocalUnlock(h)) {
      }
      LocalFree(h);
      return;
    }
  }
}

// Reads the input as a sequence of parts: small numbers and texts cut at a
// separator byte, so that one input can drive several arguments.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data), size) {}
  bool empty() const { return pos_ >= data_.size(); }
  uint8_t Byte() { return empty() ? 0 : static_cast<uint8_t>(data_[pos_++]); }
  // Up to the next separator (dropped) or the end.
  std::string Text(char separator = '\n') {
    size_t end = data_.find(separator, pos_);
    if (end == std::string_view::npos) end = data_.size();
    std::string text(data_.substr(pos_, end - pos_));
    pos_ = end < data_.size() ? end + 1 : end;
    return text;
  }
  std::string Rest() {
    std::string text(data_.substr(pos_));
    pos_ = data_.size();
    return text;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace fuzz
