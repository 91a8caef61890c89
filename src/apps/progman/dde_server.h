// Program Manager's side of DDE: a hidden window that answers the
// initiation for service and topic "PROGMAN", carries out each execute and
// acknowledges it (fAck 0x8000 when every command of it was carried out, 0
// when one could not be parsed or carried out), and ends conversations.
// Every execute is traced as `dde "COMMAND" -> yes|no`.
#pragma once

#include <functional>
#include <map>

#include "apps/progman/commands.h"
#include "apps/progman/group_store.h"
#include "windows.h"

namespace apps::progman {

class DdeServer {
 public:
  // changed: called after each execute that changed something. A mute
  // server answers initiations but never acknowledges, nor carries out, an
  // execute (for tests of a Program Manager that hangs).
  DdeServer(HINSTANCE instance, GroupStore& store, std::function<void()> changed, bool mute);
  ~DdeServer();
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;

  HWND window() const { return window_; }
  // A WM_DDE_INITIATE that reached the main window: a client asking for a
  // conversation. Answered with a sent WM_DDE_ACK when both names are
  // "PROGMAN" (or 0, meaning any); a client starting again starts afresh.
  void Initiate(HWND client, ATOM application, ATOM topic);
  // Ends every open conversation with a posted WM_DDE_TERMINATE.
  void TerminateAll();

 private:
  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Execute(HWND client, HGLOBAL commands);
  // Answers a client's terminate; one that answers ours ends nothing more.
  void Terminate(HWND client);
  bool Run(const std::string& text, Conversation& conversation);

  HWND window_ = 0;
  GroupStore& store_;
  std::function<void()> changed_;
  bool mute_;
  std::map<HWND, Conversation> conversations_;
};

}  // namespace apps::progman
