// The stand-in programs that WinExec can start on the simulated PC.
#pragma once

// Registers every stand-in (Program Manager, Notepad) with the task manager,
// so that WinExec("PROGMAN"), WinExec("NOTEPAD file") start them.
void RegisterStandInPrograms();
