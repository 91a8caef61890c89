// The Notepad stand-in: WinExec("NOTEPAD X:\DIR\FILE.TXT") opens a window of
// its own showing that file of the simulated PC.
#pragma once

#include "windows.h"

namespace apps::notepad {

// Registers "NOTEPAD" with the platform's task manager.
void Register();

// Starts one Notepad: a top-level window of class "Notepad", titled
// "Notepad - NAME", showing the file the command line names (a DOS path,
// read through OpenFile and _lread, OEM text shown in the Windows character
// set). A file that cannot be read opens the window all the same, saying
// "Cannot find file NAME." in it. Returns the window, 0 when it could not be
// created.
HWND Start(HINSTANCE instance, LPCSTR commandLine, int show);

}  // namespace apps::notepad
