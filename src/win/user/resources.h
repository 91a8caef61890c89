// Resources at run time: the compiled tables (src/win/rc) of each program,
// found through the instance handle.
#pragma once

#include "rc/resources.h"
#include "windows.h"

namespace win::user {

// The table of the task that the instance belongs to; the program's table for
// an instance that no task has (0 included), so that code written for the
// program's own instance always finds its resources.
const rc::ResourceTable* ResourcesOf(HINSTANCE instance);

}  // namespace win::user
