/*
 * Parses the script text into Steps. Parse cuts the text into lines and Tokenize splits each line
 * into words and quoted texts, with quoted texts converted from UTF-8 to 1252. ParseStep then
 * checks the command and its argument count and fills one Step, and the first bad line stops the
 * parse with "NAME:LINE: reason". ParseFile reads a whole file in binary and hands it to Parse
 * under its path.
 */
#include "script/script.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "windows.h"

namespace win::script {
namespace {

// quoted lets ParseInt refuse "12" and lets commands that need texts refuse bare words.
struct Token {
  std::string text;
  bool quoted = false;
};

// Code points of 0x80..0x9F in Windows 1252.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Code points below 0x80 and 0xA0..0xFF keep their value as the byte; U+00E9 gives 0xE9. Others
// are looked up in the table, skipping its zero slots, and anything not found, such as U+4E2D,
// becomes '?'.
char FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh1252[i] && kHigh1252[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Splits a line into words and quoted texts; stops at a '#' that starts a
// word. False with *error set for an unterminated text.
bool Tokenize(const std::string& line, std::vector<Token>* tokens, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        t.text += line[i++];
      }
      if (!closed) {
        *error = "unterminated text";
        return false;
      }
      // `"a"b` is refused rather than read as two tokens.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        *error = "a text must be followed by a blank";
        return false;
      }
      // Conversion happens after the doubled quotes are undone; bare words are kept byte for byte.
      t.text = Utf8ToAnsi(t.text);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    tokens->push_back(std::move(t));
  }
  return true;
}

