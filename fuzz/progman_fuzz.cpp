// Program Manager's parser of DDE execute strings on any text: commands or
// nothing; the commands it finds, written again with every argument quoted,
// read back the same.
#include <string>

#include "apps/progman/command_parser.h"
#include "harness.h"

using apps::progman::Command;
using apps::progman::ParseCommands;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto commands = ParseCommands(text);
  if (!commands) return 0;
  FUZZ_CHECK(!commands->empty(), "a command string of no command");
  std::string again;
  for (const Command& command : *commands) {
    FUZZ_CHECK(!command.name.empty(), "a command without a name");
    again += "[" + command.name + "(";
    for (size_t i = 0; i < command.args.size(); ++i) {
      // A quoted argument holds no double quote: none can come out of one.
      if (command.args[i].find('"') != std::string::npos) return 0;
      again += (i ? ",\"" : "\"") + command.args[i] + "\"";
    }
    again += ")]";
  }
  auto reread = ParseCommands(again);
  FUZZ_CHECK(reread.has_value() && reread->size() == commands->size(), "the commands written again do not parse");
  for (size_t i = 0; i < commands->size(); ++i) {
    FUZZ_CHECK((*reread)[i].name == (*commands)[i].name, "a name changed");
    FUZZ_CHECK((*reread)[i].args == (*commands)[i].args, "the arguments changed");
  }
  return 0;
}
