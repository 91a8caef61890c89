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
// Component arrays: count zero-filled entries from the local heap (nullptr
// for a count of 0 or when memory runs out), freed with FreeComponents.
ComponentEntry* AllocComponents(int count);
void FreeComponents(ComponentEntry* entries);
// Puts the focus into the directory field (11) with its whole text selected.
void SelectDirectoryField(HWND dialog);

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
// Whether "data.modifyautoexec" asks for the AUTOEXEC.BAT step in the list
// form (listForm) or the runtime form; the two read the value differently.
BOOL AutoexecUpdateWanted(BOOL listForm);
