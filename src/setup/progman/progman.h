// Program Manager groups: the DDE conversation and the groups of the INF.
#pragma once

#include "transfer/component.h"

extern HWND DdeClientWindow;
extern HWND DdeServerWindow;
extern WORD DdeInitiating;
extern WORD DdeAckStatus;

// The longest group name that "[deletegroup(%s)]" and "[creategroup(%s)]"
// hold in their 150-byte buffer. A longer name is refused, not cut: cut, it
// would name another group.
constexpr int kMaxGroupNameChars = 134;

HWND CreateDdeWindow(HINSTANCE instance, HINSTANCE prevInstance);
LRESULT DDEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void DdeConnect(LPCSTR application, LPCSTR topic);
WORD DdeExecute(LPCSTR command);
BOOL DdeDisconnect();
BOOL ProgmanCreateGroup(LPCSTR group);
WORD ProgmanAddItem(LPCSTR name, LPCSTR commandLine, LPCSTR iconPath, int iconIndex);
BOOL BuildGroups(int count, const ComponentEntry* entries);
BOOL FindComponentDestination(LPSTR result, int size, LPCSTR component, int count, const ComponentEntry* entries);
