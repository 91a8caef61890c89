// Shared handling of the program's dialogs: running a modal dialog around the
// progress dialog, placing a dialog, and filling its texts from the INF.
#include "inf/inf.h"
#include "progress/progress.h"
#include "shell/shell.h"

namespace {
constexpr int kInfValueChars = kTextBytes - 1;
}

// While a modal dialog runs, an enabled progress dialog and its Cancel button
// are held disabled, so the exit request cannot arrive through them; the
// focus goes back to Cancel afterwards. Returns EndDialog's value, or -1.
int RunDialog(int templateId, HWND owner, DLGPROC proc) {
  HWND progress = ProgressWindow;
  bool held = progress && IsWindowEnabled(progress);
  if (held) {
    EnableWindow(GetDlgItem(progress, IDCANCEL), FALSE);
    EnableWindow(progress, FALSE);
  }

  HINSTANCE instance = owner ? static_cast<HINSTANCE>(GetWindowWord(owner, GWW_HINSTANCE)) : hInstance;
  DLGPROC thunk = MakeProcInstance(proc, instance);
  int result = DialogBox(instance, MAKEINTRESOURCE(templateId), owner, thunk);
  FreeProcInstance(thunk);

  if (held && IsWindow(progress)) {
    EnableWindow(progress, TRUE);
    HWND cancel = GetDlgItem(progress, IDCANCEL);
    EnableWindow(cancel, TRUE);
    SetFocus(cancel);
  }
  return result;
}

// Every text of the window and of all windows below it that names an INF
// value as section.key (split at the last full stop) is replaced by that
// value; any other text stays. Works in SharedText.
void FillDialogTexts(HWND window) {
  GetWindowText(window, SharedText, kTextBytes);
  if (SharedText[0] && InfGetValue(SharedText, SharedText, kInfValueChars)) SetWindowText(window, SharedText);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) FillDialogTexts(child);
}

// Centred across, but a quarter of the free height from the top; brought to
// the top, texts filled. A modal dialog owned by MainDialog would leave it
// disabled, so MainDialog is enabled again here.
void CenterDialog(HWND dialog) {
  RECT rect;
  GetWindowRect(dialog, &rect);
  auto width = static_cast<short>(rect.right - rect.left);
  auto height = static_cast<short>(rect.bottom - rect.top);
  auto x = static_cast<short>(static_cast<short>(GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  auto y = static_cast<short>(static_cast<short>(GetSystemMetrics(SM_CYSCREEN) - height) / 4);
  SetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
  FillDialogTexts(dialog);
  if (MainDialog && GetParent(dialog) == MainDialog) EnableWindow(MainDialog, TRUE);
}
