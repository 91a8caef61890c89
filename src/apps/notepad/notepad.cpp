// The Notepad window: a top-level window whose client area is one multi-line
// edit with scroll bars, closed with its close box.
#include "apps/notepad/notepad.h"

#include <string>

#include "apps/notepad/document.h"
#include "user/standin.h"

namespace apps::notepad {
namespace {

constexpr char kClassName[] = "Notepad";
constexpr char kTitlePrefix[] = "Notepad - ";
constexpr char kUntitled[] = "(untitled)";
constexpr char kMissingPrefix[] = "Cannot find file ";
constexpr WORD kEditId = 1;

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kEditStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

HWND EditOf(HWND window) { return GetWindow(window, GW_CHILD); }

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
  // A stand-in runs no modal loop of its own, so a file that cannot be read
  // is said in the window itself rather than in a message box.
  if (document) {
    SetWindowText(EditOf(window), document->text.c_str());
  } else if (!path.empty()) {
    SetWindowText(EditOf(window), (kMissingPrefix + name + ".").c_str());
  }
  ShowWindow(window, show);
  UpdateWindow(window);
  return window;
}

}  // namespace apps::notepad
