// Icons: a table of 32-bit images behind HICON handles, and the icons the
// system itself shows (message-box icons, the default program icon).
//
// USER's LoadIcon registers compiled icon resources here (once per icon) and
// maps IDI_* names to the system icons; DrawIcon draws any of them.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace win::gdi {

struct IconImage {
  int width;
  int height;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first; alpha 0 transparent, else opaque
};

// Copies width x height pixels into the table. Returns 0 for a size that is
// not positive or larger than 256 x 256, or a null image.
HICON RegisterIcon(int width, int height, const uint32_t* argb);
// The image behind a handle, null for anything else.
const IconImage* IconFromHandle(HICON icon);

// The system's 32x32 icons, drawn in the Windows 3.0 style. Each call gives
// the same handle.
HICON HandIcon();         // IDI_HAND, MB_ICONHAND / MB_ICONSTOP
HICON QuestionIcon();     // IDI_QUESTION, MB_ICONQUESTION
HICON ExclamationIcon();  // IDI_EXCLAMATION, MB_ICONEXCLAMATION
HICON AsteriskIcon();     // IDI_ASTERISK, MB_ICONINFORMATION
HICON ApplicationIcon();  // IDI_APPLICATION: the default program icon

}  // namespace win::gdi
