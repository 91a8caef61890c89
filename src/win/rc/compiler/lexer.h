// Tokens of a resource script, with the preprocessor lines (#include, #define,
// #undef, #pragma) handled on the way: defined names come out already replaced
// by the tokens of their value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace win::rc::compiler {

struct Token {
  enum class Kind { End, Name, Number, String, Punct };
  Kind kind = Kind::End;
  std::string text;    // Name: the name; String: the bytes after escapes; Punct: the character
  uint32_t value = 0;  // Number
  int line = 0;
};

class Lexer {
 public:
  Lexer(std::string_view source, std::string fileName);

  const Token& peek();
  Token next();
  const std::string& fileName() const { return fileName_; }
  int line() const { return line_; }
  [[noreturn]] void fail(int line, const std::string& reason) const;

 private:
  Token scan();  // one raw token, preprocessor lines consumed
  void skipBlanksAndComments();
  void directive();
  Token scanString();
  Token scanNumber();
  std::vector<Token> restOfLine();
  void expand(const Token& name, std::vector<std::string>& active, std::vector<Token>& out);

  std::string_view src_;
  std::string fileName_;
  size_t pos_ = 0;
  int line_ = 1;
  bool lineStart_ = true;
  std::map<std::string, std::vector<Token>> defines_;
  std::vector<Token> pending_;  // expanded tokens waiting, last one first
};

}  // namespace win::rc::compiler
