// File transfer: DOS services, disk-prefixed names, the copy engine, single-file
// copy and append, SZDD expansion.
#pragma once

#include "windows.h"

// ---- DOS services -------------------------------------------------------
BOOL DosFindFirst(DOSFINDREC* record, LPCSTR pattern, UINT attributes);
UINT DosMakeDir(LPCSTR path);
UINT DosRename(LPCSTR oldPath, LPCSTR newPath);
UINT DosDelete(LPCSTR path);
UINT DosGetDrive();                  // 0 = A
UINT DosSelectDrive(UINT drive);     // 0 = A
LONG DosFreeSpace(UINT drive);       // 0 = current, 1 = A; -1 for an invalid drive
UINT DosGetCurDir(LPSTR buffer67);
UINT DosChangeDir(LPCSTR path);
BOOL DirExists(LPCSTR path);
int ListFixedDrives(WORD drives[26]);

// ---- copy engine --------------------------------------------------------
enum CopyCode : WORD {
  COPY_ERROR = 1,
  COPY_PROGRESS = 2,
  COPY_NEEDDISK = 3,
  COPY_QUERY = 4,
  COPY_BEGIN = 5,
  COPY_END = 6,
};
// text, when not null, is the engine's kPathBytes-byte path buffer, which the
// callback may rewrite (COPY_ERROR, COPY_NEEDDISK).
typedef WORD (*CopyCallback)(WORD code, WORD value, LPSTR text);

// Own result codes besides the DOS errors.
constexpr WORD kNoMemory = 8;
constexpr WORD kStopped = 18;
constexpr WORD kWriteError = 29;

// DiskDirectory: 1 and the disk's directory ('0': DestDir; others from
// [disks]), or 0 when the disk has no [disks] line. ResolveDiskPath: 1 and the
// path of a disk-prefixed filespec (any other filespec unchanged). Both write at most
// size - 1 characters; ResolveDiskPath returns 0 when its result did not fit
// and was cut, so that callers can refuse it rather than open a cut name.
BOOL DiskDirectory(char disk, LPSTR out, int size);
BOOL ResolveDiskPath(LPCSTR filespec, LPSTR out, int size);
WORD CopyFileList(LPCSTR source, LPCSTR destination, CopyCallback callback);
WORD CopyOneFile(LPCSTR source, LPCSTR destinationDir);
WORD AppendFile(LPCSTR source, LPCSTR target, CopyCallback callback);
BOOL AcquireCopyBuffer();
void ReleaseCopyBuffer();
// The block an append moves data through while it is held, and its size:
// 61440 bytes, or the first of the halvings down to 1 that the heap allows.
extern HGLOBAL CopyBuffer;
extern UINT CopyBufferSize;

// ---- SZDD expansion -----------------------------------------------------
constexpr LONG kExpandReadError = -3840;
constexpr LONG kExpandSeekError = -3841;
constexpr LONG kExpandDamaged = -3842;
constexpr LONG kExpandShortWrite = -3843;
constexpr LONG kExpandNoMemory = -3844;
LONG ExpandFile(HFILE source, HFILE destination);
