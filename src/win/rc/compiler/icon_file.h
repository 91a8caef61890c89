// Decoding of .ico files: the 32 x 32 image becomes ARGB pixels.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace win::rc::compiler {

struct DecodedIcon {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

// A file that is not an icon we can read.
class IconFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Picks the 32 x 32 image of an .ico file (the one with the most colours when
// there are several) and decodes it. Images are uncompressed bitmaps of 1, 4,
// 8, 24 or 32 bits a pixel. Pixels set in the AND mask become fully
// transparent (0x00000000); a 32-bit image that carries alpha keeps it.
// Throws IconFormatError naming what is wrong.
DecodedIcon DecodeIcon(std::span<const uint8_t> file);

}  // namespace win::rc::compiler
