// Copying one component of the INF, the copy callback that talks to the user,
// and the disk and missing-file prompts.
#pragma once

#include "shell/shell.h"

struct ComponentEntry {
  char section[kTextBytes];      // the component's INF section
  char destination[kTextBytes];  // empty until assigned: nothing is copied then
};

extern LPSTR PromptPath;   // path shown and rewritten by dialogs 13 and 15
extern char PromptDisk;    // the disk dialog 13 asks for
extern LPSTR SaveCopyPath; // the existing file dialog 21 offers to keep

BOOL CopyComponent(ComponentEntry* entry);
WORD ComponentCallback(WORD code, WORD value, LPSTR text);
WORD ReportCopyError(WORD code, LPSTR path);
// The text of ReportCopyError's box for an error other than a missing file:
// the error's own text (or "DOS Error #code"), a line break, "Out of disk
// space" for a write error with under 50,000 bytes free, then the path (cut
// at its start, behind "...", when the whole does not fit).
void BuildCopyErrorText(WORD code, LPCSTR path, LONG freeBytes, char (&text)[kTextBytes]);
int PromptForDisk(WORD disk, LPSTR path);
void TrimDotSlash(LPSTR path);

BOOL MRDISKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MRERRORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
