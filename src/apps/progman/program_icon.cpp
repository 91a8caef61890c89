/*
 * Builds, once, the one-bit AND mask and colour bits that each group file item carries, from the
 * platform's application icon. Without an icon the result is 32 x 32 and fully transparent.
 */
#include "apps/progman/program_icon.h"

#include "gdi/icons.h"

namespace apps::progman {
namespace {

constexpr int kBrightnessThreshold = 128 * 3;

IconPlanes MakePlanes() {
  IconPlanes planes;
  const win::gdi::IconImage* image = win::gdi::IconFromHandle(win::gdi::ApplicationIcon());
  planes.width = image ? image->width : 32;
  planes.height = image ? image->height : 32;
  planes.bitsPerPixel = 1;
  // Each row is padded to a whole 16-bit word: a width of 20 gives (20 + 15) / 16 * 2 = 4 bytes.
  planes.cbWidth = (planes.width + 15) / 16 * 2;
  const size_t bytes = static_cast<size_t>(planes.cbWidth) * planes.height;
  planes.andMask.assign(bytes, 0xFF);
  planes.xorBits.assign(bytes, 0x00);
  if (!image) return planes;
  for (int y = 0; y < planes.height; ++y)
    for (int x = 0; x < planes.width; ++x) {
      const uint32_t argb = image->argb[static_cast<size_t>(y) * image->width + x];
      // Only alpha 0 stays transparent; any other alpha clears the AND bit.
      if ((argb >> 24) == 0) continue;
      const size_t at = static_cast<size_t>(y) * planes.cbWidth + x / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      planes.andMask[at] &= static_cast<uint8_t>(~bit);
      const int brightness = ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
      if (brightness >= kBrightnessThreshold) planes.xorBits[at] |= bit;
    }
  return planes;
}

}  // namespace

const IconPlanes& DefaultIconPlanes() {
  static const IconPlanes planes = MakePlanes();
  return planes;
}

}  // namespace apps::progman
