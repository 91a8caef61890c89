// The modeless progress dialog and the operations the installation drives
// it with. At most one is open; while none is, every setter does nothing and
// returns 0, so code that reports progress runs unchanged without it.
#include <cstdarg>

#include "progress/progress.h"
#include "shell/shell.h"

namespace {

constexpr int kProgressTextBytes = 200;
constexpr WORD kFullScale = 100;

constexpr int kProgressLines[] = {kProgressLine1, kProgressLine2, kProgressLine3, kProgressLine4};

DLGPROC ProgressProc;  // lives as long as the dialog

BOOL SendToBar(UINT message, WORD value) {
  if (!ProgressWindow) return 0;
  SendDlgItemMessage(ProgressWindow, kProgressBar, message, value, 0);
  return 1;
}

}  // namespace

// Opens the dialog (template 0 means 100), or resets the bar of the one that
// is open to 0 of 100; an open dialog keeps its texts and, if a caller hid
// it, stays hidden. Returns ProgressWindow (0 when it cannot be made).
HWND ProgressOpen(HWND owner, int templateId) {
  if (templateId == 0) templateId = kProgressTemplate;
  if (!ProgressWindow) {
    HINSTANCE instance = owner ? static_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE)) : hInstance;
    ProgressProc = MakeProcInstance(PRODLGPROC, instance);
    ProgressWindow = CreateDialog(instance, MAKEINTRESOURCE(templateId), owner, ProgressProc);
    if (ProgressWindow) {
      ShowWindow(ProgressWindow, SW_SHOWNORMAL);
      UpdateWindow(ProgressWindow);
    } else {
      FreeProcInstance(ProgressProc);
      ProgressProc = nullptr;
    }
  }
  ProgressSetTotal(kFullScale);
  ProgressSetDone(0);
  return ProgressWindow;
}

// The first close destroys the dialog, however many opens came before it.
BOOL ProgressClose() {
  if (ProgressWindow) {
    DestroyWindow(ProgressWindow);
    FreeProcInstance(ProgressProc);
    ProgressProc = nullptr;
    ProgressWindow = 0;
  }
  return 1;
}

// Formats into 200 bytes (a longer text is cut) and sets line controlId.
BOOL ProgressSetText(int controlId, LPCSTR format, ...) {
  if (!ProgressWindow) return 0;
  char text[kProgressTextBytes];
  va_list args;
  va_start(args, format);
  wvsprintf(text, format ? format : "", args);
  va_end(args);
  SetDlgItemText(ProgressWindow, controlId, text);
  return 1;
}

BOOL ProgressSetTotal(WORD total) { return SendToBar(PRO_SETTOTAL, total); }
BOOL ProgressSetDone(WORD done) { return SendToBar(PRO_SETPOS, done); }
BOOL ProgressAdvance(WORD amount) { return SendToBar(PRO_ADVANCE, amount); }

// dialog 0 means ProgressWindow.
void ProgressClearTexts(HWND dialog) {
  if (!dialog) dialog = ProgressWindow;
  for (int id : kProgressLines) SetDlgItemText(dialog, id, "");
}

BOOL PRODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // The four "Text" placeholders of the template must never show.
      ProgressClearTexts(dialog);
      CenterDialog(dialog);
      SetFocus(GetDlgItem(dialog, IDCANCEL));
      return 0;
    case WM_COMMAND:
      // Cancel only asks: the main dialog answers the exit request.
      if (wParam == IDCANCEL) PostMessage(MainDialog, WM_COMMAND, kExitRequest, 0);
      return 1;
    default:
      return 0;
  }
}
