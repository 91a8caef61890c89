// Drives of the simulated PC on fresh temporary folders, for unit tests that
// run the program's own code in process. Header-only.
//
//   dos_test::Drives drives;                 // the PC is reset now and at the end
//   auto c = drives.AddDisk('C');            // C: is a new empty folder
//   dos_test::Write(c / "SETUP.INF", "[dialog]\r\n");
//   Int21SelectDisk(2);
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dos/pc.h"

namespace dos_test {

namespace fs = std::filesystem;

class Drives {
 public:
  Drives() { win::dos::Pc::Get().Reset(); }
  ~Drives() {
    win::dos::Pc::Get().Reset();
    std::error_code ec;
    for (const auto& folder : folders_) fs::remove_all(folder, ec);
  }
  Drives(const Drives&) = delete;
  Drives& operator=(const Drives&) = delete;

  // A new empty folder, mapped as the next disk of drive letter (the first
  // one is the inserted disk).
  fs::path AddDisk(char letter) {
    std::string pattern = (fs::temp_directory_path() / "dos-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    fs::path folder = buffer.data();
    folders_.push_back(folder);
    if (!win::dos::Pc::Get().AddDisk(letter, folder.string())) throw std::runtime_error("AddDisk failed");
    return folder;
  }

 private:
  std::vector<fs::path> folders_;
};

inline void Write(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace dos_test
