// Texts of the string table and the program's message boxes.
#include <cstdarg>

#include "shell/shell.h"

namespace {
constexpr int kMessageBytes = 300;
}

LPSTR LoadText(UINT id, LPSTR buffer) {
  LPSTR out = buffer ? buffer : SharedText;
  if (LoadString(hInstance, id, out, kTextBytes) == 0) return nullptr;
  return out;
}

// Formats into 300 bytes (longer texts are cut) and shows the box with
// Caption as its title: empty, not "Error", when the INF gives none.
int ShowMessage(HWND owner, UINT flags, LPCSTR format, ...) {
  char text[kMessageBytes];
  va_list args;
  va_start(args, format);
  wvsprintf(text, format ? format : "", args);
  va_end(args);
  return MessageBox(owner, text, Caption, flags);
}
