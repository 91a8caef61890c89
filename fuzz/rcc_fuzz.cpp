// The resource-script compiler on any script: it compiles or throws its
// CompileError naming a line of the script, and what it compiles can be
// written out. The icon decoder gets the same bytes as an icon file.
#include <string>
#include <string_view>

#include "emitter.h"
#include "harness.h"
#include "icon_file.h"
#include "parser.h"

namespace rcc = win::rc::compiler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Icons are looked up in a folder of our own that holds the project's two
  // icons. A script naming a device could make the compiler read without
  // end (an ICON line naming /dev/zero): such inputs say nothing about the
  // parser. The folder is not on /dev/shm, from where "../../../zero" would
  // name such a device.
  static const fuzz::fs::path icons = [] {
    std::string pattern = (fuzz::fs::temp_directory_path() / "setup-fuzz-icons-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    fuzz::fs::path folder = pattern;
    fuzz::fs::copy_file(SOURCE_ROOT "/src/setup/resources/disk.ico", folder / "disk.ico");
    fuzz::fs::copy_file(SOURCE_ROOT "/tests/testprog/testprog.ico", folder / "testprog.ico");
    std::atexit([] {
      std::error_code ec;
      fuzz::fs::remove_all(icons, ec);
    });
    return folder;
  }();
  std::string_view source(reinterpret_cast<const char*>(data), size);
  for (std::string_view device : {"dev/", "proc/", "sys/"})
    if (source.find(device) != std::string_view::npos) return 0;

  try {
    rcc::Script script = rcc::ParseScript(source, "fuzz.rc", icons);
    std::string code = rcc::EmitCpp(script, "fuzz::Table", "fuzz.rc");
    FUZZ_CHECK(code.find("fuzz::Table") != std::string::npos || code.find("Table") != std::string::npos,
               "the table function is missing from the output");
  } catch (const rcc::CompileError& e) {
    FUZZ_CHECK(e.file() == "fuzz.rc", "an error that names another file");
    FUZZ_CHECK(e.line() >= 1, "an error without a line");
    FUZZ_CHECK(!e.reason().empty(), "an error without a reason");
  }

  try {
    rcc::DecodedIcon icon = rcc::DecodeIcon(std::span<const uint8_t>(data, size));
    FUZZ_CHECK(icon.width > 0 && icon.height > 0, "an icon without a size");
    FUZZ_CHECK(icon.pixels.size() == static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height),
               "an icon whose pixels do not fill it");
  } catch (const rcc::IconFormatError&) {
  }
  return 0;
}
