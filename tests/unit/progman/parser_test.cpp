// The stand-in's reading of DDE command strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/progman/command_parser.h"

namespace {

using apps::progman::ParseCommands;

// The command name and arguments one parsed command is expected to have.
struct Parsed {
  std::string name;
  std::vector<std::string> args;
};

struct GoodCase {
  const char* text;
  std::vector<Parsed> commands;
};

// Blanks around brackets, names and unquoted arguments are dropped. Quotes keep inner blanks,
// commas and parentheses. Empty fields stay as "", so "[x(,)]" gives two of them while "()" gives
// none. Nested parentheses stay inside the argument, and names keep their case.
const GoodCase kGood[] = {
    {"[creategroup(Tools)]", {{"creategroup", {"Tools"}}}},
    {"  [ CreateGroup ( Tools Box ) ]  ", {{"CreateGroup", {"Tools Box"}}}},
    {"[additem(C:\\MIRA\\MIRA.EXE,\"Mirastel, (new)\",,0)]",
     {{"additem", {"C:\\MIRA\\MIRA.EXE", "Mirastel, (new)", "", "0"}}}},
    {"[additem(C:\\A.EXE C:\\B.TXT,\" padded \" , x ,1)]", {{"additem", {"C:\\A.EXE C:\\B.TXT", " padded ", "x", "1"}}}},
    {"[deletegroup(A)][creategroup(A)] [showgroup(A,1)]",
     {{"deletegroup", {"A"}}, {"creategroup", {"A"}}, {"showgroup", {"A", "1"}}}},
    {"[showgroup()]", {{"showgroup", {}}}},
    {"[exitprogman]", {{"exitprogman", {}}}},
    {"[x(,)]", {{"x", {"", ""}}}},
    {"[creategroup(Tools (16-bit))]", {{"creategroup", {"Tools (16-bit)"}}}},
    {"[showgroup(SW_SHOWNORMAL)]", {{"showgroup", {"SW_SHOWNORMAL"}}}},
};

TEST(CommandParser, ReadsCommandsAndArguments) {
  for (const GoodCase& c : kGood) {
    auto commands = ParseCommands(c.text);
    ASSERT_TRUE(commands.has_value()) << c.text;
    ASSERT_EQ(commands->size(), c.commands.size()) << c.text;
    for (size_t i = 0; i < c.commands.size(); ++i) {
      EXPECT_EQ((*commands)[i].name, c.commands[i].name) << c.text;
      EXPECT_EQ((*commands)[i].args, c.commands[i].args) << c.text;
    }
  }
}

TEST(CommandParser, RefusesMalformedStrings) {
  // Blank or empty text is refused, as is anything left over after the last command, even a lone
  // "]".
  const char* kBad[] = {
      "",
      "   ",
      "creategroup(A)",                             // no brackets
      "[creategroup(A)",                            // no closing bracket
      "[creategroup(A]",                            // no closing parenthesis
      "[(A)]",                                      // no name
      "[additem(\"C:\\A.EXE,x)]",                   // an open quote
      "[additem(\"C:\\A.EXE\"x,y)]",                // text after a closing quote
      "[additem(C:\\A.EXE,\"Say \"Hi\"\",,0)]",     // a quote inside a quoted title
      "[creategroup(A)] and more",                  // text between commands
      "[creategroup(A)]]",
  };
  // Each string must be refused as a whole, with no partial list of commands.
  for (const char* text : kBad) EXPECT_FALSE(ParseCommands(text).has_value()) << text;
}

}  // namespace
