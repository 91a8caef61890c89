// The command strings Program Manager takes over DDE: one or more commands
// "[name(arg,arg,...)]", blanks allowed between and around them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace apps::progman {

struct Command {
  std::string name;               // as written; compared without regard to case
  std::vector<std::string> args;  // "[x()]" and "[x]" have none; "[x(,)]" two empty ones
};

// The commands of an execute string, in order; nothing when it is malformed
// (then none of them is carried out).
//
// An argument is either quoted or plain. A quoted one ("...") keeps every
// character up to the next double quote, commas, parentheses and blanks
// included; only blanks may follow it before the next ',' or ')'. There is
// no escape for a double quote inside one. A plain argument runs to the next
// ',' or to the ')' that closes the command (a ')' followed by blanks and
// ']', so "[creategroup(Tools (16-bit))]" names "Tools (16-bit)"), and loses
// its surrounding blanks.
std::optional<std::vector<Command>> ParseCommands(std::string_view text);

}  // namespace apps::progman
