// Writing a parsed script as C++ source over the types of rc/resources.h.
#pragma once

#include <string>
#include <string_view>

#include "script.h"

namespace win::rc::compiler {

// A C++ string literal (quotes included) holding exactly BYTES: printable
// ASCII as is, every other byte as a three-digit octal escape.
std::string CppStringLiteral(std::string_view bytes);

// The whole generated file: tables in an unnamed namespace and
// `const win::rc::ResourceTable& SYMBOL()`. SYMBOL may be qualified
// (ns::Name). SOURCENAME only appears in the heading comment.
std::string EmitCpp(const Script& script, const std::string& symbol, const std::string& sourceName);

// Whether SYMBOL is a C++ name, possibly qualified.
bool IsValidSymbol(std::string_view symbol);

}  // namespace win::rc::compiler