// Takes only a whole decimal token from -32768 to 65535, so values written as signed or unsigned
// 16-bit both fit. "12x", "" and any quoted token are refused.
bool ParseInt(const Token& t, int* out) {
  if (t.quoted || t.text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = strtol(t.text.c_str(), &end, 10);
  if (*end || errno || v < -32768 || v > 65535) return false;
  *out = static_cast<int>(v);
  return true;
}

struct KeyName {
  const char* name;
  std::vector<int> keys;
  int ch;
};

// Lookup is case-insensitive. Space has both a virtual key and the character ' ', while ch -1
// types nothing.
const std::vector<KeyName>& KeyNames() {
  static const std::vector<KeyName> names = {
      {"Enter", {VK_RETURN}, -1},  {"Ctrl+Enter", {VK_CONTROL, VK_RETURN}, -1},
      {"Esc", {VK_ESCAPE}, -1},    {"Escape", {VK_ESCAPE}, -1},
      {"Tab", {VK_TAB}, -1},       {"Shift+Tab", {VK_SHIFT, VK_TAB}, -1},
      {"F3", {VK_F3}, -1},         {"Space", {VK_SPACE}, ' '},
      {"Up", {VK_UP}, -1},         {"Down", {VK_DOWN}, -1},
      {"Left", {VK_LEFT}, -1},     {"Right", {VK_RIGHT}, -1},
  };
  return names;
}

// Any one-character token, quoted or not, types that character with no virtual keys; `key "#"`
// needs the quotes to get past the comment rule. Longer tokens must be bare names, so `key
// "Enter"` is refused.
bool ParseKey(const Token& t, KeyStroke* key) {
  if (t.text.size() == 1) {
    key->ch = static_cast<unsigned char>(t.text[0]);
    return true;
  }
  if (t.quoted) return false;
  for (const KeyName& k : KeyNames()) {
    if (strcasecmp(k.name, t.text.c_str()) == 0) {
      key->keys = k.keys;
      key->ch = k.ch;
      return true;
    }
  }
  return false;
}

// Case-insensitive; each word maps to its dialog command id.
bool ParseAnswer(const std::string& word, int* answer) {
  static const struct {
    const char* name;
    int id;
  } kAnswers[] = {{"ok", IDOK},         {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
                  {"ignore", IDIGNORE}, {"yes", IDYES},       {"no", IDNO}};
  for (const auto& a : kAnswers) {
    if (strcasecmp(a.name, word.c_str()) == 0) {
      *answer = a.id;
      return true;
    }
  }
  return false;
}

// Parses the tokens of one line into *step; returns "" or the reason.
std::string ParseStep(const std::vector<Token>& tok, Step* step) {
  const std::string& cmd = tok[0].text;
  size_t n = tok.size();
  auto want = [&](size_t count) -> std::string {
    if (n < count) return "missing argument for " + cmd;
    if (n > count) return "too many arguments for " + cmd;
    return "";
  };
  std::string err;
  if (cmd == "wait") {
    // Checked before want(3) so that a bare `wait` gets a message naming the choices.
    if (n < 2) return "wait needs dialog, message or bar";
    const std::string& what = tok[1].text;
    if (!(err = want(3)).empty()) return err;
    if (what == "dialog") {
      step->command = Command::WaitDialog;
      if (!ParseInt(tok[2], &step->id)) return "bad dialog id '" + tok[2].text + "'";
    } else if (what == "bar") {
      step->command = Command::WaitBar;
      if (!ParseInt(tok[2], &step->id)) return "bad bar position '" + tok[2].text + "'";
    } else if (what == "message") {
      step->command = Command::WaitMessage;
      if (!tok[2].quoted) return "wait message needs a text in double quotes";
      step->texts.push_back(tok[2].text);
    } else {
      return "wait needs dialog, message or bar, not '" + what + "'";
    }
  } else if (cmd == "set") {
    step->command = Command::Set;
    if (!(err = want(3)).empty()) return err;
    if (!ParseInt(tok[1], &step->id)) return "bad control id '" + tok[1].text + "'";
    if (!tok[2].quoted) return "set needs a text in double quotes";
    step->texts.push_back(tok[2].text);
  } else if (cmd == "setlines") {
    step->command = Command::SetLines;
    // setlines with no texts is accepted and empties the control.
    if (n < 2) return "missing argument for setlines";
    if (!ParseInt(tok[1], &step->id)) return "bad control id '" + tok[1].text + "'";
    for (size_t i = 2; i < n; ++i) {
      if (!tok[i].quoted) return "setlines needs texts in double quotes";
      step->texts.push_back(tok[i].text);
    }
  } else if (cmd == "click") {
    step->command = Command::Click;
    if (!(err = want(2)).empty()) return err;
    if (!ParseInt(tok[1], &step->id)) return "bad control id '" + tok[1].text + "'";
  } else if (cmd == "select") {
    step->command = Command::Select;
    // select with no items is accepted and clears the selection.
    if (n < 2) return "missing argument for select";
    if (!ParseInt(tok[1], &step->id)) return "bad control id '" + tok[1].text + "'";
    for (size_t i = 2; i < n; ++i) {
      int item;
      if (!ParseInt(tok[i], &item) || item < 0) return "bad item number '" + tok[i].text + "'";
      step->numbers.push_back(item);
    }
  } else if (cmd == "key") {
    step->command = Command::Key;
    if (!(err = want(2)).empty()) return err;
    if (!ParseKey(tok[1], &step->key)) return "unknown key '" + tok[1].text + "'";
  } else if (cmd == "type") {
    step->command = Command::Type;
    if (!(err = want(2)).empty()) return err;
    if (!tok[1].quoted) return "type needs a text in double quotes";
    step->texts.push_back(tok[1].text);
  } else if (cmd == "answer") {
    step->command = Command::Answer;
    if (!(err = want(2)).empty()) return err;
    if (!ParseAnswer(tok[1].text, &step->answer)) return "unknown answer '" + tok[1].text + "'";
  } else if (cmd == "insert") {
    step->command = Command::Insert;
    if (!(err = want(3)).empty()) return err;
    const std::string& d = tok[1].text;
    // "A", "a" and "a:" all give 'A'; "AB" or "1" leave something outside A..Z and are refused.
    char letter = d.size() == 1 ? static_cast<char>(toupper(static_cast<unsigned char>(d[0]))) : 0;
    if (d.size() == 2 && d[1] == ':') letter = static_cast<char>(toupper(static_cast<unsigned char>(d[0])));
    if (letter < 'A' || letter > 'Z') return "bad drive '" + d + "'";
    step->drive = letter;
    if (!ParseInt(tok[2], &step->disk) || step->disk < 0) return "bad disk number '" + tok[2].text + "'";
  } else if (cmd == "screenshot") {
    step->command = Command::Screenshot;
    if (!(err = want(2)).empty()) return err;
    // The name may be a bare word, kept as written, or a quoted text converted to 1252.
    step->texts.push_back(tok[1].text);
  } else if (cmd == "pause") {
    step->command = Command::Pause;
    if (!(err = want(2)).empty()) return err;
    char* end = nullptr;
    // strtod also accepts forms such as "1e1". The !(seconds >= 0) test refuses NaN, negatives are
    // refused, and the limit is one day of seconds.
    step->seconds = strtod(tok[1].text.c_str(), &end);
    if (tok[1].quoted || *end || tok[1].text.empty() || !(step->seconds >= 0) || step->seconds > 86400) {
      return "bad number of seconds '" + tok[1].text + "'";
    }
  } else {
    return "unknown command '" + cmd + "'";
  }
  return "";
}

}  // namespace

// The lead byte gives the length: below 0x80 is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4,
// and anything else is invalid. The following bytes must each be 10xxxxxx. "é" as C3 A9 gives
// U+00E9 and the byte 0xE9. A lone 0xE9 already in 1252 is not followed by continuation bytes and
// is kept as is.
std::string Utf8ToAnsi(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = len > 0 && i + len <= s.size();
    // Keeps the payload bits of the lead byte; each continuation byte then adds six.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; valid && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) valid = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) {
      out += static_cast<char>(c);  // not UTF-8: taken as a byte of 1252 already
      ++i;
      continue;
    }
    out += FromCodePoint(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

// Lines are numbered from 1; blank and comment-only lines yield no step. On failure, *script keeps
// the steps parsed before the bad line.
bool Parse(std::string_view text, const std::string& name, Script* script, std::string* error) {
  script->name = name;
  script->steps.clear();
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<Token> tokens;
    std::string reason;
    if (Tokenize(line, &tokens, &reason) && !tokens.empty()) {
      // A line starting with a quoted text is refused even when it spells a command.
      if (tokens[0].quoted) {
        reason = "a line must start with a command";
      } else {
        Step step;
        step.line = number;
        step.source = line;
        while (!step.source.empty() && (step.source.back() == '\r' || step.source.back() == ' ')) step.source.pop_back();
        reason = ParseStep(tokens, &step);
        if (reason.empty()) script->steps.push_back(std::move(step));
      }
    }
    if (!reason.empty()) {
      *error = name + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  return true;
}

// Binary mode keeps CRs, which the tokenizer treats as blanks and Parse trims from each step's
// source; the path serves as the name in errors.
bool ParseFile(const std::string& path, Script* script, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot read the script";
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, script, error);
}

}  // namespace win::script
