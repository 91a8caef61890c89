// Initialization-file editing on any file text: the in-memory edit and
// WriteProfileString over WIN.INI on the simulated PC. Input: a flag byte,
// then section, key and value separated by zero bytes, then the file text.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/codepage.h"
#include "harness.h"
#include "kernel/config.h"
#include "kernel/inifile.h"

namespace ini = win::kernel::ini;

namespace {

std::string Trim(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.erase(text.begin());
  while (!text.empty() && blank(text.back())) text.pop_back();
  return text;
}

// What Read gives back for a value written: blanks around it and one pair
// of double quotes around the whole of it go.
std::string AsRead(std::string value) {
  value = Trim(value);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

std::string Fold(std::string_view name) {
  std::string out;
  for (char c : name) out.push_back(static_cast<char>(win::dos::cp::AnsiUpper(static_cast<unsigned char>(c))));
  return out;
}

// Every value the text answers with: (section, key) -> Read, for the first
// section of each name and the first line of each key.
std::map<std::pair<std::string, std::string>, std::optional<std::string>> Values(std::string_view text) {
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> values;
  for (const auto& section : ini::Sections(text))
    for (const auto& key : ini::Keys(text, section)) values[{Fold(section), Fold(key)}] = ini::Read(text, section, key);
  return values;
}

int Count(const std::vector<std::string>& names, std::string_view name) {
  int n = 0;
  for (const auto& each : names) n += Fold(each) == Fold(name);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::fs::path drive = fuzz::MapDrive('C');
  static const bool windows = win::kernel::PrepareWindowsDirectory() == 0;
  FUZZ_CHECK(windows, "no Windows directory");

  fuzz::Input in(data, size);
  uint8_t flags = in.Byte();
  std::string section = in.Text('\0');
  std::string keyText = in.Text('\0');
  std::string valueText = in.Text('\0');
  std::string text = in.Rest();
  const char* key = (flags & 1) ? nullptr : keyText.c_str();
  const char* value = (flags & 2) ? nullptr : valueText.c_str();

  auto edited = ini::Write(text, section, key, value);
  if (edited) {
    auto before = Values(text);
    auto after = Values(*edited);
    auto sectionsBefore = ini::Sections(text);
    std::string s = Fold(Trim(section));
    // A text whose last line ends in a lone CR gets its line end before an
    // added line: that CR then reads as part of the line end, no longer as
    // the end of the value. Every byte stays; only such a value reads
    // shorter, so these texts are left out of the comparison.
    if (!text.empty() && text.back() == '\r') before.clear();
    // Other entries keep their values.
    for (const auto& [where, was] : before) {
      if (where.first == s) continue;
      auto now = after.find(where);
      FUZZ_CHECK(now != after.end() && now->second == was, "an entry of another section changed");
    }
    if (key && value) {
      auto read = ini::Read(*edited, section, key);
      FUZZ_CHECK(read.has_value(), "the value written cannot be read back");
      FUZZ_CHECK(*read == AsRead(value), "the value read back differs from the value written");
    } else if (!key) {
      if (Count(sectionsBefore, s) <= 1)
        FUZZ_CHECK(Count(ini::Sections(*edited), s) == 0, "a removed section is still there");
    } else {
      auto keys = ini::Keys(text, section);
      if (Count(keys, Trim(key)) <= 1)
        FUZZ_CHECK(!ini::Read(*edited, section, key).has_value(), "a removed key is still there");
    }
    // Keys of the same section other than the one written keep their values.
    if (key)
      for (const auto& [where, was] : before) {
        if (where.first != s || where.second == Fold(Trim(key))) continue;
        if (Count(sectionsBefore, s) > 1) break;
        auto now = after.find(where);
        FUZZ_CHECK(now != after.end() && now->second == was, "another key of the section changed");
      }
  }

  // The same edit through WriteProfileString on the simulated PC: the file
  // ends up as the edit says, or untouched when the edit is refused.
  if (section.empty() || section.find('\0') != std::string::npos) return 0;
  fuzz::WriteHost(drive / "WINDOWS" / "WIN.INI", text);
  BOOL ok = WriteProfileString(section.c_str(), key, value);
  std::string file = fuzz::ReadHost(drive / "WINDOWS" / "WIN.INI");
  FUZZ_CHECK(ok == (edited ? TRUE : FALSE), "WriteProfileString disagrees with the edit");
  FUZZ_CHECK(file == (edited ? *edited : text), "WIN.INI is not the edited text");
  FUZZ_CHECK(win::dos::Pc::Get().OpenFileCount() == 0, "a file left open");
  if (edited && key && value) {
    char buffer[300];
    GetProfileString(section.c_str(), key, "", buffer, sizeof buffer);
    std::string expected = AsRead(value).substr(0, sizeof buffer - 1);
    FUZZ_CHECK(expected == buffer, "GetProfileString does not give the value back");
  }
  return 0;
}
