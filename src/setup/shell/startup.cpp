// The program's entry point and its start-up checks.
#include "inf/inf.h"
#include "progman/progman.h"
#include "progress/progress.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"

namespace {

constexpr int kRuntimeDialog = 12;
constexpr int kListDialog = 23;
constexpr UINT kStartupBox = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;

// SETUP.EXE -> SETUP.INF: the extension after the last backslash is replaced;
// a name without one simply gets ".INF".
void ReplaceExtension(char (&path)[kTextBytes]) {
  int i = lstrlen(path);
  while (i > 0 && path[i] != '.' && path[i] != '\\') --i;
  if (path[i] == '.') path[i] = '\0';
  if (LPCSTR ext = LoadText(IDS_INF_EXT)) lstrcatn(path, ext);
}

// Length of the directory part of a path, its trailing separator included.
int DirectoryLength(LPCSTR path) { return static_cast<int>(PathFileName(path) - path); }

// A value that is there and does not begin with n or N asks for the list form.
bool WantsListDialog() {
  char value[kTextBytes];
  LPCSTR key = LoadText(IDS_LISTBOX_KEY);
  if (!key || !InfGetValue(key, value, kTextBytes)) return false;
  return value[0] != '\0' && value[0] != 'n' && value[0] != 'N';
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR, int) {
  if (!StartSetup(instance, prevInstance)) return 0;
  while (PumpMessages()) WaitMessage();
  return 1;
}

// Returns 1 once MainDialog is up, 0 when start-up gave up (exit code 0);
// real mode and a second instance end the process with 255 right here.
BOOL StartSetup(HINSTANCE instance, HINSTANCE prevInstance) {
  hInstance = instance;

  if (!(GetWinFlags() & WF_PMODE)) {
    ShowMessage(0, kStartupBox, LoadText(IDS_REAL_MODE));
    DosExit(255);
  }
  if (prevInstance) {
    ShowMessage(0, kStartupBox, LoadText(IDS_ONE_INSTANCE));
    DosExit(255);
  }

  char infPath[kTextBytes];
  GetModuleFileName(instance, infPath, kTextBytes - 1);
  ReplaceExtension(infPath);

  OFSTRUCT of{};
  if (OpenFile(infPath, &of, OF_EXIST) < 0) {
    ShowMessage(0, kStartupBox, LoadText(IDS_NO_INF), infPath);
    return 0;
  }
  // SourceDir holds 65 characters. A longer directory cut to fit would name
  // another directory and every disk would be looked for in the wrong place,
  // so such a start is refused with the same message, naming the full path.
  if (DirectoryLength(of.szPathName) > kPathChars) {
    ShowMessage(0, kStartupBox, LoadText(IDS_NO_INF), of.szPathName);
    return 0;
  }

  if (!RegisterProgressClasses(prevInstance, instance)) return 0;
  if (!CreateDdeWindow(instance, prevInstance)) return 0;

  // A file that is there but cannot be loaded (a read error, no memory, an
  // image past its cap) is refused as a missing one is. Run on as an empty
  // INF, Setup would show its templates' key names, take "data.defdir" for
  // the destination, install nothing and end with 0 as if it had.
  if (InfLoad(of.szPathName) == nullptr) {
    ShowMessage(0, kStartupBox, LoadText(IDS_NO_INF), of.szPathName);
    return 0;
  }

  lstrcpyn(SourceDir, of.szPathName, DirectoryLength(of.szPathName) + 1);
  lstrcpyn(InfDir, SourceDir);

  if (LPCSTR key = LoadText(IDS_CAPTION_KEY)) InfGetValue(key, Caption, kTextBytes - 1);
  if (!LoadText(IDS_FILTERS, FiltersName)) return 0;
  if (!LoadText(IDS_LOW_MEMORY, LowMemoryText)) return 0;

  bool list = WantsListDialog();
  DLGPROC proc = MakeProcInstance(list ? MRGENSETUPDLGPROC : MRRTSETUPDLGPROC, hInstance);
  MainDialog = CreateDialog(hInstance, MAKEINTRESOURCE(list ? kListDialog : kRuntimeDialog), 0, proc);
  // Without its main dialog the program could only wait for a quit that
  // never comes, so it ends as the other silent start-up failures do.
  if (!MainDialog) return 0;
  ShowWindow(MainDialog, SW_SHOWNORMAL);
  return 1;
}
