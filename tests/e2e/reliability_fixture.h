// A small distribution on a simulated PC, for the reliability scenarios:
// two disks in drive A (compressed and plain files, a file to append, a
// saved copy, WIN.INI entries, two Program Manager groups, an AUTOEXEC.BAT
// change) and a drive C that already holds AUTOEXEC.BAT, WIN.INI, a
// settings file the installation replaces and a user's file it must never
// touch. Snapshots of the drive folders and the checks that a system file
// is whole. Header-only.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/setup_run.h"

namespace reliability {

namespace fs = std::filesystem;
using setup_test::SimulatedPc;

inline const std::string kOldAutoexec = "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\WINDOWS;C:\\DOS\r\nWIN\r\n";
inline const std::string kOldWinIni =
    "[windows]\r\nload=\r\nrun=\r\n\r\n[Extensions]\r\ntxt=notepad.exe ^.txt\r\n\r\n[intl]\r\nsCountry=United States\r\n";
inline const std::string kUserData = "the user's own data: never to be replaced\r\n";
inline const std::string kOldSettings = "[Mira]\r\nVersion=1.0\r\n";

inline std::string Lines(std::initializer_list<std::string> lines) { return setup_test::Inf(lines); }

inline std::string Inf() {
  return Lines({"[dialog]",
                "caption=\"Mira Setup\"",
                "line0=\"Welcome to Mira Setup.\"",
                "complete=\"Mira is installed.\"",
                "[data]",
                "defdir=C:\\MIRA",
                "shortname=Mira",
                "readme=README.TXT",
                "modifyautoexec=yes",
                "[disks]",
                "1=.,\"Mira Disk 1\"",
                "2=.,\"Mira Disk 2\"",
                "[sections]",
                "program,\"Program\",select",
                "extras,\"Extras\",select",
                "[destinations]",
                "program,0:,\"Mira\"",
                "extras,0:\\EXTRAS,\"the extras\"",
                "[needed.space]",
                "program=20000",
                "extras=8000",
                "[program]",
                "1:MIRA.EXE,\"Program\"",
                "1:MIRA.INI,\"Settings\",Save",
                "1:README.TXT,\"Read-me\"",
                "2:MIRA.HLP,\"Help\"",
                "[extras]",
                "2:SAMPLE.DAT,\"Sample\"",
                "2:NOTES.TXT,\"Notes\",,0:README.TXT",
                "[win.ini]",
                "Extensions,mir,\"MIRA.EXE ^.mir\"",
                "Mira,Sample,\"yes\"",
                "[progman.groups]",
                "\"Mira\"",
                "\"Mira Extras\"",
                "[\"Mira\"]",
                "\"Mira\",program,MIRA.EXE",
                "\"Read Me\",program,README.TXT",
                "[\"Mira Extras\"]",
                "Sample,extras,SAMPLE.DAT,MIRA.EXE,1"});
}

// Text of a given size with some repetition, so that compression has work.
inline std::string Filler(const std::string& seed, size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += seed + " line " + std::to_string(i * 7 % 23) + "\r\n";
  text.resize(size);
  return text;
}

// Runs build/szdd compress IN OUT.
inline void Compress(const fs::path& in, const fs::path& out) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(SZDD_BIN, SZDD_BIN, "compress", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("szdd compress failed for " + in.string());
}

// Every file of a folder tree: relative path -> content.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot Take(const fs::path& folder) {
  Snapshot files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string relative = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) files[relative] = "<link>";
    else if (entry.is_directory()) files[relative + "/"] = "";
    else files[relative] = setup_test::ReadHostFile(entry.path());
  }
  return files;
}

// The PC before the installation.
class Distribution {
 public:
  explicit Distribution(const std::string& inf = Inf()) {
    fs::path plain = pc_.root() / "plain";
    fs::create_directories(plain);
    auto packed = [&](int disk, const std::string& name, const std::string& content) {
      setup_test::WriteHostFile(plain / name, content);
      Compress(plain / name, pc_.Disk('A', disk) / name);
    };
    pc_.WriteFile("A:\\SETUP.INF", inf, 1);
    packed(1, "MIRA.EXE", Filler("MZ program", 9000));
    packed(1, "MIRA.INI", "[Mira]\r\nVersion=2.0\r\nGrid=1\r\n");
    pc_.WriteFile("A:\\README.TXT", Filler("read me", 1500), 1);
    packed(2, "MIRA.HLP", Filler("help text", 5000));
    packed(2, "SAMPLE.DAT", Filler("sample", 3000));
    pc_.WriteFile("A:\\NOTES.TXT", "Late notes, appended to the read-me.\r\n", 2);
    fs::remove_all(plain);
    pc_.WriteFile("C:\\AUTOEXEC.BAT", kOldAutoexec);
    pc_.WriteFile("C:\\WINDOWS\\WIN.INI", kOldWinIni);
    pc_.WriteFile("C:\\MIRA\\USER.DAT", kUserData);
    pc_.WriteFile("C:\\MIRA\\MIRA.INI", kOldSettings);
    disks_ = Take(pc_.root() / "A1");
    Snapshot two = Take(pc_.root() / "A2");
    disks_.insert(two.begin(), two.end());
    before_ = Take(C());
  }

