// Joining and splitting DOS paths held in the program's fixed buffers.
#include "shell/shell.h"

static bool IsPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

// An empty path gets the name without a separator: callers that pass an empty
// directory (no destination yet, a source given without a directory) mean the
// current directory, and "\NAME" would name the root instead.
void PathAppend(LPSTR path, LPCSTR name, int size) {
  if (path == nullptr || name == nullptr || name[0] == '\0' || size <= 0) return;
  int length = lstrlen(path);
  if (length > 0 && !IsPathSeparator(path[length - 1])) lstrcatn(path, "\\", size);
  lstrcatn(path, name, size);
}

LPCSTR PathFileName(LPCSTR path) {
  LPCSTR name = path;
  for (LPCSTR p = path; *p != '\0'; ++p) {
    if (IsPathSeparator(*p)) name = p + 1;
  }
  return name;
}

LPSTR PathFileName(LPSTR path) { return const_cast<LPSTR>(PathFileName(static_cast<LPCSTR>(path))); }
