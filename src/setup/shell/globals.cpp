// The program-wide values, all in one place: every subsystem reads some of
// them, and keeping them here lets any part of the program be linked alone.
#include "inf/inf.h"
#include "progman/progman.h"
#include "progress/progress.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"
#include "sysedit/sysedit.h"
#include "transfer/component.h"

HINSTANCE hInstance;
HWND MainDialog;
char SourceDir[kPathBytes];
char InfDir[kTextBytes];
char Caption[kTextBytes];
char FiltersName[kTextBytes];
char LowMemoryText[kTextBytes];
WORD InstallFinished;
char SharedText[kTextBytes];

char* CurrentImage;

char DestDir[kFullPathBytes];
char DestDirOem[kFullPathBytes];

LPSTR PromptPath;
char PromptDisk;
LPSTR SaveCopyPath;

HWND ProgressWindow;

HWND DdeClientWindow;
HWND DdeServerWindow;
WORD DdeInitiating;
WORD DdeAckStatus;

HGLOBAL AutoexecText;
WORD AutoexecLoaded;
WORD AutoexecPending;
LPCSTR AutoexecCopyName = "NEWAUTO.BAT";
