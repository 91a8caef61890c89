/*
 * Turns resource script text into tokens on demand, handling preprocessor lines while it scans.
 * scan() reads one raw token after skipBlanksAndComments(), and hands any '#' at the start of a
 * line to directive(), which stores each #define value as a list of tokens in defines_. peek()
 * replaces a defined name with its value through expand(), and keeps the result reversed in
 * pending_ so that next() pops tokens from the back in source order. The shared flag lineStart_
 * decides whether a '#' opens a directive: each newline sets it and the first token read on a line
 * clears it.
 */
#include "lexer.h"

#include <cctype>

#include "script.h"

namespace win::rc::compiler {
namespace {

// Names start with a letter or underscore and may go on with digits, so "1abc" is read as a number
// and then rejected by scanNumber.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// expand() fails once more than this many names are already being expanded one inside another.
constexpr int kMaxExpansionDepth = 64;

}  // namespace

Lexer::Lexer(std::string_view source, std::string fileName) : src_(source), fileName_(std::move(fileName)) {}

void Lexer::fail(int line, const std::string& reason) const { throw CompileError(fileName_, line, reason); }

// Scans only when nothing is waiting. With "#define A B 2" and "#define B 1", the name A expands
// to out = [1, 2], stored as pending_ = [2, 1], so back() gives 1 first.
const Token& Lexer::peek() {
  if (pending_.empty()) {
    Token t = scan();
    if (t.kind == Token::Kind::Name && defines_.count(t.text)) {
      std::vector<std::string> active;
      std::vector<Token> out;
      expand(t, active, out);
      for (auto it = out.rbegin(); it != out.rend(); ++it) pending_.push_back(*it);
      if (pending_.empty()) return peek();  // a name defined as nothing vanishes
    } else {
      pending_.push_back(t);
    }
  }
  return pending_.back();
}

// peek() ensures pending_ holds at least one token; the copy is taken before pop_back destroys it.
Token Lexer::next() {
  peek();
  Token t = pending_.back();
  pending_.pop_back();
  return t;
}

// Values are stored unexpanded and replaced only at use, so a #define that comes later changes
// what an earlier definition yields. active is the chain of names being expanded, so "#define A B"
// with "#define B A" fails on the second A.
void Lexer::expand(const Token& name, std::vector<std::string>& active, std::vector<Token>& out) {
  for (const auto& a : active)
    if (a == name.text) fail(name.line, "'" + name.text + "' is defined in terms of itself");
  if (active.size() > kMaxExpansionDepth) fail(name.line, "definitions nested too deeply");
  active.push_back(name.text);
  for (Token t : defines_.at(name.text)) {
    t.line = name.line;  // errors point at the use, not at the #define
    if (t.kind == Token::Kind::Name && defines_.count(t.text))
      expand(t, active, out);
    else
      out.push_back(t);
  }
  active.pop_back();
}

// A line comment stops before its newline, so the newline branch still counts the line and sets
// lineStart_.
void Lexer::skipBlanksAndComments() {
  while (pos_ < src_.size()) {
    char c = src_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
      lineStart_ = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '/') {
      while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
    } else if (c == '/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '*') {
      // Kept so that an unterminated comment is reported at the line where it opened, not at the
      // end of the file.
      int startLine = line_;
      pos_ += 2;
      while (pos_ < src_.size() && !(src_[pos_] == '*' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '/')) {
        if (src_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ >= src_.size()) fail(startLine, "unterminated comment");
      pos_ += 2;
    } else {
      return;
    }
  }
}

// Loops because a directive produces no token. A '#' that is not the first token on its line falls
// through to the unexpected-character error.
Token Lexer::scan() {
  for (;;) {
    skipBlanksAndComments();
    if (pos_ >= src_.size()) return Token{Token::Kind::End, "", 0, line_};
    if (src_[pos_] == '#' && lineStart_) {
      directive();
      continue;
    }
    lineStart_ = false;
    char c = src_[pos_];
    if (c == '"') return scanString();
    if (std::isdigit(static_cast<unsigned char>(c))) return scanNumber();
    if (IsNameStart(c)) {
      size_t start = pos_;
      while (pos_ < src_.size() && IsNameChar(src_[pos_])) ++pos_;
      return Token{Token::Kind::Name, std::string(src_.substr(start, pos_ - start)), 0, line_};
    }
    if (std::string_view(",|+-(){}~&").find(c) != std::string_view::npos) {
      ++pos_;
      return Token{Token::Kind::Punct, std::string(1, c), 0, line_};
    }
    fail(line_, std::string("unexpected character '") + c + "'");
  }
}

// Reads decimal or 0x hex, where "010" is decimal 10. The 32-bit limit is checked after each
// digit, so 4294967296 fails on its last digit and the 64-bit accumulator cannot overflow. Any run
// of L/U suffixes is skipped but kept in the token text, and a name character right after the
// number, as in "12ab", fails.
Token Lexer::scanNumber() {
  size_t start = pos_;
  uint64_t value = 0;
  bool hex = src_[pos_] == '0' && pos_ + 1 < src_.size() && (src_[pos_ + 1] == 'x' || src_[pos_ + 1] == 'X');
  if (hex) {
    pos_ += 2;
    size_t digits = 0;
    while (pos_ < src_.size() && std::isxdigit(static_cast<unsigned char>(src_[pos_]))) {
      char d = static_cast<char>(std::tolower(static_cast<unsigned char>(src_[pos_++])));
      value = value * 16 + static_cast<uint64_t>(d <= '9' ? d - '0' : d - 'a' + 10);
      if (value > 0xFFFFFFFFu) fail(line_, "number too large");
      ++digits;
    }
    if (digits == 0) fail(line_, "hexadecimal number without digits");
  } else {
    while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) {
      value = value * 10 + static_cast<uint64_t>(src_[pos_++] - '0');
      if (value > 0xFFFFFFFFu) fail(line_, "number too large");
    }
  }
  while (pos_ < src_.size() && (src_[pos_] == 'L' || src_[pos_] == 'l' || src_[pos_] == 'U' || src_[pos_] == 'u')) ++pos_;
  if (pos_ < src_.size() && IsNameChar(src_[pos_]))
    fail(line_, "malformed number '" + std::string(src_.substr(start, pos_ - start + 1)) + "'");
  return Token{Token::Kind::Number, std::string(src_.substr(start, pos_ - start)), static_cast<uint32_t>(value), line_};
}

