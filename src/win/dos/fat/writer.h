// Writing a FAT12 or FAT16 file system back into a disk image.
//
// A writable image disk is served from its private folder like any other;
// after each change the image file is laid out afresh from that folder,
// keeping the original boot sector (and so the geometry, the BPB and the
// boot code) and the volume label. The new image goes to a temporary file
// beside the old one and is renamed over it, so that a crash leaves either
// the old image or the new one, never a torn one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dos/fat/volume.h"

namespace win::dos::fat {

struct Label {
  std::string text;  // as DOS reports it ("" for none): a dot after the eighth character
  uint16_t date = 0;
  uint16_t time = 0;
};

// Writes the files and folders DOS sees in folder (8.3 names, attributes,
// dates and times) into a fresh file system at imagePath. reservedArea holds
// the original image's reserved sectors, boot sector first. On success
// *geometry (when given) describes the new image. False (and *error) when
// the folder does not fit the image (too many clusters or root entries) or
// the file cannot be written; the image file is then left as it was.
bool WriteImage(const std::string& imagePath, std::span<const uint8_t> reservedArea, const Label& label,
                const std::string& folder, Geometry* geometry, std::string* error);

}  // namespace win::dos::fat
