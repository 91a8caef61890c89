// The standard control classes of the platform: BUTTON, STATIC, EDIT and
// LISTBOX, in the look and behaviour of Windows 3.0.
#pragma once

#include "windows.h"

namespace win::user {

// Registers the four classes as system classes (shared by every task; class
// names compare without regard to case). Called once at start-up by USER.
void RegisterControlClasses();

}  // namespace win::user

namespace win::user::controls {

// The window procedures, for USER's registration and for tests.
LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win::user::controls
