/*
 * Parses a resource script into a Script with a recursive-descent Parser that pulls tokens from a
 * Lexer. run() repeats statement() until the end of input, and each statement is either a
 * STRINGTABLE or a resource name followed by DIALOG, DIALOGEX or ICON. Numeric fields go through a
 * small expression grammar (primary, sum, andExpr, orExpr) that wraps modulo 2^32, and names are
 * resolved only through LookupStyleName, since #define'd names were already replaced by the lexer.
 * Icon files are read and decoded while parsing, and string items come out sorted by id.
 */
#include "parser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "icon_file.h"
#include "lexer.h"
#include "styles.h"
#include "windows.h"

namespace win::rc::compiler {
namespace {

using Kind = Token::Kind;

// Case-insensitive comparison that works byte by byte with toupper; texts of different lengths
// never match.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool IsKeyword(const Token& t, std::string_view word) { return t.kind == Kind::Name && SameText(t.text, word); }

// Memory options that Windows 3.0 scripts put after a resource type; they
// mean nothing to us.
bool IsLoadOption(const Token& t) {
  // skipLoadOptions consumes any number of these, in any order and any letter case.
  for (auto word : {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE", "SHARED", "NONSHARED"})
    if (IsKeyword(t, word)) return true;
  return false;
}

// Every control gets these besides its own default style.
constexpr uint32_t kChildStyle = WS_CHILD | WS_VISIBLE;

// The short control statements and what they stand for, with the default
// styles of the Windows resource compiler: texts are groups, push and radio
// buttons and edits are tab stops, edits and list boxes have a border, list
// boxes notify their parent.
struct ShortForm {
  // Statement keyword, matched without case.
  std::string_view keyword;
  std::string_view className;
  uint32_t style;
  // True when the statement begins with a quoted text and a comma before the id; EDITTEXT and
  // LISTBOX start with the id.
  bool hasText;
};
constexpr ShortForm kShortForms[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
};

// A dialog without STYLE is a bordered pop-up with a system menu.
constexpr uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Ids are 16-bit. Resource names also reject 0, while string ids allow it.
constexpr uint32_t kMaxResourceId = 0xFFFF;

class Parser {
 public:
  Parser(std::string_view source, const std::string& fileName, std::filesystem::path baseDir)
      : lex_(source, fileName), baseDir_(std::move(baseDir)) {}

  // Because strings are sorted at the end, tables listing ids 5 and then 2 come out as 2, 5.
  Script run() {
    while (lex_.peek().kind != Kind::End) statement();
    std::stable_sort(script_.strings.begin(), script_.strings.end(),
                     [](const StringItem& a, const StringItem& b) { return a.id < b.id; });
    return std::move(script_);
  }

 private:
  [[noreturn]] void fail(const Token& at, const std::string& reason) { lex_.fail(at.line, reason); }

  // A number is shown as its source text, suffix included, for example '10L'.
  static std::string describe(const Token& t) {
    switch (t.kind) {
      case Kind::End: return "end of file";
      case Kind::String: return "a string";
      case Kind::Number: return "'" + t.text + "'";
      default: return "'" + t.text + "'";
    }
  }

  // Comparing the first character is enough because every Punct token is exactly one character.
  bool acceptPunct(char c) {
    const Token& t = lex_.peek();
    if (t.kind == Kind::Punct && t.text[0] == c) {
      lex_.next();
      return true;
    }
    return false;
  }

  bool acceptKeyword(std::string_view word) {
    if (!IsKeyword(lex_.peek(), word)) return false;
    lex_.next();
    return true;
  }

  // FIELD names the value expected after the comma, not the comma itself.
  void expectComma(std::string_view field) {
    if (!acceptPunct(',')) fail(lex_.peek(), "missing field " + std::string(field) + " (found " + describe(lex_.peek()) + ")");
  }

  std::string expectString(std::string_view field) {
    Token t = lex_.next();
    if (t.kind == Kind::String) return t.text;
    fail(t, "missing field " + std::string(field) + ": expected a string, found " + describe(t));
  }

  void skipLoadOptions() {
    while (IsLoadOption(lex_.peek())) lex_.next();
  }

  // ---- expressions -------------------------------------------------------

  uint32_t primary() {
    Token t = lex_.next();
    if (t.kind == Kind::Number) return t.value;
    if (t.kind == Kind::Name) {
      if (auto v = LookupStyleName(t.text)) return *v;
      fail(t, (inStyle_ ? "unknown style name '" : "unknown name '") + t.text + "'");
    }
    if (t.kind == Kind::Punct && t.text == "(") {
      uint32_t v = orExpr();
      if (!acceptPunct(')')) fail(lex_.peek(), "missing ')'");
      return v;
    }
    if (t.kind == Kind::Punct && t.text == "-") return 0u - primary();
    if (t.kind == Kind::Punct && t.text == "~") return ~primary();
    fail(t, "expected a number, found " + describe(t));
  }

  // Evaluates left to right, so "10-2-3" is 5. '+' and '-' bind tighter than '&', which binds
  // tighter than '|': "1|2&3" is 1|(2&3) = 3.
  uint32_t sum() {
    uint32_t v = primary();
    for (;;) {
      if (acceptPunct('+')) v += primary();
      else if (acceptPunct('-')) v -= primary();
      else return v;
    }
  }

  uint32_t andExpr() {
    uint32_t v = sum();
    while (acceptPunct('&')) v &= sum();
    return v;
  }

  uint32_t orExpr() {
    uint32_t v = andExpr();
    while (acceptPunct('|')) v |= andExpr();
    return v;
  }

  // A style field: terms joined by '|', each OR-ed into BASE, or with NOT
  // taken out of what is there so far (as the Windows resource compiler does,
  // so "NOT WS_TABSTOP" removes a short form's default tab stop).
  uint32_t style(uint32_t base) {
    inStyle_ = true;
    uint32_t v = base;
    do {
      if (acceptKeyword("NOT"))
        v &= ~andExpr();
      else
        v |= andExpr();
    } while (acceptPunct('|'));
    inStyle_ = false;
    return v;
  }

  // Coordinates and control ids are 16-bit words; 65535 and -1 are the same id.
  int word(std::string_view field) {
    const Token& at = lex_.peek();
    int64_t v = static_cast<int32_t>(orExpr());
    if (v < -32768 || v > 65535) fail(at, std::string(field) + " out of range");
    return static_cast<int16_t>(static_cast<uint16_t>(v));
  }

  // ---- statements --------------------------------------------------------

  ResourceName resourceName() {
    Token t = lex_.next();
    if (t.kind == Kind::Number || (t.kind == Kind::Name && LookupStyleName(t.text))) {
      uint32_t id = t.kind == Kind::Number ? t.value : *LookupStyleName(t.text);
      if (id == 0 || id > kMaxResourceId) fail(t, "resource id out of range");
      return ResourceName{static_cast<int>(id), ""};
    }
    if (t.kind == Kind::Name) return ResourceName{0, t.text};
    fail(t, "expected a resource name, found " + describe(t));
  }

  template <typename T>
  void checkUnique(const std::vector<T>& list, const ResourceName& name, const Token& at, std::string_view what) {
    for (const auto& item : list)
      if (item.name.id == name.id && SameText(item.name.text, name.text))
        fail(at, "duplicate " + std::string(what) + " " + (name.text.empty() ? std::to_string(name.id) : name.text));
  }

  // The name token is saved so that a duplicate error points at the name; an unknown type error
  // points at the type token.
  void statement() {
    Token first = lex_.peek();
    if (acceptKeyword("STRINGTABLE")) return stringTable();
    ResourceName name = resourceName();
    Token type = lex_.next();
    if (IsKeyword(type, "DIALOG") || IsKeyword(type, "DIALOGEX")) {
      checkUnique(script_.dialogs, name, first, "dialog");
      dialog(name, IsKeyword(type, "DIALOGEX"));
    } else if (IsKeyword(type, "ICON")) {
      checkUnique(script_.icons, name, first, "icon");
      icon(name, type);
    } else {
      fail(type, "unknown keyword " + describe(type));
    }
  }

  // BEGIN/END and braces are interchangeable and may even be mixed, as in "BEGIN ... }".
  void beginBlock() {
    if (!acceptKeyword("BEGIN") && !acceptPunct('{')) fail(lex_.peek(), "expected BEGIN, found " + describe(lex_.peek()));
  }

  // Checking for the end of input first yields "missing END" instead of an attempt to parse a
  // control at the end of the file.
  bool endBlock() {
    if (lex_.peek().kind == Kind::End) fail(lex_.peek(), "missing END");
    return acceptKeyword("END") || acceptPunct('}');
  }

  // An id may be any expression. Duplicates are checked against every table read so far, not only
  // the current one.
  void stringTable() {
    skipLoadOptions();
    beginBlock();
    while (!endBlock()) {
      Token at = lex_.peek();
      uint32_t id = orExpr();
      if (id > kMaxResourceId) fail(at, "string id out of range");
      acceptPunct(',');  // the comma is optional here
      std::string text = expectString("text");
      for (const auto& s : script_.strings)
        if (s.id == id) fail(at, "duplicate string id " + std::to_string(id));
      script_.strings.push_back(StringItem{id, std::move(text)});
    }
  }

  // AT is the ICON keyword, so every icon error points there. Decoding faults are reported
  // together with the file name.
  void icon(const ResourceName& name, const Token& at) {
    skipLoadOptions();
    std::string file = expectString("file name");
    std::filesystem::path path = baseDir_ / file;
    // An empty name (or one cut short by a zero byte) names the folder
    // itself, which opens but throws on the first read: only a regular
    // file is read.
    std::error_code ec;
    if (file.empty() || file.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, ec))
      fail(at, "cannot open icon file '" + file + "'");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(at, "cannot open icon file '" + file + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      DecodedIcon d = DecodeIcon(bytes);
      script_.icons.push_back(Icon{name, d.width, d.height, std::move(d.pixels)});
    } catch (const IconFormatError& e) {
      fail(at, "icon file '" + file + "': " + e.what());
    }
  }

  // A comma after the height (the DIALOGEX extra field) is rejected. The options may come in any
  // order and may repeat, with the last one winning. STYLE replaces the default dialog style
  // entirely.
  void dialog(const ResourceName& name, bool extended) {
    Dialog d;
    d.name = name;
    skipLoadOptions();
    d.x = word("x");
    expectComma("y");
    d.y = word("y");
    expectComma("width");
    d.cx = word("width");
    expectComma("height");
    d.cy = word("height");
    if (lex_.peek().kind == Kind::Punct && lex_.peek().text == ",")
      fail(lex_.peek(), "extended dialog fields are not supported");
    bool hasStyle = false, hasCaption = false;
    for (;;) {
      Token t = lex_.peek();
      if (acceptKeyword("STYLE")) {
        d.style = style(0);
        hasStyle = true;
      } else if (acceptKeyword("CAPTION")) {
        d.caption = expectString("caption");
        hasCaption = true;
      } else if (acceptKeyword("FONT")) {
        d.fontPoints = word("point size");
        expectComma("font name");
        d.fontName = expectString("font name");
        d.hasFont = true;
        if (extended && lex_.peek().kind == Kind::Punct && lex_.peek().text == ",")
          fail(lex_.peek(), "extended font fields are not supported");
      } else if (acceptKeyword("CLASS")) {
        Token c = lex_.next();
        if (c.kind != Kind::String && c.kind != Kind::Name) fail(c, "missing field class name");
        d.className = c.text;
      } else if (IsKeyword(t, "BEGIN") || (t.kind == Kind::Punct && t.text == "{")) {
        break;
      } else {
        fail(t, "unknown keyword " + describe(t));
      }
    }
    if (!hasStyle) d.style = kDefaultDialogStyle;
    // A caption implies a title bar, a font the DS_SETFONT flag.
    if (hasCaption) d.style |= WS_CAPTION;
    if (d.hasFont) d.style |= DS_SETFONT;
    beginBlock();
    while (!endBlock()) d.controls.push_back(control());
    script_.dialogs.push_back(std::move(d));
  }

  // For ICON, "x, y" alone leaves the size at 0, while "x, y, cx, cy" reads it. For all other
  // controls the width and height are required.
  void position(Control& c, bool sizeOptional) {
    c.x = word("x");
    expectComma("y");
    c.y = word("y");
    if (sizeOptional && !acceptPunct(',')) return;
    if (!sizeOptional) expectComma("width");
    c.cx = word("width");
    expectComma("height");
    c.cy = word("height");
  }

  // CONTROL gives its style before the position, starting from kChildStyle. ICON and the short
  // forms take an optional style after the position, built on their defaults so that NOT can
  // remove a default bit. A further comma is rejected in every form.
  Control control() {
    Token kw = lex_.next();
    if (kw.kind != Kind::Name) fail(kw, "expected a control statement, found " + describe(kw));
    Control c;
    if (SameText(kw.text, "CONTROL")) {
      c.text = expectString("text");
      expectComma("id");
      c.id = word("id");
      expectComma("class");
      Token cls = lex_.next();
      if (cls.kind != Kind::String && cls.kind != Kind::Name) fail(cls, "missing field class: found " + describe(cls));
      c.className = cls.text;
      expectComma("style");
      c.style = style(kChildStyle);
      expectComma("x");
      position(c, false);
    } else if (SameText(kw.text, "ICON")) {
      // The text names the icon resource, quoted or not.
      Token t = lex_.next();
      if (t.kind != Kind::String && t.kind != Kind::Name) fail(t, "missing field icon name: found " + describe(t));
      c.text = t.text;
      c.className = "STATIC";
      expectComma("id");
      c.id = word("id");
      expectComma("x");
      position(c, true);
      // Set after the position so that an optional trailing style builds on the SS_ICON default.
      c.style = kChildStyle | SS_ICON;
      if (acceptPunct(',')) c.style = style(c.style);
    } else {
      const ShortForm* form = nullptr;
      for (const auto& f : kShortForms)
        if (SameText(kw.text, f.keyword)) form = &f;
      if (!form) fail(kw, "unknown keyword " + describe(kw));
      c.className = std::string(form->className);
      if (form->hasText) {
        c.text = expectString("text");
        expectComma("id");
      }
      c.id = word("id");
      expectComma("x");
      position(c, false);
      c.style = kChildStyle | form->style;
      if (acceptPunct(',')) c.style = style(c.style);
    }
    if (acceptPunct(',')) fail(lex_.peek(), "extended control fields are not supported");
    return c;
  }

  Lexer lex_;
  std::filesystem::path baseDir_;
  Script script_;
  bool inStyle_ = false;
};

}  // namespace

Script ParseScript(std::string_view source, const std::string& fileName, const std::filesystem::path& baseDir) {
  return Parser(source, fileName, baseDir).run();
}

Script ParseScriptFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(path.string(), 0, "cannot open the script");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), path.string(), path.parent_path());
}

}  // namespace win::rc::compiler
