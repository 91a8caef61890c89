// Input: the focus, the active window, the mouse capture, the keyboard state,
// and the way keys, characters and clicks reach a queue, whether they come
// from the display or from a script.
#pragma once

#include "windows.h"

namespace win::user {

class Window;
struct Task;

// Keys and characters go to the focus window (or the active window when
// nothing has the focus), as posted messages of its task. A key with Alt down
// becomes WM_SYSKEYDOWN. Nothing is posted while no window can take it.
void InjectKey(int vk, bool down);
void InjectChar(unsigned char c);
// Mouse input at a screen position: to the capture window, else to the
// deepest enabled window under it; a click activates its top-level window.
// A click on a disabled window (an owner while its modal dialog runs) is
// dropped.
enum class MouseAction { Move, LeftDown, LeftUp };
void InjectMouse(MouseAction action, int x, int y);

// Takes the display's pending events into the input queue; true when any came.
bool PollDisplayInput();

// Keys and characters wait in one input queue of the system and go to the
// window that has the focus when the program takes them, as in Windows (a
// Tab that moves the focus sends the next key to the new focus). Takes the
// first input event if it is for the task and passes the filters.
bool TakeInput(MSG* out, const Task& task, HWND hwnd, UINT min, UINT max, bool remove);
bool InputPendingFor(const Task& task);

// Keeps GetKeyState in step with the key messages the program has taken.
void NoteKeyMessage(const MSG& msg);
// Whether the key is down as input was injected (not yet taken).
bool KeyHeld(int vk);

Window* FocusWindow();
Window* ActiveWindow();
// Activates a top-level window (WM_ACTIVATE to the old and the new one,
// brings it to the top, redraws both frames).
void Activate(Window* top);
// After a top-level window was hidden or destroyed: activates the owner, or
// else the topmost visible enabled top-level window.
void ActivateNext(Window* leaving);
// The window is going away: the focus and the capture leave it.
void ForgetWindow(Window* w);

// The system-modal window: while it is up, no other window takes input.
void SetSystemModal(Window* w);
Window* SystemModal();

void ResetInput();

}  // namespace win::user
