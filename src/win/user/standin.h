// Stand-in programs: the programs other than Setup that live on the
// simulated PC (Program Manager, Notepad). Each registers a start function by
// module name; WinExec("NAME args") makes a new task with its own instance
// and calls the function with the text after the program name. The function
// makes the program's windows and returns; from then on the platform
// dispatches the messages of those windows whenever the running task waits
// (GetMessage, WaitMessage, a modal loop, a message box). A stand-in has no
// loop of its own and should not start a modal loop of its own either.
#pragma once

#include <functional>
#include <string>

#include "windows.h"

namespace win::user {

using StandInStart = std::function<void(HINSTANCE instance, const char* args)>;

// Registers (or replaces) the program that WinExec starts for a module name;
// the name is compared without regard to case ("PROGMAN", "NOTEPAD").
void RegisterStandIn(const std::string& module, StandInStart start);

}  // namespace win::user
