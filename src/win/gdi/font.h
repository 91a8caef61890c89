// The platform's fonts, drawn with FreeType from fonts that Debian installs.
//
// Glyphs are rendered monochrome and hinted, for the crisp look of a 1990 VGA
// screen and for pixels that are the same on every run. Text is Windows
// character set (code page 1252) bytes.
//
//   "System"          bold proportional sans, about 16 pixels high: the
//                     default font of every DC (SYSTEM_FONT)
//   "Helv", "MS Sans Serif", anything unknown
//                     proportional sans at the given size: 8 points gives
//                     the dialog font, 13 pixels high (ANSI_VAR_FONT)
//   "Courier", "Fixedsys", "Terminal", "System Fixed"
//                     fixed pitch (ANSI_FIXED_FONT, OEM_FIXED_FONT,
//                     SYSTEM_FIXED_FONT)
//
// Sans is Liberation Sans (metric-compatible with Helvetica), with DejaVu Sans
// as fall-back; fixed is Liberation Mono, then DejaVu Sans Mono. When no font
// file can be found at all, text is drawn as boxes so that the program still
// runs; one line on stderr says so.
#pragma once

#include <memory>
#include <string_view>

#include "gdi/surface.h"
#include "windows.h"

namespace win::gdi {

class Font {
 public:
  enum class Family { Sans, Fixed };

  // pixels: the em size in pixels. Fonts come from GetFont or the stock
  // objects, never made by callers directly.
  Font(Family family, bool bold, int pixels);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const TEXTMETRIC& metrics() const { return metrics_; }
  // Advance width of one character in pixels.
  int CharWidth(unsigned char c) const;
  int TextWidth(std::string_view text) const;

  // Draws text with the top left of its first character cell at (x, y)
  // (target coordinates), setting the glyph pixels to colour and leaving the
  // others untouched; nothing is drawn outside clip. Returns the advance.
  int Draw(Surface& target, int x, int y, std::string_view text, Pixel colour, const RECT& clip) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TEXTMETRIC metrics_{};
};

// The font of that face and size in points (96 pixels per inch), as a handle
// for WM_SETFONT and SelectObject. The same face and size always give the
// same handle; these handles are never freed (DeleteObject ignores them).
HFONT GetFont(const char* face, int points);

// The font behind a handle (stock fonts included); null when the handle is
// not a font.
const Font* FontFromHandle(HFONT font);
// The font a DC starts with: the stock SYSTEM_FONT.
HFONT SystemFont();

// Dialog base units as Windows computes them: x is the average width of
// "A".."Z" "a".."z" (the sum of the 52 advances divided by 52, rounded), y is
// tmHeight. A dialog unit is x/4 horizontally and y/8 vertically.
struct BaseUnits {
  int x;
  int y;
};
BaseUnits DialogBaseUnits(HFONT font);

}  // namespace win::gdi
