// Whole-file reads and writes on the simulated PC for Program Manager's own
// files. Paths are in the Windows character set (as PROGMAN.INI holds them)
// and go to DOS in the OEM one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace apps::progman {

// The file's bytes; nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadDosFile(const std::string& path);
// Writes the bytes under a temporary name beside path, then puts that file
// in path's place in one step, so path holds either its old or its new
// contents. False (and no temporary file left) when any step fails.
bool WriteDosFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
bool DeleteDosFile(const std::string& path);
bool DosFileExists(const std::string& path);

}  // namespace apps::progman
