// rcc SCRIPT OUT.cpp SYMBOL: compiles a resource script into C++ tables.
// Faults are reported as "file:line: reason" on stderr with exit code 1, so
// that the build stops.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "emitter.h"
#include "parser.h"

int main(int argc, char** argv) {
  using namespace win::rc::compiler;
  if (argc != 4) {
    std::cerr << "usage: rcc SCRIPT OUT.cpp SYMBOL\n";
    return 2;
  }
  const std::filesystem::path script = argv[1], out = argv[2];
  const std::string symbol = argv[3];
  if (!IsValidSymbol(symbol)) {
    std::cerr << "rcc: '" << symbol << "' is not a C++ name\n";
    return 2;
  }
  std::string code;
  try {
    code = EmitCpp(ParseScriptFile(script), symbol, script.filename().string());
  } catch (const CompileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  // Written to a neighbour first, so that a failed write never leaves a
  // half file that the build would take as up to date.
  std::filesystem::path temp = out;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << code;
    if (!file.flush()) {
      std::cerr << "rcc: cannot write " << temp.string() << "\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, out, ec);
  if (ec) {
    std::cerr << "rcc: cannot write " << out.string() << ": " << ec.message() << "\n";
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}
