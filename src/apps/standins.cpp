#include "apps/standins.h"

#include "apps/notepad/notepad.h"
#include "apps/progman/progman.h"

void RegisterStandInPrograms() {
  apps::progman::Register();
  apps::notepad::Register();
}
