// What a window holds and how it relates to others: text, class, words and
// longs, parent, siblings, owner, task; FindWindow.
#include <strings.h>

#include <string>

#include "script/trace.h"
#include "user/task.h"
#include "user/window.h"

namespace win::user {
namespace {

// `bar POS/TOTAL` after every store into a percentage bar's words.
void TraceBar(Window* w) {
  // Needs at least 4 extra bytes. The little-endian signed word at offset 0 is the total and the
  // one at 2 is the position: bytes {100,0,25,0} trace "bar 25/100".
  if (!trace::Enabled() || w->extra.size() < 4) return;
  auto word = [&](size_t i) { return static_cast<SHORT>(w->extra[i] | (w->extra[i + 1] << 8)); };
  trace::Event("bar " + std::to_string(word(2)) + "/" + std::to_string(word(0)));
}

const std::vector<Window*>& Siblings(Window* w) {
  return w->parent ? w->parent->children : WindowTable::Get().TopLevel();
}

}  // namespace
}  // namespace win::user

using namespace win::user;

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  // The buffer is emptied first, so a missing window leaves an empty string. The text itself comes
  // from the window procedure through WM_GETTEXT.
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!FromHandle(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = FromHandle(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // The name is cut to fit size, and the result is the length actually copied.
  return lstrlen(lstrcpyn(buffer, w->cls->name.c_str(), size));
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  // The special indexes are checked before the extra bytes. Other indexes read two little-endian
  // bytes, so index 4 needs at least 6 extra bytes; anything out of range gives 0.
  switch (index) {
    case GWW_HINSTANCE: return w->instance;
    case GWW_ID: return static_cast<WORD>(w->id);
    case GWW_HWNDPARENT: return GetParent(hwnd);
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
  return static_cast<WORD>(w->extra[static_cast<size_t>(index)] | (w->extra[static_cast<size_t>(index) + 1] << 8));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_HINSTANCE: w->instance = value; return old;
    case GWW_ID: w->id = static_cast<SHORT>(value); return old;
    // Only a top-level window's owner changes, and it is set to the top-level ancestor of the
    // given window. For a child this does nothing.
    case GWW_HWNDPARENT:
      if (w->IsTopLevel()) {
        Window* owner = FromHandle(value);
        w->owner = owner ? owner->TopLevel() : nullptr;
      }
      return old;
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
  w->extra[static_cast<size_t>(index)] = static_cast<uint8_t>(value & 0xFF);
  w->extra[static_cast<size_t>(index) + 1] = static_cast<uint8_t>(value >> 8);
  // Trace output follows only when the total or the position of a "PRO" window is written.
  if ((index == 0 || index == 2) && w->ClassIs("PRO")) TraceBar(w);
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  // Only GWL_STYLE is special; other indexes read four little-endian bytes.
  if (index == GWL_STYLE) return static_cast<LONG>(w->style);
  if (index < 0 || static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
  const uint8_t* p = &w->extra[static_cast<size_t>(index)];
  return static_cast<LONG>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// GWL_WNDPROC is not offered: a native procedure address does not fit a LONG.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    // The style is replaced without repainting and without sending any message.
    w->style = static_cast<DWORD>(value);
    return old;
  }
  if (index < 0 || static_cast<size_t>(index) + 4 > w->extra.size()) return 0;
  uint8_t* p = &w->extra[static_cast<size_t>(index)];
  auto v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
  return old;
}

// As in Windows 3.0, the "parent" of a pop-up is its owner.
HWND GetParent(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  if (w->parent) return w->parent->handle;
  return w->owner ? w->owner->handle : 0;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->handle;
  if (relation == GW_OWNER) return w->owner ? w->owner->handle : 0;
  // A child's siblings are its parent's children, and a top-level window's are the top-level list,
  // first entry first. When w is not found, i equals the size, so GW_HWNDNEXT and GW_HWNDPREV give
  // 0.
  const auto& list = Siblings(w);
  if (list.empty()) return 0;
  size_t i = 0;
  while (i < list.size() && list[i] != w) ++i;
  switch (relation) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return i + 1 < list.size() ? list[i + 1]->handle : 0;
    case GW_HWNDPREV: return i > 0 && i < list.size() ? list[i - 1]->handle : 0;
    default: return 0;
  }
}

// Only top-level windows are searched, in list order, and the first match wins. A null argument
// skips that test, and the title is compared without regard to case.
HWND FindWindow(LPCSTR className, LPCSTR title) {
  for (Window* w : WindowTable::Get().TopLevel()) {
    if (w->destroying) continue;
    if (className && !w->ClassIs(className)) continue;
    if (title && strcasecmp(w->text.c_str(), title) != 0) continue;
    return w->handle;
  }
  return 0;
}

HANDLE GetWindowTask(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w && w->task ? w->task->handle : 0;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) return FALSE;
  // Only the parent chain counts, so an owned pop-up is not a child, and no window is its own
  // child.
  for (Window* p = w->parent; p; p = p->parent) {
    if (p->handle == parent) return TRUE;
  }
  return FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  return w ? w->id : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure gives 0.
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// The procedure is returned as it is, and freeing does nothing.
DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE) { return proc; }
WNDPROC MakeProcInstance(WNDPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(DLGPROC) {}
void FreeProcInstance(WNDPROC) {}
