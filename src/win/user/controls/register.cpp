#include "controls.h"

#include "user/window.h"

namespace win::user {

void RegisterControlClasses() {
  struct Entry {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
  };
  // List boxes take double clicks (LBN_DBLCLK); the others see a second
  // click as a press of its own.
  const Entry entries[] = {
      {"BUTTON", controls::ButtonWndProc, 0, IDC_ARROW},
      {"STATIC", controls::StaticWndProc, 0, IDC_ARROW},
      {"EDIT", controls::EditWndProc, 0, IDC_IBEAM},
      {"LISTBOX", controls::ListBoxWndProc, CS_DBLCLKS, IDC_ARROW},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc{};
    wc.style = e.style;
    wc.lpfnWndProc = e.proc;
    wc.hCursor = LoadCursor(0, e.cursor);
    wc.lpszClassName = e.name;
    ClassRegistry::Get().Register(wc, /*system=*/true);
  }
}

}  // namespace win::user
