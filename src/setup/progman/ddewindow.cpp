// The DDE conversation with Program Manager: the hidden client window, the
// initiation, and one command at a time with a bounded wait for its answer.
#include "progman/progman.h"

namespace {

constexpr char kDdeClass[] = "ddeClass";
constexpr char kProgmanClass[] = "Progman";
constexpr WORD kAckBit = 0x8000;
constexpr UINT kDataSegment = static_cast<UINT>(-1);
constexpr UINT kWaitTimer = 1;

// The block of the command whose answer is awaited; 0 outside a wait. A
// negative acknowledgement frees it in DDEWNDPROC; every other end of the
// wait leaves it to DdeExecute. An acknowledgement that names any other
// block (a late answer to a command whose wait timed out, whose block is
// gone and whose handle may name a newer block by now) frees nothing.
HGLOBAL PendingCommand;

// Sends the initiation to Program Manager's main window, if there is one;
// its answer arrives inside the send and sets DdeServerWindow.
void Initiate(ATOM application, ATOM topic) {
  HWND progman = FindWindow(kProgmanClass, nullptr);
  if (!progman) return;
  DdeInitiating = 1;
  SendMessage(progman, WM_DDE_INITIATE, DdeClientWindow, MAKELONG(application, topic));
  DdeInitiating = 0;
}

// Takes DDE messages only, for any window of the program, until the server
// answers or the time-out passes; everything else stays queued. The timer
// is there so that a wait with nothing to do ends at the time-out (it also
// lets the simulated clock of a headless run move on to it); WM_TIMER is
// not a DDE message, so the timer's message is never taken here.
WORD WaitForAnswer() {
  const DWORD timeout = GetDdeTimeoutMs();
  const DWORD start = GetTickCount();
  SetTimer(DdeClientWindow, kWaitTimer, static_cast<UINT>(timeout > 0xFFFF ? 0xFFFF : timeout), nullptr);
  WORD result = 0;
  for (;;) {
    MSG msg;
    if (PeekMessage(&msg, 0, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      if (msg.wParam != DdeServerWindow) continue;
      if (msg.message == WM_DDE_ACK) {
        result = DdeAckStatus;
        break;
      }
      if (msg.message == WM_DDE_DATA) {
        result = 1;
        break;
      }
      if (msg.message == WM_DDE_TERMINATE) break;
      continue;
    }
    if (GetTickCount() - start >= timeout) break;
    WaitMessage();
  }
  KillTimer(DdeClientWindow, kWaitTimer);
  return result;
}

}  // namespace

LRESULT DDEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_TERMINATE:
      // With no conversation there is nobody to answer (a post to window 0
      // would land in the program's own queue).
      if (DdeServerWindow) PostMessage(DdeServerWindow, WM_DDE_TERMINATE, DdeClientWindow, 0);
      return 1;
    case WM_DDE_ACK:
      if (DdeInitiating) {
        DdeServerWindow = wParam;
        GlobalDeleteAtom(HIWORD(lParam));
        GlobalDeleteAtom(LOWORD(lParam));
        return 0;
      }
      DdeAckStatus = LOWORD(lParam) & kAckBit;
      if (!DdeAckStatus && PendingCommand && HIWORD(lParam) == PendingCommand) {
        GlobalFree(PendingCommand);
        PendingCommand = 0;
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The class is registered by the first instance only (a failure shows as a
// window that cannot be made); the window is never shown. Returns 0 when
// the window cannot be made.
HWND CreateDdeWindow(HINSTANCE instance, HINSTANCE prevInstance) {
  if (!prevInstance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DDEWNDPROC;
    wc.hInstance = instance;
    wc.lpszClassName = kDdeClass;
    RegisterClass(&wc);
  }
  DdeClientWindow = CreateWindow(kDdeClass, nullptr, 0, 0, 0, 0, 0, 0, 0, instance, nullptr);
  return DdeClientWindow;
}

// Afterwards DdeServerWindow is the server that answered last, or stays what
// it was when none did (callers disconnect before they connect again). A
// Program Manager that is not running is started once and asked again.
void DdeConnect(LPCSTR application, LPCSTR topic) {
  ATOM applicationAtom = GlobalAddAtom(application);
  ATOM topicAtom = GlobalAddAtom(topic);
  Initiate(applicationAtom, topicAtom);
  // WinExec's error codes lead to a second look that finds nothing.
  if (!DdeServerWindow && WinExec(application, SW_SHOWNORMAL) != 0) Initiate(applicationAtom, topicAtom);
  GlobalDeleteAtom(applicationAtom);
  GlobalDeleteAtom(topicAtom);
}

// Posts one command and waits for its answer: non-zero for a positive
// acknowledgement (0x8000) or data (1), 0 for a negative acknowledgement, a
// terminate, a time-out, or a command that could not be posted at all.
WORD DdeExecute(LPCSTR command) {
  const DWORD size = static_cast<DWORD>(lstrlen(command)) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return 0;
  LPSTR text = static_cast<LPSTR>(GlobalLock(block));
  if (!text) {
    GlobalFree(block);
    return 0;
  }
  lstrcpyn(text, command, static_cast<int>(size));
  GlobalUnlock(block);
  // A post that fails can never be answered; waiting for it would only
  // hold Setup for the whole time-out.
  if (!DdeServerWindow || !PostMessage(DdeServerWindow, WM_DDE_EXECUTE, DdeClientWindow, MAKELONG(0, block))) {
    GlobalFree(block);
    return 0;
  }
  PendingCommand = block;
  LockSegment(kDataSegment);
  WORD result = WaitForAnswer();
  UnlockSegment(kDataSegment);
  if (PendingCommand) GlobalFree(PendingCommand);
  PendingCommand = 0;
  return result;
}

// Only forgets the server: Program Manager ends its side when it likes.
BOOL DdeDisconnect() {
  if (!DdeServerWindow || !DdeClientWindow) return 0;
  DdeServerWindow = 0;
  return 1;
}
