/*
 * Composes the screen and takes PNG screenshots, sharing file-level state: a dirty flag, the
 * screenshot folder, the pending screenshot labels and a running shot counter. ComposeScreen
 * redraws stale frames, fills the desktop, then blits shown top-level windows from the table's
 * back to its front, so the first entry ends on top. PresentScreen composes only when dirty and
 * wanted, presents, then saves each pending shot.
 */
#include "user/compositor.h"

#include <cstdio>
#include <vector>

#include "display/display.h"
#include "gdi/surface.h"
#include "user/frame.h"
#include "user/window.h"

namespace win::user {
namespace {

bool g_dirty = true;
std::string g_folder;
std::vector<std::string> g_pending;
int g_shotNumber = 0;

}  // namespace

void MarkScreenDirty() { g_dirty = true; }

void ComposeScreen() {
  gdi::Surface& screen = display::Screen();
  // A zero-width screen returns early without clearing g_dirty, so the next present tries again.
  if (screen.width() == 0) return;
  auto& tops = WindowTable::Get().TopLevel();
  for (Window* w : tops) {
    if (w->IsShown()) DrawFrameIfDirty(w);
  }
  screen.Fill(gdi::ToPixel(GetSysColor(COLOR_BACKGROUND)));
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = *it;
    if (!w->IsShown() || !w->surface || w->Width() <= 0 || w->Height() <= 0) continue;
    screen.Blit(*w->surface, w->rect.left, w->rect.top);
  }
  g_dirty = false;
}

void PresentScreen() {
  // Headless, the screen is only composed when a screenshot wants it.
  bool wanted = !display::IsHeadless() || (!g_pending.empty() && !g_folder.empty());
  if (g_dirty && wanted) {
    ComposeScreen();
    display::Present(display::Screen());
  }
  if (!g_pending.empty() && !g_folder.empty()) {
    for (const std::string& what : g_pending) {
      char name[64];
      // The third shot labelled "about" becomes folder + "/0003-about.png"; a label too long for
      // the 64-byte buffer is cut short.
      snprintf(name, sizeof name, "/%04d-%s.png", ++g_shotNumber, what.c_str());
      display::SavePng(display::Screen(), g_folder + name);
    }
  }
  // Cleared after every present, so each request yields at most one file.
  g_pending.clear();
}

void SetScreenshotFolder(const std::string& folder) { g_folder = folder; }

void RequestScreenshot(const std::string& what) {
  // With no folder set, requests are dropped at once.
  if (!g_folder.empty()) g_pending.push_back(what);
}

bool SaveScreenshot(const std::string& path) {
  ComposeScreen();
  return display::SavePng(display::Screen(), path);
}

}  // namespace win::user