// Escapes as the Windows resource compiler reads them; a backslash before any
// other character stays a backslash, so "C:\WINDOWS" means what it says.
Token Lexer::scanString() {
  // Strings may not cross a newline, and the token carries the line where the string opened.
  int startLine = line_;
  ++pos_;
  std::string bytes;
  for (;;) {
    if (pos_ >= src_.size() || src_[pos_] == '\n') fail(startLine, "unterminated string");
    char c = src_[pos_++];
    if (c == '"') {
      // A doubled quote inside a string stands for one quote character.
      if (pos_ < src_.size() && src_[pos_] == '"') {
        bytes += '"';
        ++pos_;
        continue;
      }
      break;
    }
    if (c != '\\' || pos_ >= src_.size()) {
      bytes += c;
      continue;
    }
    char e = src_[pos_];
    switch (e) {
      case 'n': bytes += '\n'; ++pos_; break;
      case 't': bytes += '\t'; ++pos_; break;
      case 'r': bytes += '\r'; ++pos_; break;
      case 'a': bytes += '\a'; ++pos_; break;
      case '\\': bytes += '\\'; ++pos_; break;
      case '"': bytes += '"'; ++pos_; break;
      case 'x': case 'X': {
        // Takes at most two hex digits: "\x414" gives byte 0x41 followed by '4'. "\xZ" keeps the
        // backslash, and the x is then read as an ordinary character.
        size_t p = pos_ + 1;
        unsigned v = 0;
        int n = 0;
        while (n < 2 && p < src_.size() && std::isxdigit(static_cast<unsigned char>(src_[p]))) {
          char d = static_cast<char>(std::tolower(static_cast<unsigned char>(src_[p++])));
          v = v * 16 + static_cast<unsigned>(d <= '9' ? d - '0' : d - 'a' + 10);
          ++n;
        }
        if (n == 0) {
          bytes += '\\';
        } else {
          bytes += static_cast<char>(v);
          pos_ = p;
        }
        break;
      }
      default:
        // Takes up to three octal digits: "\101" gives 65, while "\777" gives 511 and fails. A
        // backslash before 8 or 9 stays in the text.
        if (e >= '0' && e <= '7') {
          unsigned v = 0;
          for (int n = 0; n < 3 && pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '7'; ++n)
            v = v * 8 + static_cast<unsigned>(src_[pos_++] - '0');
          if (v > 0xFF) fail(startLine, "octal escape beyond one byte");
          bytes += static_cast<char>(v);
        } else {
          bytes += '\\';
        }
    }
  }
  return Token{Token::Kind::String, bytes, 0, startLine};
}

