// szdd: compresses files into the SZDD format that the setup program expands,
// and expands them again with the program's own expander.
//
//   szdd compress IN OUT   SZDD mode 'A'; an empty IN gives an empty OUT
//   szdd expand IN OUT     expands IN; a file that is not SZDD is copied
//
// Exit codes: 0 done, 1 failed (one line on stderr), 2 bad usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "compress.h"
#include "host_files.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "usage: szdd compress IN OUT   compress IN into the SZDD file OUT\n"
    "       szdd expand IN OUT     expand the SZDD file IN into OUT (other files are copied)\n"
    "       szdd --help\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "szdd: %s\n", message.c_str());
  return kFailed;
}

// The last character of the input's own name, which SZDD keeps because the
// compressed file's name usually ends in '_' in its place.
uint8_t LastNameChar(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  return name.empty() ? 0 : static_cast<uint8_t>(name.back());
}

int CompressCommand(const std::string& in, const std::string& out) {
  std::string error;
  std::vector<uint8_t> data;
  if (!szdd::ReadHostFile(in, &data, &error)) return Fail(error);
  std::vector<uint8_t> packed;
  if (!data.empty()) packed = szdd::Compress(data, LastNameChar(in));
  if (!szdd::WriteHostFile(out, packed, &error)) return Fail(error);
  return 0;
}

int ExpandCommand(const std::string& in, const std::string& out) {
  std::string error;
  if (!szdd::ExpandHostFile(in, out, &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string command = argc > 1 ? argv[1] : "";
  if (command != "compress" && command != "expand") {
    std::fprintf(stderr, "szdd: %s (see szdd --help)\n",
                 command.empty() ? "expected compress or expand" : ("unknown command: " + command).c_str());
    return kBadUsage;
  }
  if (argc != 4) {
    std::fprintf(stderr, "szdd: %s takes IN and OUT (see szdd --help)\n", command.c_str());
    return kBadUsage;
  }
  return command == "compress" ? CompressCommand(argv[2], argv[3]) : ExpandCommand(argv[2], argv[3]);
}
