// The Program Manager stand-in: WinExec("PROGMAN") starts it, and the host
// starts it before the program when --progman is "running" (the default).
//
// Its main window has the class "Progman" and the title "Program Manager";
// it is placed behind every other window, so that it never hides the
// program's dialogs, and shows the groups with their items. It is a DDE
// server for service and topic "PROGMAN" (see dde_server.h) and keeps its
// groups in the Windows directory as Windows 3.x does (see group_store.h).
// On start it reads the groups that are there already.
//
// Test switch: with the environment variable MIRASTEL_PROGMAN set to "mute",
// it answers the initiation but never answers an execute, as a Program
// Manager that hangs.
#pragma once

#include "windows.h"

namespace apps::progman {

// Registers "PROGMAN" with the platform's task manager.
void Register();

// Starts Program Manager (or, when its window is there already, only shows
// it). Returns the main window, 0 when it could not be made.
HWND Start(HINSTANCE instance);

}  // namespace apps::progman
