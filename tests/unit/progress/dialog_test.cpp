// The progress dialog: opening, the setters, closing, and its Cancel button.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "progress/progress.h"
#include "shell/shell.h"
#include "support/popup.h"
#include "support/program_run.h"

namespace {

WPARAM LastCommand;
LPARAM LastCommandParam;
int Commands;

// Stands in for the main setup dialog, which receives the exit request.
LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    LastCommand = wParam;
    LastCommandParam = lParam;
    ++Commands;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeMainWindow() { return setup_test::MakePopup(hInstance, "ProgressTestMain", MainWindowProc, 200, 100); }

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

short BarWord(int index) { return static_cast<short>(GetWindowWord(GetDlgItem(ProgressWindow, kProgressBar), index)); }

std::string LineText(int id) {
  char text[200];
  GetDlgItemText(ProgressWindow, id, text, sizeof text);
  return text;
}

int Lifecycle(HINSTANCE, HINSTANCE, LPSTR, int) {
  EXPECT_TRUE(RegisterProgressClasses(0, hInstance));
  MainDialog = MakeMainWindow();

  HWND dialog = ProgressOpen(MainDialog, 0);
  EXPECT_NE(dialog, 0);
  EXPECT_EQ(dialog, ProgressWindow);
  EXPECT_TRUE(IsWindowVisible(dialog));
  for (int id : {kProgressLine1, kProgressLine2, kProgressLine3, kProgressLine4}) EXPECT_EQ(LineText(id), "") << id;
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  EXPECT_EQ(BarWord(0), 100);
  EXPECT_EQ(BarWord(2), 0);

  EXPECT_TRUE(ProgressSetText(kProgressLine2, "%s, disk %d", "Program files", 2));
  EXPECT_EQ(LineText(kProgressLine2), "Program files, disk 2");
  EXPECT_TRUE(ProgressSetTotal(10));
  EXPECT_TRUE(ProgressSetDone(4));
  EXPECT_TRUE(ProgressAdvance(3));
  EXPECT_EQ(BarWord(0), 10);
  EXPECT_EQ(BarWord(2), 7);
  EXPECT_TRUE(ProgressAdvance(9));
  EXPECT_EQ(BarWord(2), 16) << "the stored position is not clamped";

  // Opening again keeps the dialog and its texts but starts the bar anew;
  // a dialog a caller has hidden stays hidden.
  ShowWindow(dialog, SW_HIDE);
  EXPECT_EQ(ProgressOpen(MainDialog, 0), dialog);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(BarWord(0), 100);
  EXPECT_EQ(BarWord(2), 0);
  EXPECT_EQ(LineText(kProgressLine2), "Program files, disk 2");
  ShowWindow(dialog, SW_SHOWNORMAL);

  ProgressClearTexts(0);
  EXPECT_EQ(LineText(kProgressLine2), "");

  // Cancel only posts the exit request to the main dialog.
  Commands = 0;
  SendMessage(GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(GetDlgItem(dialog, IDCANCEL), WM_KEYUP, VK_SPACE, 0);
  Pump();
  EXPECT_EQ(Commands, 1);
  EXPECT_EQ(LastCommand, kExitRequest);
  EXPECT_EQ(LastCommandParam, 0);
  EXPECT_TRUE(IsWindow(dialog)) << "Cancel closed the dialog by itself";

  EXPECT_TRUE(ProgressClose());
  EXPECT_EQ(ProgressWindow, 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(ProgressSetText(kProgressLine1, "x"));
  EXPECT_FALSE(ProgressSetTotal(5));
  EXPECT_FALSE(ProgressSetDone(1));
  EXPECT_FALSE(ProgressAdvance(1));
  EXPECT_TRUE(ProgressClose());

  // A later open makes a new dialog with a new bar.
  HWND second = ProgressOpen(MainDialog, 0);
  EXPECT_NE(second, 0);
  EXPECT_EQ(BarWord(0), 100);
  EXPECT_EQ(BarWord(2), 0);
  ProgressClose();
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(ProgressDialog, OpensResetsAndCloses) { EXPECT_EQ(program_test::RunEntry(Lifecycle), 0); }

}  // namespace
