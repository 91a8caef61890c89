// The system's "drive not ready" question: when the program touches a drive
// with no disk in it (and has not turned critical errors off with
// SetErrorMode), a system-modal box asks to put a disk in; Retry tries again,
// Cancel fails the DOS call with error 21.
#pragma once

namespace win::user {

// Makes the box the simulated PC's critical-error handler.
void InstallDriveNotReadyBox();

}  // namespace win::user
