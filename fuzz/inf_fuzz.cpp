// The INF loader and every query on the image it makes: the file is any
// bytes; each section found is looked up, each of its lines taken apart by
// key, addressed value and field, with buffers of exactly limit + 1 bytes so
// that a write past the limit is caught.
#include <cstring>
#include <memory>
#include <string>

#include "harness.h"
#include "inf/inf.h"
#include "setupdlg/setupdlg.h"

namespace {

// The limit of the next query, from the input when it has bytes left.
int Limit(fuzz::Input& in) {
  static const int kLimits[] = {0, 1, 2, 8, 65, 149, 300};
  return kLimits[in.Byte() % (sizeof kLimits / sizeof kLimits[0])];
}

struct Buffer {
  explicit Buffer(int limit) : bytes(new char[limit + 1]), limit(limit) { std::memset(bytes.get(), 'x', limit + 1); }
  std::unique_ptr<char[]> bytes;
  int limit;
  void CheckTerminated() const {
    FUZZ_CHECK(std::memchr(bytes.get(), 0, limit + 1) != nullptr, "a query left its buffer unterminated");
  }
};

// The name of a header line "[name]" or "["name"]" as a caller would write it.
std::string HeaderName(const char* line) {
  const char* p = line + 1;
  bool quoted = *p == '"';
  if (quoted) ++p;
  std::string name;
  for (; *p && *p != ']' && !(quoted && *p == '"'); ++p) name.push_back(*p);
  return name;
}

void QueryLine(const char* section, const char* line, fuzz::Input& in) {
  for (int index = 0; index < 6; ++index) {
    Buffer field(Limit(in));
    if (InfGetFieldN(line, index, field.bytes.get(), field.limit)) field.CheckTerminated();
  }
  const char* eq = std::strchr(line, '=');
  if (eq == nullptr) return;
  std::string key(line, eq);
  Buffer value(Limit(in));
  BOOL found = InfGetKeyN(nullptr, section, key.c_str(), value.bytes.get(), value.limit);
  value.CheckTerminated();
  // The lines walked are those of the section the query finds, so a key
  // written there is found (the first line of that name answers).
  FUZZ_CHECK(found || key.empty(), "a key of the section is not found");
  std::string address = std::string(section) + "." + key;
  Buffer addressed(Limit(in));
  InfGetValueN(address.c_str(), addressed.bytes.get(), addressed.limit);
  addressed.CheckTerminated();
  // The value query may be handed its own address text as the buffer.
  std::string self = address;
  self.resize(self.size() + 160, '\0');
  InfGetValueN(self.data(), self.data(), 149);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::fs::path drive = fuzz::MapDrive('C');
  // The input is the file itself; the limits of the queries come from it.
  uint8_t seed = static_cast<uint8_t>(size ^ (size ? data[size / 2] : 0));
  fuzz::WriteHost(drive / "SETUP.INF", std::string_view(reinterpret_cast<const char*>(data), size));
  lstrcpyn(DestDir, "C:\\", kFullPathBytes);
  CurrentImage = nullptr;
  char* image = InfLoad("C:\\SETUP.INF");
  if (image == nullptr) return 0;
  FUZZ_CHECK(CurrentImage == image, "the first image did not become the current one");

  uint8_t limits[] = {seed, static_cast<uint8_t>(seed >> 3), static_cast<uint8_t>(seed * 7), static_cast<uint8_t>(seed + 5)};
  fuzz::Input queries(limits, sizeof limits);

  // Every line of the image, up to its end mark: the image is whole.
  const char* line = image;
  int headers = 0;
  for (int guard = 0; guard < 70000; ++guard) {
    if (*line == 0x1A) break;
    if (*line == '[' && headers++ < 64) {
      std::string name = HeaderName(line);
      const char* first = InfFindSection(image, name.c_str());
      int count = InfCountLines(first);
      FUZZ_CHECK(count >= 0, "negative line count");
      int taken = 0;
      for (const char* l = first; l != nullptr && taken < 64; l = InfNextLine(l), ++taken)
        QueryLine(name.c_str(), l, queries);
    }
    line += std::strlen(line) + 1;
  }

  // The queries the program itself makes, whatever the file holds.
  static const char* const kAddresses[] = {"dialog.caption", "data.defdir", "data.listbox", "data.modifyautoexec",
                                           "dialog.line0", "disks.1", "win.ini.x", ".", "a.", ".b"};
  for (const char* address : kAddresses) {
    Buffer b(149);
    InfGetValueN(address, b.bytes.get(), b.limit);
    b.CheckTerminated();
  }
  InfCountLines(InfFindSection(nullptr, "sections"));
  InfFindSection(nullptr, "");
  InfFindSection(nullptr, " ");
  InfGetKeyN(nullptr, "data", "", nullptr, 10);

  CurrentImage = nullptr;
  fuzz::FreeLocalAt(image);
  return 0;
}
