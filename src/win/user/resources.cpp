/*
 * Resolves an instance handle to a compiled resource table and serves strings and icons from it.
 * ResourcesOf picks the table, and LoadString and LoadIcon search it by id or name. An icon's
 * pixels are registered with GDI the first time it is loaded, and the handle is cached by resource
 * for later calls. Numeric icon ids that match nothing, or that are asked of instance 0, fall back
 * to the stock icons from GDI.
 */
#include "user/resources.h"

#include <strings.h>

#include <map>

#include "gdi/icons.h"
#include "user/task.h"

namespace win::user {

const rc::ResourceTable* ResourcesOf(HINSTANCE instance) {
  if (Task* t = Tasks::Get().ByInstance(instance)) {
    // A task with its own table gets that table, and a non-program task without one gets null. The
    // program's task without a table, or an instance that no task has, falls through to the
    // program's table.
    if (t->resources || !t->isProgram) return t->resources;
  }
  return Tasks::Get().Program().resources;
}

namespace {

// Each compiled icon is registered with GDI once; the handle is kept.
std::map<const rc::IconResource*, HICON>& IconHandles() {
  // The map lives for the whole run and is keyed by the resource's address, so each icon is
  // registered once however often it is loaded.
  static std::map<const rc::IconResource*, HICON> handles;
  return handles;
}

HICON SystemIcon(unsigned id) {
  switch (id) {
    case 32512: return gdi::ApplicationIcon();
    case 32513: return gdi::HandIcon();
    case 32514: return gdi::QuestionIcon();
    case 32515: return gdi::ExclamationIcon();
    case 32516: return gdi::AsteriskIcon();
    default: return 0;
  }
}

}  // namespace
}  // namespace win::user

using namespace win::user;

int LoadString(HINSTANCE hInstance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied first, so a miss leaves an empty string and returns 0. lstrcpyn
  // truncates to size - 1 characters: with size 5, the text Hello world copies Hell and returns 4.
  buffer[0] = 0;
  const win::rc::ResourceTable* table = ResourcesOf(hInstance);
  if (!table) return 0;
  for (int i = 0; i < table->stringCount; ++i) {
    if (table->strings[i].id == id) {
      return lstrlen(lstrcpyn(buffer, table->strings[i].text, size));
    }
  }
  return 0;
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
  if (!name) return 0;
  // Instance 0 with a numeric name asks for a stock icon directly. The ids the switch knows map to
  // GDI's icons; any other id gives 0.
  if (hInstance == 0 && IS_INTRESOURCE(name)) {
    return SystemIcon(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  }
  const win::rc::ResourceTable* table = ResourcesOf(hInstance);
  for (int i = 0; table && i < table->iconCount; ++i) {
    const win::rc::IconResource& icon = table->icons[i];
    // A numeric name matches the icon id, and id 0 never matches. A string name matches the icon
    // name without regard to case.
    bool match = IS_INTRESOURCE(name) ? icon.id != 0 && icon.id == static_cast<int>(reinterpret_cast<uintptr_t>(name))
                                      : icon.name && strcasecmp(icon.name, name) == 0;
    if (!match) continue;
    HICON& handle = IconHandles()[&icon];
    if (!handle) handle = win::gdi::RegisterIcon(icon.width, icon.height, icon.pixels);
    return handle;
  }
  // A numeric id missing from the table falls back to the stock icons; an unknown name gives 0.
  return IS_INTRESOURCE(name) ? SystemIcon(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name))) : 0;
}

// Cursors are not drawn (the host's pointer serves); a non-zero handle keeps
// class registrations that ask for one working.
HCURSOR LoadCursor(HINSTANCE, LPCSTR name) { return name ? 1 : 0; }
