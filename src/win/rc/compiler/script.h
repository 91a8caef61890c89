// What rcc makes of a resource script before it writes C++: plain values that
// tests can compare, and the one error type every stage throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace win::rc::compiler {

// A failure in the script (or a file it names), reported as "file:line: reason".
class CompileError : public std::runtime_error {
 public:
  CompileError(const std::string& file, int line, const std::string& reason)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason), file_(file), line_(line), reason_(reason) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// A resource is named by a number (text empty) or by a text.
struct ResourceName {
  int id = 0;
  std::string text;
  bool operator==(const ResourceName&) const = default;
};

struct Control {
  std::string className;
  std::string text;  // bytes of the Windows character set
  int id = 0;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const Control&) const = default;
};

struct Dialog {
  ResourceName name;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  bool hasFont = false;
  std::string fontName;
  int fontPoints = 0;
  std::string className;  // CLASS statement; empty for the system's dialog class
  std::vector<Control> controls;
};

struct StringItem {
  unsigned id = 0;
  std::string text;
  bool operator==(const StringItem&) const = default;
};

struct Icon {
  ResourceName name;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

struct Script {
  std::vector<Dialog> dialogs;
  std::vector<StringItem> strings;
  std::vector<Icon> icons;
};

}  // namespace win::rc::compiler
