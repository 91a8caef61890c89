/*
 * Whole-file DOS input and output go through the Int21 wrappers, and Oem first turns each path
 * from the Windows character set to the OEM one. DosHandle owns one DOS handle and closes it on
 * every return, so the early exits of the read and write loops leave no handle open. Reads collect
 * the file in kBlock pieces until DOS moves zero bytes. Writes go to a new ~GRPxxxx.TMP beside the
 * target, which win::dos::ReplaceFile then moves over the target.
 */
#include "apps/progman/dos_files.h"

#include <algorithm>

#include "dos/services.h"
#include "windows.h"

namespace apps::progman {
namespace {

constexpr UINT kBlock = 4096;
constexpr int kTempTries = 64;
constexpr UINT kReadOnly = 0;

std::string Oem(const std::string& ansi) {
  std::string oem(ansi.size(), '\0');
  // The conversion keeps the length, so the output is sized to the input; the string's own
  // terminator ends c_str.
  AnsiToOemBuff(ansi.c_str(), oem.data(), static_cast<UINT>(ansi.size()));
  return oem;
}

class DosHandle {
 public:
  DosHandle() = default;
  ~DosHandle() { Close(); }
  DosHandle(const DosHandle&) = delete;
  DosHandle& operator=(const DosHandle&) = delete;
  HFILE* Out() { return &handle_; }
  HFILE get() const { return handle_; }
  // Closing an empty handle succeeds, and the handle is emptied even when DOS fails to close it,
  // so the destructor never tries it a second time.
  bool Close() {
    if (handle_ == HFILE_ERROR) return true;
    bool ok = Int21Close(handle_) == 0;
    handle_ = HFILE_ERROR;
    return ok;
  }

 private:
  HFILE handle_ = HFILE_ERROR;
};

bool WriteAll(HFILE handle, const std::vector<uint8_t>& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    // Each write is at most 0x8000 bytes. A count below the piece fails the whole write, because
    // DOS can move fewer bytes without reporting an error.
    UINT chunk = static_cast<UINT>(std::min<size_t>(bytes.size() - done, 0x8000));
    UINT moved = 0;
    if (Int21Write(handle, bytes.data() + done, chunk, &moved) || moved != chunk) return false;
    done += moved;
  }
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadDosFile(const std::string& path) {
  DosHandle file;
  if (Int21Open(Oem(path).c_str(), kReadOnly, file.Out())) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t block[kBlock];
  for (;;) {
    UINT moved = 0;
    if (Int21Read(file.get(), block, kBlock, &moved)) return std::nullopt;
    // Zero bytes moved marks the end of the file.
    if (moved == 0) break;
    bytes.insert(bytes.end(), block, block + moved);
  }
  return bytes;
}

bool WriteDosFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string target = Oem(path);
  const size_t cut = target.find_last_of("\\:");
  const std::string dir = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    char name[16];
    // The names run from ~GRP0000.TMP to ~GRP003F.TMP. Create-new refuses a name that exists, so a
    // leftover file is skipped and never overwritten.
    wsprintf(name, "~GRP%04X.TMP", attempt);
    const std::string temp = dir + name;
    DosHandle file;
    unsigned err = Int21CreateNew(temp.c_str(), 0, file.Out());
    if (err == DOSERR_FILE_EXISTS) continue;
    if (err) return false;
    bool ok = WriteAll(file.get(), bytes);
    // The close runs before the replace or the delete, even after a failed write, and a failed
    // close counts as a failed write.
    ok = file.Close() && ok;
    if (!ok || win::dos::ReplaceFile(temp.c_str(), target.c_str()) != 0) {
      Int21Delete(temp.c_str());
      return false;
    }
    return true;
  }
  // All 64 temporary names were taken.
  return false;
}

bool DeleteDosFile(const std::string& path) { return Int21Delete(Oem(path).c_str()) == 0; }

bool DosFileExists(const std::string& path) {
  UINT attributes = 0;
  return Int21GetAttributes(Oem(path).c_str(), &attributes) == 0;
}

}  // namespace apps::progman
