// DOS-level services the KERNEL side needs besides the Int21* calls of
// windows.h. Paths are OEM text; results are 0 or a DOS error.
#pragma once

#include "windows.h"

namespace win::dos {

// The C run-time's open(path, O_RDWR | O_APPEND): an existing file, read and
// write, every write at its end. 2 when it does not exist.
unsigned OpenAppend(LPCSTR path, HFILE* handle);

// Puts the file from in the place of the file to, in one step: to keeps
// either its old or its new contents, never a mix or nothing. Both on one
// drive; to need not exist. Read-only drives refuse with 5.
unsigned ReplaceFile(LPCSTR from, LPCSTR to);

// Error 25 of DOS: a seek to before the start of a file.
constexpr unsigned kSeekError = 25;
// Error 12 of DOS: an open mode other than read, write or both.
constexpr unsigned kInvalidAccess = 12;

}  // namespace win::dos
