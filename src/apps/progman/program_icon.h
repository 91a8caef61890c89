// The icon every item gets in its group file: our own default program icon.
// (The stand-in does not read icons out of program files.)
#pragma once

#include "apps/progman/grp_file.h"

namespace apps::progman {

// The system's default program icon (IDI_APPLICATION) as 32 x 32 planes of
// one bit per pixel: transparent pixels are set in the AND mask; opaque ones
// are white or black in the colour bits, by their brightness.
const IconPlanes& DefaultIconPlanes();

}  // namespace apps::progman
