// The Notepad window: a top-level window whose client area is one multi-line
// edit with scroll bars, closed with its close box.
#include "apps/notepad/notepad.h"

#include <map>
#include <string>

#include "apps/notepad/document.h"
#include "user/standin.h"

namespace apps::notepad {
namespace {

constexpr char kClassName[] = "Notepad";
constexpr char kTitlePrefix[] = "Notepad - ";
constexpr char kUntitled[] = "(untitled)";
constexpr char kMissingFormat[] = "Cannot find file %s.";
constexpr WORD kEditId = 1;
// Posted to itself, so that the report comes once the window is up and
// WinExec has returned to whoever started Notepad.
constexpr UINT kReportMissing = WM_USER + 1;

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kEditStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

// Names of files that could not be read, by window, until reported.
std::map<HWND, std::string>& PendingReports() {
  static std::map<HWND, std::string> reports;
  return reports;
}

HWND EditOf(HWND window) { return GetWindow(window, GW_CHILD); }

void ReportMissing(HWND window) {
  auto& reports = PendingReports();
  const auto found = reports.find(window);
  if (found == reports.end()) return;
  const std::string name = found->second;
  reports.erase(found);
  char text[OFS_MAXPATHNAME + sizeof kMissingFormat];
  wsprintf(text, kMissingFormat, name.c_str());
  MessageBox(window, text, kClassName, MB_OK | MB_ICONEXCLAMATION);
}

LRESULT NotepadWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      RECT client;
      GetClientRect(window, &client);
      CreateWindow("EDIT", "", kEditStyle, 0, 0, client.right, client.bottom, window, static_cast<HMENU>(kEditId),
                   GetWindowWord(window, GWW_HINSTANCE), nullptr);
      return 0;
    }
    case WM_SIZE:
      MoveWindow(EditOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(EditOf(window));
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PendingReports().erase(window);
      return 0;
    case kReportMissing:
      ReportMissing(window);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = NotepadWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);  // fails harmlessly when an earlier Notepad registered it
}

// The name part of a path, upper case as DOS reports names.
std::string DisplayName(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  AnsiUpperBuff(name.data(), static_cast<UINT>(name.size()));
  return name;
}

}  // namespace

void Register() {
  win::user::RegisterStandIn("NOTEPAD", [](HINSTANCE instance, const char* args) {
    Start(instance, args, SW_SHOWNORMAL);
  });
}

HWND Start(HINSTANCE instance, LPCSTR commandLine, int show) {
  RegisterWindowClass(instance);

  const std::string path = TrimBlanks(commandLine ? commandLine : "");
  const std::optional<Document> document = path.empty() ? std::nullopt : LoadDocument(path);
  const std::string name = path.empty() ? kUntitled : DisplayName(document ? document->fullPath : path);
  const std::string title = kTitlePrefix + name;

  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindow(kClassName, title.c_str(), kWindowStyle, width / 8, height / 8, width * 3 / 4,
                             height * 3 / 4, 0, 0, instance, nullptr);
  if (!window) return 0;
  if (document) SetWindowText(EditOf(window), document->text.c_str());
  ShowWindow(window, show);
  UpdateWindow(window);

  if (!path.empty() && !document) {
    PendingReports()[window] = name;
    PostMessage(window, kReportMissing, 0, 0);
  }
  return window;
}

}  // namespace apps::notepad
