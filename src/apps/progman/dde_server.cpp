#include "apps/progman/dde_server.h"

#include <cstring>
#include <string>

#include "apps/progman/command_parser.h"
#include "script/trace.h"

namespace apps::progman {
namespace {

constexpr char kServerClass[] = "ProgmanDde";
constexpr char kName[] = "PROGMAN";
constexpr WORD kAck = 0x8000;
constexpr int kAtomNameBytes = 256;

DdeServer* g_server = nullptr;

// An atom of the initiation names PROGMAN, or is 0 (any).
bool NamesUs(ATOM atom) {
  if (atom == 0) return true;
  char name[kAtomNameBytes];
  return GlobalGetAtomName(atom, name, sizeof name) > 0 && lstrcmpi(name, kName) == 0;
}

std::string CommandText(HGLOBAL commands) {
  const char* text = static_cast<const char*>(GlobalLock(commands));
  if (!text) return "";
  std::string result(text, strnlen(text, GlobalSize(commands)));
  GlobalUnlock(commands);
  return result;
}

}  // namespace

DdeServer::DdeServer(HINSTANCE instance, GroupStore& store, std::function<void()> changed, bool mute)
    : store_(store), changed_(std::move(changed)), mute_(mute) {
  WNDCLASS wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kServerClass;
  RegisterClass(&wc);  // an earlier Program Manager of the run may have registered it
  g_server = this;
  window_ = CreateWindow(kServerClass, nullptr, 0, 0, 0, 0, 0, 0, 0, instance, nullptr);
}

DdeServer::~DdeServer() {
  if (g_server == this) g_server = nullptr;
  if (window_) DestroyWindow(window_);
}

LRESULT DdeServer::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_server || hwnd != g_server->window_) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_DDE_EXECUTE:
      g_server->Execute(wParam, HIWORD(lParam));
      return 0;
    case WM_DDE_TERMINATE:
      g_server->Terminate(wParam);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void DdeServer::Initiate(HWND client, ATOM application, ATOM topic) {
  if (!window_ || !IsWindow(client) || !NamesUs(application) || !NamesUs(topic)) return;
  conversations_[client] = Conversation();
  // The client deletes the atoms of the answer: they are ours to add.
  SendMessage(client, WM_DDE_ACK, window_, MAKELONG(GlobalAddAtom(kName), GlobalAddAtom(kName)));
}

void DdeServer::Execute(HWND client, HGLOBAL commands) {
  if (mute_) return;
  const std::string text = CommandText(commands);
  auto conversation = conversations_.find(client);
  const bool done = conversation != conversations_.end() && Run(text, conversation->second);
  if (win::trace::Enabled()) win::trace::Event("dde " + win::trace::Quote(text) + (done ? " -> yes" : " -> no"));
  // The command block stays the client's to free, whatever the answer.
  PostMessage(client, WM_DDE_ACK, window_, MAKELONG(done ? kAck : 0, commands));
  if (changed_) changed_();
}

// Carries out the commands in order and stops at the first that fails;
// those before it stay done, as in Program Manager.
bool DdeServer::Run(const std::string& text, Conversation& conversation) {
  auto commands = ParseCommands(text);
  if (!commands) return false;
  for (const Command& command : *commands) {
    if (!CarryOut(command, store_, conversation)) return false;
  }
  return true;
}

void DdeServer::Terminate(HWND client) {
  if (conversations_.erase(client) == 0) return;
  PostMessage(client, WM_DDE_TERMINATE, window_, 0);
}

void DdeServer::TerminateAll() {
  for (const auto& [client, conversation] : conversations_) PostMessage(client, WM_DDE_TERMINATE, window_, 0);
  conversations_.clear();
}

}  // namespace apps::progman
