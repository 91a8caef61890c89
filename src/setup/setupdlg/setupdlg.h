// The main setup dialogs, the destination checks and the install sequence.
#pragma once

#include "transfer/component.h"

extern char DestDir[kFullPathBytes];     // typed destination, then fully qualified
extern char DestDirOem[kFullPathBytes];  // the same in the OEM character set

BOOL MRRTSETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MRGENSETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void InitSetupDialog(HWND dialog);
void UpdateContinueButton(HWND dialog, WORD code);
ComponentEntry* BuildComponentList(int* count);
void FillComponentList(HWND dialog);

LONG DriveFreeSpace(LPCSTR path);
LONG SpaceNeeded(const ComponentEntry* entries, int count);
BOOL CheckDiskSpace(HWND dialog, const ComponentEntry* entries, int count, LPCSTR destination);
BOOL PrepareDestination(HWND dialog, LPSTR path, LPSTR oemPath);
BOOL AssignDestinations(ComponentEntry* entries, int count, LPCSTR mainDestination);
BOOL HasProtectedFiles(const ComponentEntry* entry);
int AskComponentDirectory(LPCSTR displayName, ComponentEntry* entry);
BOOL MRCHOOSESUBDIRDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

BOOL InstallComponents(ComponentEntry* entries, int count);
BOOL InstallSelection(HWND dialog);
int FileCount(LPCSTR section);
