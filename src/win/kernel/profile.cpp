// Profile strings: WIN.INI and private initialization files on the simulated
// PC, read and written through the DOS layer so that drive rules (read-only,
// quotas, faults) hold for them as for any file.
#include <algorithm>
#include <optional>
#include <string>

#include "dos/services.h"
#include "kernel/config.h"
#include "kernel/inifile.h"
#include "script/trace.h"
#include "windows.h"

namespace {

constexpr UINT kReadBlock = 4096;
constexpr int kTempTries = 16;

// The DOS (OEM) path of an initialization file: a bare name lives in the
// Windows directory.
std::string IniPath(LPCSTR file) {
  std::string name = file ? file : "";
  if (name.find_first_of("\\/:") == std::string::npos) name = win::kernel::WindowsDirectory() + "\\" + name;
  std::string oem(name.size(), '\0');
  AnsiToOemBuff(name.c_str(), oem.data(), static_cast<UINT>(name.size()));
  return oem;
}

// The whole file; "" for a file that does not exist; nullopt when it exists
// but cannot be read (so that nobody writes over what they could not read).
std::optional<std::string> Load(const std::string& path) {
  HFILE h;
  unsigned err = Int21Open(path.c_str(), 0, &h);
  if (err == DOSERR_FILE_NOT_FOUND) return std::string();
  if (err) return std::nullopt;
  std::string text;
  char block[kReadBlock];
  for (;;) {
    UINT moved = 0;
    if (Int21Read(h, block, sizeof block, &moved)) {
      Int21Close(h);
      return std::nullopt;
    }
    if (moved == 0) break;
    text.append(block, moved);
  }
  Int21Close(h);
  return text;
}

// Writes text to a fresh name beside path, then puts it in path's place.
bool Store(const std::string& path, const std::string& text) {
  size_t cut = path.find_last_of("\\/:");
  std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    char name[16];
    wsprintfn(name, sizeof name, "~INI%04X.TMP", attempt);
    std::string temp = dir + name;
    HFILE h;
    unsigned err = Int21CreateNew(temp.c_str(), 0, &h);
    if (err == DOSERR_FILE_EXISTS) continue;
    if (err) return false;
    bool written = true;
    for (size_t done = 0; done < text.size() && written;) {
      UINT chunk = static_cast<UINT>(std::min<size_t>(text.size() - done, 0x8000));
      UINT moved = 0;
      written = Int21Write(h, text.data() + done, chunk, &moved) == 0 && moved == chunk;
      done += moved;
    }
    bool closed = Int21Close(h) == 0;
    if (!written || !closed || win::dos::ReplaceFile(temp.c_str(), path.c_str()) != 0) {
      Int21Delete(temp.c_str());
      return false;
    }
    return true;
  }
  return false;
}

BOOL Edit(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR value) {
  if (!section) return FALSE;
  auto text = Load(path);
  if (!text) return FALSE;
  auto edited = win::kernel::ini::Write(*text, section, key, value);
  if (!edited) return FALSE;
  if (*edited == *text) return TRUE;
  return Store(path, *edited);
}

// Writes names one after another, each with its terminating zero, and one
// more zero at the end. A list too long is cut to size - 2 characters and
// still ends in two zeros; the answer is the count without the last zero.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string all;
  for (const auto& name : names) {
    all += name;
    all += '\0';
  }
  all += '\0';
  if (all.size() <= static_cast<size_t>(size)) {
    std::copy(all.begin(), all.end(), buffer);
    return static_cast<int>(all.size()) - 1;
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::copy(all.begin(), all.begin() + (size - 2), buffer);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

int Get(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string text = Load(path).value_or(std::string());
  if (!section) return CopyList(win::kernel::ini::Sections(text), buffer, size);
  if (!key) return CopyList(win::kernel::ini::Keys(text, section), buffer, size);
  auto value = win::kernel::ini::Read(text, section, key);
  lstrcpyn(buffer, value ? value->c_str() : (def ? def : ""), size);
  return lstrlen(buffer);
}

}  // namespace

// Traced as `profile "SECTION" "KEY" "VALUE"` whether or not the write then
// succeeds; a null key or value (a removal) is left out of the event.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  std::string event = "profile " + win::trace::Quote(section ? section : "");
  if (key) event += " " + win::trace::Quote(key);
  if (key && value) event += " " + win::trace::Quote(value);
  win::trace::Event(event);
  return Edit(IniPath("WIN.INI"), section, key, value);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
  return Get(IniPath("WIN.INI"), section, key, def, buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!file || !file[0]) return FALSE;
  return Edit(IniPath(file), section, key, value);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
  if (!file || !file[0]) {
    if (buffer && size > 0) lstrcpyn(buffer, def ? def : "", size);
    return buffer && size > 0 ? lstrlen(buffer) : 0;
  }
  return Get(IniPath(file), section, key, def, buffer, size);
}