// Collects the value of a #define or #undef. A line comment runs to the newline, and the check
// below then ends the list.
std::vector<Token> Lexer::restOfLine() {
  std::vector<Token> out;
  for (;;) {
    while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t' || src_[pos_] == '\r')) ++pos_;
    if (pos_ + 1 < src_.size() && src_[pos_] == '/' && (src_[pos_ + 1] == '/' || src_[pos_ + 1] == '*')) {
      if (src_[pos_ + 1] == '/') {
        while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      } else {
        // A block comment ends the directive's tokens only if it spans lines.
        int before = line_;
        lineStart_ = false;
        skipBlanksAndComments();
        if (line_ != before) return out;
        continue;
      }
    }
    if (pos_ >= src_.size() || src_[pos_] == '\n') return out;
    // Cleared so that a '#' inside a value is not read as a new directive and fails instead.
    lineStart_ = false;
    int before = line_;
    Token t = scan();
    // Catches a scan that went past the newline, for instance over a form feed or vertical tab
    // that the loop above leaves in place.
    if (line_ != before) fail(before, "unexpected line end");
    out.push_back(t);
  }
}

// Entered with pos_ on the '#'. #include accepts only windows.h, with quotes or angle brackets in
// any letter case.
void Lexer::directive() {
  int line = line_;
  lineStart_ = false;
  ++pos_;
  while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t')) ++pos_;
  size_t start = pos_;
  while (pos_ < src_.size() && IsNameChar(src_[pos_])) ++pos_;
  std::string word(src_.substr(start, pos_ - start));
  if (word == "include") {
    while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t')) ++pos_;
    size_t nameStart = pos_;
    while (pos_ < src_.size() && src_[pos_] != '\n' && src_[pos_] != '\r') ++pos_;
    std::string_view arg = src_.substr(nameStart, pos_ - nameStart);
    while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\t')) arg.remove_suffix(1);
    // Our style names live in rcc's own table; no other header is read.
    if (!EqualsNoCase(arg, "\"windows.h\"") && !EqualsNoCase(arg, "<windows.h>"))
      fail(line, "cannot include " + std::string(arg) + ": only windows.h is known");
  } else if (word == "define") {
    Token name = scan();
    if (name.kind != Token::Kind::Name || name.line != line) fail(line, "#define without a name");
    // Only a '(' directly after the name counts as macro arguments, so "#define X (1)" defines X
    // as a parenthesised value.
    if (pos_ < src_.size() && src_[pos_] == '(') fail(line, "macros with arguments are not supported");
    std::vector<Token> value = restOfLine();
    // A second #define of the same name replaces the first without complaint, and #undef of an
    // unknown name does nothing.
    defines_[name.text] = std::move(value);
  } else if (word == "undef") {
    Token name = scan();
    if (name.kind != Token::Kind::Name || name.line != line) fail(line, "#undef without a name");
    defines_.erase(name.text);
    if (!restOfLine().empty()) fail(line, "extra text after #undef");
  } else if (word == "pragma") {
    while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
  } else {
    fail(line, "unknown directive #" + word);
  }
  // The newline that ends the directive sets lineStart_ again when skipBlanksAndComments reaches
  // it.
  lineStart_ = false;
}

}  // namespace win::rc::compiler
