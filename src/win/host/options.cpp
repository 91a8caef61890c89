/*
 * Turns argv into an Options value and holds the --help text. ParseOptions walks the arguments
 * once, taking each value after '=' or from the next argument, and hands the value to small
 * parsers for drive letters, unsigned numbers, DOS paths and fault specifications. Each option is
 * checked as it is read, and the first failure stops the walk with a one-line error naming the
 * option and its value. Nothing is applied to the simulated PC here; repeated list options append
 * in order, and repeated single options overwrite.
 */
#include "host/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace win::host {
namespace {

// Accepts "C" or "c:" and yields the upper-case letter; "C:\", "1" and "" are rejected.
bool ParseDrive(const std::string& text, char* letter) {
  std::string t = text;
  if (t.size() == 2 && t[1] == ':') t.pop_back();
  if (t.size() != 1) return false;
  char c = static_cast<char>(toupper(static_cast<unsigned char>(t[0])));
  if (c < 'A' || c > 'Z') return false;
  *letter = c;
  return true;
}

// The first character must be a digit because strtoull alone would take " 5" or "-1", which wraps
// to a huge value. Trailing text, overflow (errno) and anything above max fail, so "4097" with max
// 4096 is refused.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = strtoull(text.c_str(), &end, 10);
  if (*end || errno || v > max) return false;
  *value = v;
  return true;
}

// A DOS path as the options give it: X:\... with a drive letter.
bool LooksLikeDosPath(const std::string& path) {
  // Only the shape is checked: "C:\" passes, while "C:DIR" and "C:/DIR" do not.
  return path.size() >= 3 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

// The operation names shown in --fault's error; they match the names in ParseFault's table.
constexpr const char* kFaultOps = "create, open, read, write, rename, delete, mkdir";

// OP:N[:ERROR|kill]; error 0 (a full disk) only for a write.
bool ParseFault(const std::string& text, dos::Fault* fault) {
  // Exact, case-sensitive names; any other name makes the fault invalid.
  static const std::pair<const char*, dos::FileOp> kOps[] = {
      {"create", dos::FileOp::Create}, {"open", dos::FileOp::Open},     {"read", dos::FileOp::Read},
      {"write", dos::FileOp::Write},   {"rename", dos::FileOp::Rename}, {"delete", dos::FileOp::Delete},
      {"mkdir", dos::FileOp::MakeDir}};
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string op = text.substr(0, colon), rest = text.substr(colon + 1);
  bool known = false;
  for (const auto& [opName, opValue] : kOps) {
    if (op == opName) {
      fault->op = opValue;
      known = true;
    }
  }
  if (!known) return false;
  size_t second = rest.find(':');
  // The error stays 5 unless a third part sets it.
  uint64_t nth = 0, error = 5;
  // rest.substr(0, npos) is the whole rest when there is no second colon, so "read:3" gives nth 3.
  // nth must be from 1 to 1000000.
  if (!ParseUnsigned(rest.substr(0, second), 1000000, &nth) || nth < 1) return false;
  // "kill" is matched before any number and leaves the error at 5. "write:2:0" sets error 0, but
  // "write:2:" fails because an empty number is refused.
  if (second != std::string::npos && rest.substr(second + 1) == "kill") {
    fault->kill = true;
  } else if (second != std::string::npos && !ParseUnsigned(rest.substr(second + 1), 255, &error)) {
    return false;
  }
  // Error 0 means a full disk, which only a write can meet, so "read:1:0" is refused.
  if (error == 0 && fault->op != dos::FileOp::Write) return false;
  // The casts keep the value, since nth is at most 1000000 and error at most 255.
  fault->nth = static_cast<int>(nth);
  fault->error = static_cast<unsigned>(error);
  return true;
}

}  // namespace

