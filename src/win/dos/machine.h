// The state behind the DOS calls and Pc: drives, open files, searches,
// attributes, the fault plan. Internal to src/win/dos and src/win/kernel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dospath.h"
#include "dos/drive.h"
#include "dos/mapper.h"
#include "dos/pc.h"

namespace win::dos {

// DOS handles 0 to 4 belong to the standard devices; files get 5 and up.
// Twenty in all, as a DOS program has by default: a leak shows early.
constexpr int kFirstFileHandle = 5;
constexpr int kHandleCount = 20;

struct OpenHandle {
  int fd = -1;
  int drive = 0;
  unsigned mode = 0;  // 0 read, 1 write, 2 both
  bool append = false;
  std::string host;
  // Date and time set through the handle, put on the file again at close
  // unless a write came after them (then the write's own time stands).
  std::optional<std::pair<uint16_t, uint16_t>> stamp;
};

// DOS attributes of host files: the extended attribute user.dos.attrib when
// the host file system has them, else a table kept for the run.
class AttributeStore {
 public:
  uint8_t Get(const std::string& host, bool isDir) const;
  void Set(const std::string& host, uint8_t attributes);
  void Forget(const std::string& host);
  void Move(const std::string& from, const std::string& to);
  void Clear() { memory_.clear(); }

 private:
  std::map<std::string, uint8_t> memory_;
};

class FaultPlan {
 public:
  void Add(const Fault& fault);
  void Clear();
  // Counts one operation; the planned error when it is to fail (0 for a
  // full disk on a write), nullopt when it goes ahead.
  std::optional<unsigned> Next(FileOp op);
  int Count(FileOp op) const { return counts_[static_cast<size_t>(op)]; }

 private:
  struct Armed {
    Fault fault;
    int at;  // operation number at which it fires
  };
  std::array<int, static_cast<size_t>(FileOp::kCount)> counts_{};
  std::vector<Armed> armed_;
};

// One find-first: its matches, taken when it started.
struct Search {
  std::vector<HostEntry> matches;
  std::vector<uint8_t> attributes;
  size_t next = 0;
  uint32_t id = 0;
};

// Where a DOS path leads.
struct Resolved {
  Drive* drive = nullptr;
  DosPath dos;
  std::string dir;     // canonical host folder that holds the last component
  std::string host;    // the entry's target, or where a new entry would go
  std::string entry;   // the directory entry itself (equals host unless a link)
  std::string name;    // DOS form of the last component, "" for the root
  bool exists = false;
  bool isDir = false;
};

struct ResolveOptions {
  ParseOptions parse;
  bool wantFile = false;  // a trailing separator is then error 3
  bool find = false;      // the last component is a pattern: resolve only its folder
};

class Machine {
 public:
  static Machine& Get();
  void Reset();

  Drive* DriveAt(int drive0);
  const Drive* DriveAt(int drive0) const;
  Drive* DriveOf(char letter);
  // The drive of letter (A to Z), made on first mention.
  Drive& EnsureDrive(char letter);

  int currentDrive = 2;
  bool currentChosen = false;  // set once the program selected a drive
  unsigned errorMode = 0;
  std::function<bool(char)> critical;
  AttributeStore attributes;
  FaultPlan faults;

  // Picks the start-up current drive: C when mapped, else the lowest.
  void SettleCurrentDrive();

  // 0 when the drive holds a disk, else 21 after the critical-error rules.
  unsigned EnsureReady(Drive& drive);
  // Parses and maps a DOS path; runs EnsureReady. 0 or a DOS error.
  unsigned Resolve(std::string_view path, const ResolveOptions& options, Resolved& out);
  // The same without the critical-error handler, for tests and the host.
  unsigned ResolveQuiet(std::string_view path, const ResolveOptions& options, Resolved& out) const;

  // Open files.
  int AddFile(OpenHandle file);  // handle, or -1 when the table is full
  bool HasFreeHandle() const;
  OpenHandle* File(int handle);
  void CloseFile(int handle);
  int OpenCount() const;
  void CloseAll();

  // Searches.
  uint32_t StartSearch(Search search);  // its id
  Search* FindSearch(uint32_t id);

 private:
  unsigned ResolveOn(Drive& drive, const DosPath& dos, const ResolveOptions& options, Resolved& out) const;
  CurDirLookup CurDirs() const;

  std::array<std::unique_ptr<Drive>, 26> drives_;
  std::array<std::optional<OpenHandle>, kHandleCount> files_;
  static constexpr size_t kSearchSlots = 16;
  std::array<Search, kSearchSlots> searches_;
  uint32_t nextSearch_ = 1;
};

// Maps a host errno to a DOS error (ENOENT 2, ENOTDIR 3, EMFILE 4, EACCES 5...).
unsigned DosErrorOf(int hostErrno);

// DOS date and time words from a host time (UTC) and back. Times before
// 1980 give 1 January 1980; after 2107 the last day of 2107.
void ToDosTime(int64_t seconds, uint16_t& date, uint16_t& time);
int64_t FromDosTime(uint16_t date, uint16_t time);

}  // namespace win::dos
