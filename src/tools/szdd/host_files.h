// Host files for the szdd command. Each function returns false with one line
// of explanation in *error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace szdd {

bool ReadHostFile(const std::string& path, std::vector<uint8_t>* data, std::string* error);
// Replaces path with data; a failed write leaves path as it was.
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& data, std::string* error);
// Runs the setup program's own ExpandFile from in to out (both host files,
// handed to it as DOS handles of the simulated PC). out gets in's date and
// time; a failed expansion leaves no partial out behind.
bool ExpandHostFile(const std::string& in, const std::string& out, std::string* error);

}  // namespace szdd
