// Compiled resources: what our resource compiler (src/win/rc/rcc) makes of a
// .rc script, and what LoadString, LoadIcon and the dialog manager read.
// Texts are bytes of the Windows character set, as the script holds them.
#pragma once

#include <cstdint>

namespace win::rc {

struct ControlTemplate {
  const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", or a program's class
  const char* text;       // may be empty; for SS_ICON statics the icon's name
  int id;
  uint32_t style;         // full window style, WS_CHILD included
  int x, y, cx, cy;       // dialog units
};

struct DialogTemplate {
  int id;                 // integer name, or 0 when the dialog is named by text
  const char* name;       // text name, or nullptr
  uint32_t style;
  int x, y, cx, cy;       // dialog units
  const char* caption;    // empty when the script gives none
  const char* fontName;   // nullptr when the script gives no FONT
  int fontPoints;
  const ControlTemplate* controls;
  int controlCount;
  const char* className = nullptr;  // CLASS statement; nullptr for the standard dialog class
};

struct StringEntry {
  unsigned id;
  const char* text;
};

// An icon decoded at build time: width x height pixels, 0xAARRGGBB, top row
// first; alpha 0 is transparent (the AND mask), 255 opaque.
struct IconResource {
  int id;                 // integer name, or 0
  const char* name;       // text name ("Disk"), or nullptr
  int width, height;
  const uint32_t* pixels;
};

// Each array is nullptr when its count is 0; strings are in ascending id order.
struct ResourceTable {
  const DialogTemplate* dialogs;
  int dialogCount;
  const StringEntry* strings;
  int stringCount;
  const IconResource* icons;
  int iconCount;
};

}  // namespace win::rc
