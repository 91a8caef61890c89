// The C++ that rcc writes: literals that hold exactly the script's bytes.
#include <gtest/gtest.h>

#include "rc/compiler/emitter.h"
#include "rc/compiler/parser.h"

namespace win::rc::compiler {
namespace {

TEST(RcEmitter, StringLiterals) {
  const std::pair<std::string, const char*> cases[] = {
      {"Continue", R"("Continue")"},
      {"a\"b\\c", R"("a\042b\134c")"},
      // A digit after an escape must not extend it: always three octal digits.
      {std::string("\0" "1", 2), R"("\0001")"},
      {"\xE9t\xE9", R"("\351t\351")"},
      {"\?\?=", R"("\077\077=")"},
      {"line\r\n", R"("line\015\012")"},
  };
  for (const auto& [bytes, literal] : cases) EXPECT_EQ(CppStringLiteral(bytes), literal);
}

TEST(RcEmitter, Symbols) {
  EXPECT_TRUE(IsValidSymbol("ProgramResources"));
  EXPECT_TRUE(IsValidSymbol("app::res::Table_2"));
  for (const char* bad : {"", "2x", "a::", "::a", "a-b", "a:b"}) EXPECT_FALSE(IsValidSymbol(bad)) << bad;
}

TEST(RcEmitter, QualifiedSymbolIsDefinedInItsNamespace) {
  Script s = ParseScript("STRINGTABLE\nBEGIN\n7, \"x\"\nEND\n", "t.rc", ".");
  std::string code = EmitCpp(s, "app::res::Table", "t.rc");
  EXPECT_NE(code.find("namespace app::res {\nconst win::rc::ResourceTable& Table() { return kTable; }"), std::string::npos)
      << code;
  EXPECT_NE(code.find("{7u, \"x\"}"), std::string::npos) << code;
  EXPECT_NE(code.find("nullptr, 0,"), std::string::npos) << "empty tables are null";
}

}  // namespace
}  // namespace win::rc::compiler
