// The Windows file calls: OpenFile and the _l* functions over the DOS
// handles, drive types, the critical-error mode.
//
// Names reach DOS as they are given (the program converts to OEM where it
// must), except OpenFile's, which takes Windows text: it upper-cases the name
// in the Windows character set for szPathName and converts it to OEM for DOS.
// szPathName stays in the Windows character set so that the program's own
// AnsiToOem of it gives the right DOS name.
#include <cstring>
#include <string>

#include "dos/machine.h"
#include "dos/services.h"
#include "windows.h"

namespace {

win::dos::Machine& M() { return win::dos::Machine::Get(); }

constexpr unsigned kAccessBits = 0x03;

win::dos::CurDirLookup CurDirs() {
  return [](int drive) -> std::optional<std::vector<std::string>> {
    const win::dos::Drive* d = M().DriveAt(drive);
    if (!d) return std::nullopt;
    return d->CurDir();
  };
}

HFILE Fail(OFSTRUCT* of, unsigned error) {
  of->nErrCode = static_cast<WORD>(error);
  return HFILE_ERROR;
}

}  // namespace

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
  if (!of) return HFILE_ERROR;
  char given[OFS_MAXPATHNAME];
  lstrcpyn(given, (style & OF_REOPEN) ? of->szPathName : name, sizeof given);
  std::memset(of, 0, sizeof *of);
  of->cBytes = sizeof *of;
  if (!name && !(style & OF_REOPEN)) return Fail(of, DOSERR_FILE_NOT_FOUND);

  win::dos::ParseOptions options;
  options.folding = win::dos::Folding::Ansi;
  win::dos::DosPath path;
  if (unsigned err = win::dos::ParseDosPath(given, M().currentDrive, CurDirs(), options, path)) return Fail(of, err);
  std::string full = path.Text();
  if (path.trailingSeparator && !path.parts.empty()) full += '\\';
  if (full.size() > win::dos::kMaxPathText) return Fail(of, DOSERR_PATH_NOT_FOUND);
  lstrcpyn(of->szPathName, full.c_str(), sizeof of->szPathName);
  of->fFixedDisk = M().DriveAt(path.drive)->Type() != win::dos::DriveType::Removable;
  if (style & OF_PARSE) return 0;

  char oem[OFS_MAXPATHNAME];
  AnsiToOem(of->szPathName, oem);
  HFILE handle = HFILE_ERROR;
  if (style & OF_DELETE) {
    if (unsigned err = Int21Delete(oem)) return Fail(of, err);
    return 1;
  }
  if (style & OF_EXIST) {
    if (unsigned err = Int21Open(oem, 0, &handle)) return Fail(of, err);
    Int21Close(handle);
    return handle;  // a closed handle, as Windows answers
  }
  unsigned err = (style & OF_CREATE) ? Int21Create(oem, 0, &handle) : Int21Open(oem, style & kAccessBits, &handle);
  if (err) return Fail(of, err);
  return handle;
}

HFILE _lopen(LPCSTR path, int mode) {
  HFILE handle = HFILE_ERROR;
  return Int21Open(path, static_cast<UINT>(mode) & kAccessBits, &handle) ? HFILE_ERROR : handle;
}

HFILE _lcreat(LPCSTR path, int attribute) {
  HFILE handle = HFILE_ERROR;
  return Int21Create(path, static_cast<UINT>(attribute), &handle) ? HFILE_ERROR : handle;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  UINT moved = 0;
  return Int21Read(file, buffer, count, &moved) ? static_cast<UINT>(-1) : moved;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  UINT moved = 0;
  return Int21Write(file, buffer, count, &moved) ? static_cast<UINT>(-1) : moved;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  DWORD position = 0;
  if (origin < 0 || Int21Seek(file, offset, static_cast<UINT>(origin), &position)) return -1;
  // Positions past 2 GB do not fit the signed answer.
  return position > 0x7FFFFFFF ? -1 : static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) { return Int21Close(file) ? HFILE_ERROR : 0; }

HFILE _open_append(LPCSTR path) {
  HFILE handle = HFILE_ERROR;
  return win::dos::OpenAppend(path, &handle) ? HFILE_ERROR : handle;
}

UINT GetDriveType(int drive) {
  const win::dos::Drive* d = M().DriveAt(drive);
  if (!d) return 1;
  return static_cast<UINT>(d->Type());
}

UINT SetErrorMode(UINT mode) {
  UINT previous = M().errorMode;
  M().errorMode = mode;
  return previous;
}
