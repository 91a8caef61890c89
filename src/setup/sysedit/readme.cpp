// The read-me offer at the end of an installation: the file named by
// "data.readme", shown in Notepad when the user wants it.
#include "inf/inf.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"

namespace {

LPCSTR Text(UINT id, char (&buffer)[kTextBytes]) {
  if (!LoadText(id, buffer)) buffer[0] = '\0';
  return buffer;
}

BOOL HasBackslash(LPCSTR text) {
  for (; *text; ++text)
    if (*text == '\\') return TRUE;
  return FALSE;
}

}  // namespace

UINT OfferReadme() {
  char text[kTextBytes];
  char value[kTextBytes];
  if (!InfGetValue(Text(IDS_README_KEY, text), value, kTextBytes - 1)) return 0;
  char field[kTextBytes];
  if (!InfGetField(value, 1, field, kTextBytes - 1)) return 0;

  // A bare name lies in the destination; a path is taken as written.
  char path[kTextBytes];
  if (HasBackslash(field)) {
    lstrcpyn(path, field);
  } else {
    lstrcpyn(path, DestDir);
    PathAppend(path, field);
  }

  OFSTRUCT of;
  if (OpenFile(path, &of, OF_EXIST) == HFILE_ERROR) return 0;

  const int answer = ShowMessage(0, MB_SYSTEMMODAL | MB_ICONINFORMATION | MB_YESNO, Text(IDS_VIEW_README, text),
                                 of.szPathName);
  if (answer != IDYES) return static_cast<UINT>(answer);
  wsprintf(path, Text(IDS_NOTEPAD_CMD, text), of.szPathName);
  return WinExec(path, SW_SHOWNORMAL);
}