// The defaults stated for program, Windows directory, screen, scale, DDE time-out and Program
// Manager match the Options initialisers and the kernel's constants.
const char* Usage() {
  return "usage: setup [options]\n"
         "The simulated PC:\n"
         "  --drive X=DIR          map drive X to host folder DIR, or to a floppy image\n"
         "                         (FAT12/FAT16 .img/.ima); the same letter again adds\n"
         "                         the next disk of that drive's changer\n"
         "  --removable X, --fixed X, --remote X\n"
         "                         the type of drive X (A and B removable, others fixed)\n"
         "  --readonly X           drive X refuses every change with DOS error 5\n"
         "  --writable X           drive X's disk images take writes (read-only by default)\n"
         "  --quota X=BYTES        drive X starts with exactly BYTES free\n"
         "  --program X:\\DIR\\NAME.EXE\n"
         "                         the program's own file name (default A:\\SETUP.EXE)\n"
         "  --windows-dir X:\\DIR   the Windows directory (default C:\\WINDOWS)\n"
         "  --real-mode            Windows runs in real mode\n"
         "  --progman running|stopped|missing\n"
         "                         Program Manager at the start (default running)\n"
         "  --dde-timeout SECONDS  how long a DDE client waits for an answer (default 30)\n"
         "The screen:\n"
         "  --ui sdl|headless      a window, or no window (default: sdl when a display is there)\n"
         "  --screen WxH           the screen size (default 640x480)\n"
         "  --scale N              the window shows each pixel N x N (default 1)\n"
         "  --screenshots DIR      a PNG in DIR each time a dialog or a message box appears\n"
         "  In the window, a strip under the screen shows each disk changer: F11 (first\n"
         "  changer) and F12 (second) or a click put in its next disk, or the disk that\n"
         "  Setup's disk prompt asks for.\n"
         "Input and output:\n"
         "  --script FILE          run the steps of FILE as the user's input\n"
         "  --unattended           press the default button whenever input is needed\n"
         "  --trace FILE|-         write the trace of events to FILE (- = standard output)\n"
         "  --help                 this text\n"
         "For tests only:\n"
         "  --fault OP:N[:ERROR]   the Nth DOS operation OP of the run fails with DOS error\n"
         "                         ERROR (default 5); OP is create, open, read, write,\n"
         "                         rename, delete or mkdir; write:N:0 is a full disk;\n"
         "                         OP:N:kill kills the process (SIGKILL) right there.\n"
         "                         The trace then shows \"fault OP N\" when it happens.\n"
         "Exit codes: the program's own; 2 for bad options; 3 when a script cannot go on,\n"
         "input is needed and none can come, or --unattended is stuck.\n";
}

