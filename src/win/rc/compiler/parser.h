// Reading a resource script into a Script: dialogs with their controls, the
// string table and icons.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "script.h"

namespace win::rc::compiler {

// Parses SOURCE, named FILENAME in error messages. Icon files are looked up
// relative to BASEDIR. Throws CompileError at the first fault.
Script ParseScript(std::string_view source, const std::string& fileName, const std::filesystem::path& baseDir);

// Reads and parses the script at PATH (icons relative to its folder).
Script ParseScriptFile(const std::filesystem::path& path);

}  // namespace win::rc::compiler
