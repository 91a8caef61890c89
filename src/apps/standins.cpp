#include "apps/standins.h"

void RegisterStandInPrograms() {
  // Program Manager and Notepad register themselves here as they arrive.
}
