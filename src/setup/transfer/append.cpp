// Appending the whole of one file to the end of another, existing file, and
// the transfer block that the append moves data through.
#include "shell/shell.h"
#include "transfer/transfer.h"

HGLOBAL CopyBuffer;
UINT CopyBufferSize;

namespace {

constexpr UINT kLargestCopyBlock = 61440;
constexpr UINT kReadFailed = static_cast<UINT>(-1);

BYTE* CopyBufferAddress;
int CopyBufferHolds;

// Resolves a filespec and converts it for DOS; false when the path does not fit
// (a cut path could open some other file).
bool ResolveForDos(LPCSTR filespec, char (&oem)[kPathBytes]) {
  char path[kPathBytes];
  if (!ResolveDiskPath(filespec, path, kPathBytes)) return false;
  AnsiToOem(path, oem);
  return true;
}

WORD AppendContents(HFILE in, HFILE out) {
  WORD date = 0, time = 0;
  _llseek(out, 0, 2);
  Int21GetFileTime(out, &date, &time);
  for (;;) {
    UINT count = _lread(in, CopyBufferAddress, CopyBufferSize);
    // A failed read must not pass for the end of the source.
    if (count == kReadFailed) return DOSERR_READ_FAULT;
    if (count == 0) {
      // The target keeps its own date and time.
      Int21SetFileTime(out, date, time);
      return 0;
    }
    if (_lwrite(out, CopyBufferAddress, count) != count) return kWriteError;
  }
}

}  // namespace

BOOL AcquireCopyBuffer() {
  if (CopyBufferHolds++ != 0) return TRUE;
  UINT size = kLargestCopyBlock;
  HGLOBAL block = 0;
  for (;;) {
    block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size);
    if (block != 0 || size == 1) break;
    size /= 2;
  }
  BYTE* address = block != 0 ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (address == nullptr) {
    if (block != 0) GlobalFree(block);
    CopyBufferHolds = 0;
    return FALSE;
  }
  CopyBuffer = block;
  CopyBufferAddress = address;
  CopyBufferSize = size;
  return TRUE;
}

void ReleaseCopyBuffer() {
  if (CopyBufferHolds <= 0) return;
  if (--CopyBufferHolds == 0 && CopyBuffer != 0) {
    GlobalUnlock(CopyBuffer);
    GlobalFree(CopyBuffer);
    CopyBuffer = 0;
    CopyBufferAddress = nullptr;
    CopyBufferSize = 0;
  }
}

// Sends COPY_BEGIN and COPY_PROGRESS 0 but neither COPY_PROGRESS 100 nor
// COPY_END: the component callback keeps its copying state until the next
// copy list ends.
WORD AppendFile(LPCSTR source, LPCSTR target, CopyCallback callback) {
  if (source == nullptr || source[0] == '\0' || target == nullptr || target[0] == '\0') return 0;
  WORD result = kNoMemory;
  if (AcquireCopyBuffer()) {
    callback(COPY_BEGIN, 0, nullptr);
    char text[kTextBytes];
    lstrcpyn(text, source);
    char sourcePath[kPathBytes], targetPath[kPathBytes];
    HFILE in = HFILE_ERROR, out = HFILE_ERROR;
    if (callback(COPY_PROGRESS, 0, text) == 0) {
      result = kStopped;
    } else if (!ResolveForDos(source, sourcePath) || !ResolveForDos(target, targetPath) ||
               (in = _lopen(sourcePath, OF_READ)) == HFILE_ERROR) {
      result = DOSERR_FILE_NOT_FOUND;
    } else if ((out = _open_append(targetPath)) == HFILE_ERROR) {
      result = DOSERR_FILE_NOT_FOUND;  // a missing target is not created
      _lclose(in);
    } else {
      result = AppendContents(in, out);
      if (_lclose(out) != 0 && result == 0) result = kWriteError;
      _lclose(in);
    }
  }
  ReleaseCopyBuffer();
  return result;
}