  // Drive C back to what it held before any run.
  void ResetC() {
    fs::remove_all(C());
    fs::create_directories(C());
    for (const auto& [name, content] : before_) {
      if (!name.empty() && name.back() == '/') fs::create_directories(C() / name);
      else setup_test::WriteHostFile(C() / name, content);
    }
  }

  SimulatedPc& pc() { return pc_; }
  fs::path C() { return pc_.Disk('C'); }
  const Snapshot& Before() const { return before_; }
  // Both disks as they were made (disk 2's names do not clash with disk 1's).
  Snapshot Disks() {
    Snapshot now = Take(pc_.root() / "A1");
    Snapshot two = Take(pc_.root() / "A2");
    now.insert(two.begin(), two.end());
    return now;
  }
  const Snapshot& DisksBefore() const { return disks_; }

 private:
  SimulatedPc pc_;
  Snapshot disks_;
  Snapshot before_;
};

// Whether the user was told of a failure from trace line `from` on: a
// message box with the stop or exclamation icon (the question and
// information boxes of a normal run do not count), or the dialog that
// reports a file that cannot be copied or asks for a disk.
inline bool ShowsFailure(const setup_test::RunResult& r, size_t from = 0) {
  for (size_t i = from; i < r.traceLines.size(); ++i) {
    const std::string& line = r.traceLines[i];
    if (line == "dialog 15 shown" || line == "dialog 13 shown") return true;
    size_t flags = line.rfind(" 0x");
    if (line.rfind("message ", 0) != 0 || flags == std::string::npos) continue;
    unsigned icon = std::stoul(line.substr(flags + 3, 4), nullptr, 16) & 0xF0;
    if (icon == 0x10 || icon == 0x30) return true;  // MB_ICONHAND, MB_ICONEXCLAMATION
  }
  return false;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An initialization file edited in whole steps: each of its lines is a line
// of the old or of the new file, and every line the two share is still
// there. A torn or cut file fails this.
inline bool WholeIniFile(const std::string& now, const std::string& before, const std::string& after) {
  if (now == before || now == after) return true;
  auto oldLines = SplitLines(before), newLines = SplitLines(after), nowLines = SplitLines(now);
  std::multiset<std::string> known(oldLines.begin(), oldLines.end());
  known.insert(newLines.begin(), newLines.end());
  for (const auto& line : nowLines)
    if (!known.count(line)) return false;
  std::set<std::string> nowSet(nowLines.begin(), nowLines.end()), newSet(newLines.begin(), newLines.end());
  for (const auto& line : oldLines)
    if (newSet.count(line) && !nowSet.count(line)) return false;
  return !now.empty() && (now.back() == '\n');
}

// An initialization file of whole lines only: headers, keys, comments and
// blank lines, the last one ended.
inline bool WellFormedIni(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  for (std::string line : SplitLines(text)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool header = !line.empty() && line[0] == '[' && line.find(']') != std::string::npos;
    if (!line.empty() && !header && line[0] != ';' && line.find('=') == std::string::npos) return false;
  }
  return true;
}

// A Windows 3.0 group file that is whole: its magic, its stated size and
// its checksum (every 16-bit word of the file sums to 0) hold.
inline bool WholeGroupFile(const std::string& bytes) {
  if (bytes.size() < 34 || bytes.compare(0, 4, "PMCC") != 0) return false;
  auto word = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  if (word(6) != bytes.size()) return false;
  uint16_t sum = 0;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) sum = static_cast<uint16_t>(sum + word(at));
  if (bytes.size() % 2) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(bytes.back()));
  return sum == 0;
}

// The drive C files whose wholeness matters, checked against the PC before
// and after a complete installation. Returns what is wrong ("" when all is
// well).
inline std::string CheckSystemFiles(const Snapshot& now, const Snapshot& before, const Snapshot& after) {
  auto get = [](const Snapshot& s, const std::string& name) -> const std::string* {
    auto it = s.find(name);
    return it == s.end() ? nullptr : &it->second;
  };
  std::string problems;
  const std::string* autoexec = get(now, "AUTOEXEC.BAT");
  if (!autoexec) problems += "AUTOEXEC.BAT is gone; ";
  else if (*autoexec != before.at("AUTOEXEC.BAT") && (!get(after, "AUTOEXEC.BAT") || *autoexec != after.at("AUTOEXEC.BAT")))
    problems += "AUTOEXEC.BAT is neither old nor new; ";
  if (const std::string* old = get(now, "OLDAUTO.BAT"); old && *old != before.at("AUTOEXEC.BAT"))
    problems += "OLDAUTO.BAT is not the old AUTOEXEC.BAT; ";
  const std::string* winIni = get(now, "WINDOWS/WIN.INI");
  if (!winIni) problems += "WIN.INI is gone; ";
  else if (!WholeIniFile(*winIni, before.at("WINDOWS/WIN.INI"), after.at("WINDOWS/WIN.INI")))
    problems += "WIN.INI is torn; ";
  if (const std::string* progman = get(now, "WINDOWS/PROGMAN.INI"))
    if (!WellFormedIni(*progman)) problems += "PROGMAN.INI is torn; ";
  for (const auto& [name, bytes] : now)
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".GRP") == 0 && !WholeGroupFile(bytes))
      problems += name + " is torn; ";
  if (get(now, "MIRA/USER.DAT") == nullptr || now.at("MIRA/USER.DAT") != kUserData) problems += "USER.DAT changed; ";
  return problems;
}

}  // namespace reliability
