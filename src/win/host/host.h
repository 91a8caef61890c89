// The host: what runs around the program. Main parses the options, sets up
// the simulated PC, the display, the trace and the script, starts the tasks
// and calls the entry function (the program's WinMain) in the program task;
// the process then ends through the kernel's exit path with its result, so
// that `exit CODE` is traced once.
//
// Test programs can run the real platform around an entry function of their
// own; since the process ends at the end of Main (and DosExit ends it at
// once), run it in a child process (tests/support/run_in_child.h).
#pragma once

#include "rc/resources.h"
#include "windows.h"

namespace win::host {

using Entry = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Returns only for --help (0) and bad options (2, with one line on stderr);
// otherwise the process ends with the entry's result (or 3, see --help).
// resources: the program's compiled resources (LoadString, dialogs, icons).
int Main(int argc, char** argv, Entry entry, const rc::ResourceTable* resources = nullptr);

}  // namespace win::host
