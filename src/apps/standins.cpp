#include "apps/standins.h"

#include "apps/notepad/notepad.h"

void RegisterStandInPrograms() {
  // Program Manager and Notepad register themselves here as they arrive.
  apps::notepad::Register();
}