// o is not reset first, so fields start from what the caller passes. On failure, the options read
// before the bad one are already stored in o.
bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    // Only arguments starting with "--" are split, and at the first '=': "--drive=C=/x" gives name
    // --drive and value C=/x, while "-h=1" stays whole and is unknown.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    // Advances i when it consumes the next argument. An inline empty value such as "--script="
    // counts as given and is judged by the option itself.
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= argc) {
        *error = name + " needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    // The error uses the value as read, e.g. "--scale 9: expected a whole number from 1 to 8".
    auto bad = [&](const std::string& what) {
      *error = name + " " + value + ": " + what;
      return false;
    };
    // Flags ignore any "=value", so "--unattended=no" still sets it.
    if (name == "--help" || name == "-h") {
      o->help = true;
    } else if (name == "--unattended") {
      o->unattended = true;
    } else if (name == "--real-mode") {
      o->realMode = true;
    } else if (name == "--drive" || name == "--quota") {
      if (!takeValue()) return false;
      // The split is at the value's first '=', so "C=/a=b" maps C to /a=b.
      size_t eq = value.find('=');
      char letter;
      if (eq == std::string::npos || !ParseDrive(value.substr(0, eq), &letter)) return bad("expected X=VALUE");
      std::string rest = value.substr(eq + 1);
      if (name == "--drive") {
        if (rest.empty()) return bad("no folder given");
        o->drives.emplace_back(letter, rest);
      } else {
        uint64_t bytes;
        // Quota bytes are capped at UINT64_MAX / 2.
        if (!ParseUnsigned(rest, UINT64_MAX / 2, &bytes)) return bad("not a number of bytes");
        o->quotas.emplace_back(letter, bytes);
      }
    } else if (name == "--removable" || name == "--fixed" || name == "--remote" || name == "--readonly" ||
               name == "--writable") {
      if (!takeValue()) return false;
      char letter;
      if (!ParseDrive(value, &letter)) return bad("not a drive letter");
      if (name == "--readonly") {
        o->readOnly.push_back(letter);
      } else if (name == "--writable") {
        o->writable.push_back(letter);
      } else {
        dos::DriveType t = name == "--removable" ? dos::DriveType::Removable
                           : name == "--fixed"   ? dos::DriveType::Fixed
                                                 : dos::DriveType::Remote;
        o->types.emplace_back(letter, t);
      }
    } else if (name == "--program" || name == "--windows-dir") {
      if (!takeValue()) return false;
      // The path is stored as typed, without any case change.
      if (!LooksLikeDosPath(value)) return bad("expected a DOS path such as C:\\DIR");
      (name == "--program" ? o->program : o->windowsDir) = value;
    } else if (name == "--ui") {
      if (!takeValue()) return false;
      if (value == "sdl") {
        o->ui = Ui::Sdl;
      } else if (value == "headless") {
        o->ui = Ui::Headless;
      } else {
        return bad("expected sdl or headless");
      }
    } else if (name == "--screen") {
      if (!takeValue()) return false;
      size_t x = value.find('x');
      uint64_t w, h;
      // Only a lower-case 'x' separates the two sides, so "800X600" is refused. The width must be
      // 320 to 4096 and the height 200 to 4096.
      if (x == std::string::npos || !ParseUnsigned(value.substr(0, x), 4096, &w) ||
          !ParseUnsigned(value.substr(x + 1), 4096, &h) || w < 320 || h < 200) {
        return bad("expected WIDTHxHEIGHT, at least 320x200 and at most 4096x4096");
      }
      o->screenWidth = static_cast<int>(w);
      o->screenHeight = static_cast<int>(h);
    } else if (name == "--scale") {
      if (!takeValue()) return false;
      uint64_t n;
      if (!ParseUnsigned(value, 8, &n) || n < 1) return bad("expected a whole number from 1 to 8");
      o->scale = static_cast<int>(n);
    } else if (name == "--script" || name == "--screenshots" || name == "--trace") {
      if (!takeValue()) return false;
      // Only an empty value is refused here; Main later checks that the trace can be written, the
      // folder made and the script parsed.
      if (value.empty()) return bad("empty");
      (name == "--script" ? o->script : name == "--screenshots" ? o->screenshots : o->trace) = value;
    } else if (name == "--progman") {
      if (!takeValue()) return false;
      if (value == "running") {
        o->progman = user::ProgmanMode::Running;
      } else if (value == "stopped") {
        o->progman = user::ProgmanMode::Stopped;
      } else if (value == "missing") {
        o->progman = user::ProgmanMode::Missing;
      } else {
        return bad("expected running, stopped or missing");
      }
    } else if (name == "--dde-timeout") {
      if (!takeValue()) return false;
      char* end = nullptr;
      double s = strtod(value.c_str(), &end);
      // strtod also takes fractions and exponents such as "2e1". !(s >= 0) turns away NaN as well
      // as negatives.
      if (value.empty() || *end || !(s >= 0) || s > 3600) return bad("expected seconds from 0 to 3600");
      // Rounded to the nearest millisecond: 0.0016 s gives 1.6 + 0.5, truncated to 2 ms. At most
      // 3600000 ms fits uint32_t.
      o->ddeTimeoutMs = static_cast<uint32_t>(s * 1000 + 0.5);
    } else if (name == "--fault") {
      if (!takeValue()) return false;
      dos::Fault fault;
      if (!ParseFault(value, &fault)) return bad("expected OP:N[:ERROR|kill], OP one of " + std::string(kFaultOps));
      o->faults.push_back(fault);
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace win::host
