// The names a script may use in numeric fields without defining them: the
// window, dialog and control styles and the dialog command ids of windows.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace win::rc::compiler {

// The value of a predefined name, or nothing. Names are case-sensitive, as
// in C.
std::optional<uint32_t> LookupStyleName(std::string_view name);

}  // namespace win::rc::compiler
