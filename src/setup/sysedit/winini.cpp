// WIN.INI entries of the INF section [win.ini]: one WriteProfileString per
// line; a line with a fourth field names a file and is written only when that
// file was installed.
#include "inf/inf.h"
#include "resources/strings.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"

namespace {

// Room MakeFilterValue keeps for the '\', the ',' and the terminating zero.
constexpr int kValueSlack = 5;

// The first n characters of text and prefix are the same, letter case aside.
bool StartsWithNoCase(LPCSTR text, LPCSTR prefix) {
  for (; *prefix; ++prefix, ++text)
    if (!*text || AnsiUpperChar(*text) != AnsiUpperChar(*prefix)) return false;
  return true;
}

// A field that exists and is not empty: an entry without a section or a key
// name would be a line WIN.INI cannot hold.
bool TakeName(LPCSTR line, int index, char (&buffer)[kTextBytes]) {
  return InfGetField(line, index, buffer, kTextBytes) && buffer[0];
}

}  // namespace

BOOL MakeFilterValue(LPSTR value, LPCSTR extra, LPCSTR directory) {
  if (!directory) directory = "";
  if (lstrlen(directory) + lstrlen(value) + lstrlen(extra) + kValueSlack >= kTextBytes) return FALSE;
  char prefix[kTextBytes];
  if (!LoadText(IDS_FILTERS_PREFIX, prefix)) return FALSE;

  if (StartsWithNoCase(value, prefix)) {
    char name[kTextBytes];
    lstrcpyn(name, value + lstrlen(prefix));
    lstrcpyn(value, directory, kTextBytes);
    // A filters directory at a drive root already ends in its backslash; an
    // empty one leaves "\NAME", the root of the current drive.
    int n = lstrlen(value);
    if (n == 0 || value[n - 1] != '\\') lstrcatn(value, "\\", kTextBytes);
    lstrcatn(value, name, kTextBytes);
  }

  char oem[kTextBytes];
  lstrcpyn(oem, value);
  AnsiToOem(oem, oem);
  HFILE file = _lopen(oem, OF_READ);
  if (file == HFILE_ERROR) return FALSE;
  _lclose(file);

  AnsiLowerBuff(value, static_cast<UINT>(lstrlen(value)));
  lstrcatn(value, ",", kTextBytes);
  lstrcatn(value, extra, kTextBytes);
  return TRUE;
}

void WriteWinIniEntries(LPCSTR filtersDir) {
  char sectionName[kTextBytes];
  if (!LoadText(IDS_WININI, sectionName)) return;
  for (LPCSTR line = InfFindSection(CurrentImage, sectionName); line; line = InfNextLine(line)) {
    char section[kTextBytes];
    char key[kTextBytes];
    char value[kTextBytes];
    char extra[kTextBytes];
    if (!TakeName(line, 1, section) || !TakeName(line, 2, key) || !InfGetField(line, 3, value, kTextBytes)) continue;
    if (!InfGetField(line, 4, extra, kTextBytes)) {
      WriteProfileString(section, key, value);
    } else if (MakeFilterValue(value, extra, filtersDir)) {
      WriteProfileString(section, key, value);
    }
  }
}
