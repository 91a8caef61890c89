#include "apps/progman/progman.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "apps/progman/dde_server.h"
#include "apps/progman/group_store.h"
#include "apps/progman/view.h"
#include "user/standin.h"

namespace apps::progman {
namespace {

constexpr char kClassName[] = "Progman";
constexpr char kTitle[] = "Program Manager";
constexpr char kMuteVariable[] = "MIRASTEL_PROGMAN";
constexpr char kMuteValue[] = "mute";
constexpr int kMargin = 8;

struct App {
  GroupStore store;
  std::unique_ptr<DdeServer> server;
  HWND window = 0;
};

// One Program Manager per run: a second start finds the first. It lives
// until the process ends (never destroyed at exit, when the window table
// it would clean up may be gone already).
App& TheApp() {
  static App* app = new App;
  return *app;
}

bool Mute() {
  const char* value = std::getenv(kMuteVariable);
  return value && std::strcmp(value, kMuteValue) == 0;
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  App& app = TheApp();
  switch (message) {
    case WM_DDE_INITIATE:
      if (app.server) app.server->Initiate(wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      PaintGroups(hdc, client, app.store.InDisplayOrder(), LoadIcon(0, IDI_APPLICATION));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE:
      if (app.server) app.server->TerminateAll();
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (app.window == window) {
        app.server.reset();
        app.window = 0;
      }
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void Register() {
  win::user::RegisterStandIn("PROGMAN", [](HINSTANCE instance, const char*) { Start(instance); });
}

HWND Start(HINSTANCE instance) {
  App& app = TheApp();
  if (app.window) {
    ShowWindow(app.window, SW_SHOWNOACTIVATE);
    return app.window;
  }
  app.store.Load();

  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_APPWORKSPACE + 1;
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);  // an earlier Program Manager of the run may have registered it

  app.server = std::make_unique<DdeServer>(instance, app.store, [] {
    if (TheApp().window) InvalidateRect(TheApp().window, nullptr, TRUE);
  }, Mute());
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  app.window = CreateWindow(kClassName, kTitle, WS_OVERLAPPEDWINDOW, kMargin, kMargin, width - 2 * kMargin,
                            height - 2 * kMargin, 0, 0, instance, nullptr);
  if (!app.window) {
    app.server.reset();
    return 0;
  }
  // Behind everything and not active: it must never hide Setup's dialogs.
  SetWindowPos(app.window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(app.window, SW_SHOWNOACTIVATE);
  return app.window;
}

}  // namespace apps::progman
