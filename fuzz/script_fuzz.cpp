// The script parser on any text: a script or one line naming the first bad
// line, never anything else.
#include <cstdlib>
#include <string>

#include "harness.h"
#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  win::script::Script script;
  std::string error;
  bool ok = win::script::Parse(text, "fuzz.txt", &script, &error);
  if (ok) {
    // Counts newlines plus one, so "a\nb" has 2 lines and a trailing newline adds an empty last
    // line; every step must lie in 1..lines.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    // Starting at 0 means steps need strictly rising line numbers from 1, never two steps on one
    // line.
    int previous = 0;
    for (const auto& step : script.steps) {
      FUZZ_CHECK(step.line > previous && step.line <= lines, "a step on a line out of order or out of the script");
      previous = step.line;
      if (step.command == win::script::Command::Pause)
        FUZZ_CHECK(step.seconds >= 0 && step.seconds == step.seconds, "a pause of a negative or undefined length");
      if (step.command == win::script::Command::Insert)
        FUZZ_CHECK(step.drive >= 'A' && step.drive <= 'Z' && step.disk >= 0, "an insert of no drive or disk");
    }
  } else {
    FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0, "an error that does not name the script");
    FUZZ_CHECK(error.find('\n') == std::string::npos, "an error of more than one line");
    char* end = nullptr;
    // Skips the 9 characters of "fuzz.txt:" checked above; end must stop on the colon after the
    // digits, as in "fuzz.txt:3: reason".
    long line = std::strtol(error.c_str() + 9, &end, 10);
    FUZZ_CHECK(line >= 1 && *end == ':', "an error without its line number");
  }
  // Runs on every input, parsed or not; its result is not looked at.
  win::script::Utf8ToAnsi(text);
  return 0;
}
