/*
 * Parses execute strings by walking one position, pos_, through a string_view: All reads commands
 * until the end, One reads a bracketed name with an optional argument list, and Arguments calls
 * Argument until the closing parenthesis. Any failing step makes the whole result nothing, so a
 * string with one bad command yields none of the good ones. Empty or all-blank text also yields
 * nothing.
 */
#include "apps/progman/command_parser.h"

#include <cctype>

namespace apps::progman {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<std::vector<Command>> All() {
    std::vector<Command> commands;
    SkipBlanks();
    if (AtEnd()) return std::nullopt;
    while (!AtEnd()) {
      Command command;
      if (!One(command)) return std::nullopt;
      commands.push_back(std::move(command));
      SkipBlanks();
    }
    return commands;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  // "[name]" or "[name(args)]".
  bool One(Command& command) {
    if (!Take('[')) return false;
    SkipBlanks();
    size_t start = pos_;
    while (!AtEnd() && (isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    // A command without a name, as "[]" or "[(x)]", fails here.
    if (pos_ == start) return false;
    command.name = std::string(text_.substr(start, pos_ - start));
    if (Take('(')) {
      if (!Arguments(command.args)) return false;
    }
    return Take(']');
  }

  // After '(' up to and with the closing ')'.
  bool Arguments(std::vector<std::string>& args) {
    SkipBlanks();
    if (Peek() == ')') {
      ++pos_;
      return true;
    }
    for (;;) {
      std::string arg;
      if (!Argument(arg)) return false;
      args.push_back(std::move(arg));
      // Argument succeeds only with pos_ on ',' or ')', so this consumes that separator; after a
      // ',' another argument is read, so "(a,)" gives "a" and an empty second argument.
      char c = Peek();
      ++pos_;
      if (c == ')') return true;
      if (c != ',') return false;
    }
  }

  // One argument; leaves pos_ at the ',' or ')' after it.
  bool Argument(std::string& arg) {
    SkipBlanks();
    if (Peek() == '"') {
      // There is no escape: the argument ends at the very next double quote.
      size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) return false;
      arg = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      SkipBlanks();
      // Text other than blanks after the closing quote, as in "\"a\" b)", fails.
      return Peek() == ',' || Peek() == ')';
    }
    size_t start = pos_;
    while (!AtEnd() && text_[pos_] != ',' && !ClosesCommand(pos_)) ++pos_;
    // Reaching the end means the text ran out inside the command, with no ',' or closing ')'.
    if (AtEnd()) return false;
    size_t end = pos_;
    while (end > start && IsBlank(text_[end - 1])) --end;
    arg = std::string(text_.substr(start, end - start));
    return true;
  }

  bool ClosesCommand(size_t at) const {
    if (text_[at] != ')') return false;
    size_t next = at + 1;
    while (next < text_.size() && IsBlank(text_[next])) ++next;
    return next < text_.size() && text_[next] == ']';
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<Command>> ParseCommands(std::string_view text) { return Parser(text).All(); }

}  // namespace apps::progman
