// PNG snapshots through libpng's simplified API (no setjmp in our code).
#include <png.h>

#include <cstdio>
#include <vector>

#include "display/display.h"

namespace win::display {

// Empty surfaces are refused. Each pixel's bits 16-23, 8-15 and 0-7 become the red, green and blue
// bytes, and the top byte is ignored.
bool SavePng(const gdi::Surface& surface, const std::string& path) {
  if (surface.width() <= 0 || surface.height() <= 0) return false;
  std::vector<png_byte> rgb(static_cast<size_t>(surface.width()) * surface.height() * 3);
  size_t i = 0;
  for (gdi::Pixel p : surface.pixels()) {
    rgb[i++] = static_cast<png_byte>(p >> 16);
    rgb[i++] = static_cast<png_byte>(p >> 8);
    rgb[i++] = static_cast<png_byte>(p);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width());
  image.height = static_cast<png_uint_32>(surface.height());
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 lets libpng derive it from the width. On failure any partly written file is
  // deleted.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool LoadPng(const std::string& path, gdi::Surface* surface) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for RGB makes libpng convert the stored format, composing any alpha onto the black
  // background passed below.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The surface is resized only after a successful read, so a failed load leaves *surface as it
  // was.
  surface->Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  size_t i = 0;
  for (int y = 0; y < surface->height(); ++y)
    for (int x = 0; x < surface->width(); ++x, i += 3)
      surface->Row(y)[x] = (static_cast<gdi::Pixel>(rgb[i]) << 16) | (static_cast<gdi::Pixel>(rgb[i + 1]) << 8) | rgb[i + 2];
  png_image_free(&image);
  return true;
}

}  // namespace win::display
