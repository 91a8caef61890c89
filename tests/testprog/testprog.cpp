// The platform's test program: a small Windows program, written only against
// windows.h, that the end-to-end tests drive with scripts.
//
// Its main dialog (template 10) is modeless and holds every kind of control.
// "Modal..." runs dialog 20 and reports its result in a message box;
// "Progress" opens dialog 100 with a bar of the program's own class "PRO"
// and moves it in three steps, looking at its queue between them; "Done"
// shows a summary of every control and ends with 0 on OK; Cancel (and Esc,
// and the close box) asks Yes/No and ends with 7 on Yes. With the environment
// variable TESTPROG_GEOMETRY set, the main dialog writes the screen rectangle
// of itself and of every control to that file when it opens.
#include <cstdio>
#include <cstdlib>

#include "windows.h"

namespace {

HINSTANCE g_instance;
HWND g_main;
char g_modalValue[64];

constexpr int kMainDialog = 10;
constexpr int kModalDialog = 20;
constexpr int kProgressDialog = 100;
constexpr int kModal = 106;
constexpr int kProgress = 107;
constexpr int kSmall = 104;
constexpr int kLarge = 105;
constexpr UINT kBarSetPos = WM_USER + 2;

// The percentage bar: two words, total and position, painted as a blue part.
LRESULT BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetWindowWord(hwnd, 0, 100);
      SetWindowWord(hwnd, 2, 0);
      return 0;
    case kBarSetPos:
      SetWindowWord(hwnd, 2, wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&r, -1, -1);
      int total = static_cast<SHORT>(GetWindowWord(hwnd, 0));
      int pos = static_cast<SHORT>(GetWindowWord(hwnd, 2));
      RECT done = r;
      done.right = r.left + (total > 0 ? (r.right - r.left) * pos / total : 0);
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
      FillRect(hdc, &done, blue);
      DeleteObject(blue);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

BOOL ModalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(hwnd, 201, "seed");
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        GetDlgItemText(hwnd, 201, g_modalValue, sizeof g_modalValue);
        EndDialog(hwnd, IDOK);
      } else if (wParam == IDCANCEL) {
        EndDialog(hwnd, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

BOOL ProgressProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void WriteGeometry(HWND dialog) {
  const char* path = getenv("TESTPROG_GEOMETRY");
  if (!path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  RECT r;
  GetWindowRect(dialog, &r);
  fprintf(f, "dialog %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    GetWindowRect(c, &r);
    fprintf(f, "%d %d %d %d %d\n", GetDlgCtrlID(c), r.left, r.top, r.right, r.bottom);
  }
  fclose(f);
}

void RunProgress(HWND owner) {
  HWND dialog = CreateDialog(g_instance, MAKEINTRESOURCE(kProgressDialog), owner, ProgressProc);
  if (!dialog) return;
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetDlgItemText(dialog, 4001, "Working");
  for (int step = 1; step <= 3; ++step) {
    SendDlgItemMessage(dialog, 100, kBarSetPos, static_cast<WPARAM>(step * 10), 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  DestroyWindow(dialog);
}

void ShowSummary(HWND hwnd) {
  char name[64], notes[128], items[32] = "", format[128], text[300];
  GetDlgItemText(hwnd, 101, name, sizeof name);
  GetDlgItemText(hwnd, 102, notes, sizeof notes);
  int selected[8];
  int count = static_cast<int>(SendDlgItemMessage(hwnd, 103, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(selected)));
  for (int i = 0; i < count; ++i) {
    char one[8];
    wsprintf(one, i ? ",%d" : "%d", selected[i]);
    lstrcatn(items, one);
  }
  LoadString(g_instance, 1, format, sizeof format);
  wsprintf(text, format, name, notes, items, IsDlgButtonChecked(hwnd, kLarge) ? "large" : "small");
  if (MessageBox(hwnd, text, "Summary", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK) PostQuitMessage(0);
}

BOOL MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(hwnd, 103, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
      SendDlgItemMessage(hwnd, 103, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Beta"));
      SendDlgItemMessage(hwnd, 103, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Gamma"));
      CheckRadioButton(hwnd, kSmall, kLarge, kSmall);
      SetWindowPos(hwnd, HWND_TOP, 40, 30, 0, 0, SWP_NOSIZE);
      WriteGeometry(hwnd);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: ShowSummary(hwnd); break;
        case IDCANCEL: {
          char question[64];
          LoadString(g_instance, 2, question, sizeof question);
          if (MessageBox(hwnd, question, nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            PostQuitMessage(7);
          }
          break;
        }
        case kSmall:
        case kLarge:
          if (HIWORD(lParam) == BN_CLICKED) CheckRadioButton(hwnd, kSmall, kLarge, static_cast<int>(wParam));
          break;
        case kModal: {
          int result = DialogBox(g_instance, MAKEINTRESOURCE(kModalDialog), hwnd, ModalProc);
          char text[128];
          wsprintf(text, "Result %d, value \"%s\"", result, result == IDOK ? g_modalValue : "");
          MessageBox(hwnd, text, "Modal", MB_OK);
          break;
        }
        case kProgress: RunProgress(hwnd); break;
        default: break;
      }
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  g_instance = instance;
  WNDCLASS wc{};
  wc.lpfnWndProc = BarProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "PRO";
  if (!RegisterClass(&wc)) return 1;
  g_main = CreateDialog(instance, MAKEINTRESOURCE(kMainDialog), 0, MainProc);
  if (!g_main) return 2;
  ShowWindow(g_main, show);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (!IsDialogMessage(g_main, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}
