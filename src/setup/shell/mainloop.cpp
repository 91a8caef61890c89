// The message pump, the exit request and the ways out of the process.
#include "resources/strings.h"
#include "shell/shell.h"

// Empties the queue without waiting; 0 once WM_QUIT was taken from it.
// Esc and F3 are caught ahead of every window and become the exit request,
// so they work whatever has the focus, also while MainDialog is hidden.
BOOL PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // A quit ends the loop at once, so that messages queued behind it cannot
    // hide it from the caller.
    if (msg.message == WM_QUIT) return 0;
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_F3)) {
      PostMessage(MainDialog, WM_COMMAND, kExitRequest, 0);
      continue;
    }
    // Only the main dialog gets dialog keys; the progress dialog does not.
    if (MainDialog && IsDialogMessage(MainDialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 1;
}

// Ends the process with 0 once the installation has finished; before that,
// asks first and ends with 255 on Yes. Returns 0 when the user stays.
BOOL ConfirmExit() {
  if (InstallFinished) DosExit(0);
  if (ShowMessage(0, MB_SYSTEMMODAL | MB_ICONEXCLAMATION | MB_YESNO, LoadText(IDS_CONFIRM_EXIT)) == IDYES) DosExit(255);
  return 0;
}

// Nothing is torn down: the system reclaims windows and memory with the task.
void DosExit(int code) { Int21Exit(static_cast<BYTE>(code)); }
