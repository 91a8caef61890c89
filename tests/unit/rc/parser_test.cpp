// The resource compiler's parser: small scripts and what they must give.
#include <gtest/gtest.h>

#include <string>

#include "rc/compiler/parser.h"
#include "windows.h"

namespace win::rc::compiler {
namespace {

// The visible-child bits that every short-form control below starts from.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// The file name "t.rc" is the prefix of every error message; "." is the folder that icon paths are
// resolved against.
Script Parse(const std::string& text) { return ParseScript(text, "t.rc", "."); }

std::string Wrap(const std::string& controls) { return "1 DIALOG 0, 0, 10, 10\nBEGIN\n" + controls + "\nEND\n"; }

Control OnlyControl(const std::string& line) {
  Script s = Parse(Wrap(line));
  EXPECT_EQ(s.dialogs.size(), 1u);
  EXPECT_EQ(s.dialogs[0].controls.size(), 1u);
  // at() throws, rather than reading past the end, when the checks above have failed and left
  // nothing.
  return s.dialogs[0].controls.at(0);
}

struct ControlCase {
  const char* line;
  Control expected;
};

// Short forms carry the default styles of the Windows resource compiler.
TEST(RcParser, ControlStatements) {
  // Worth noting: NOT removes a default bit (WS_TABSTOP, WS_VISIBLE); LISTBOX adds LBS_NOTIFY and
  // WS_BORDER; an ICON given only a position gets size 0, 0, and a bare name means the same as a
  // quoted one; CONTROL with style 0 keeps just the visible-child bits; numbers may be
  // expressions, so 2 + 3 is 5, 0x10L is 16 and 8 | 1 is 9.
  const ControlCase cases[] = {
      {R"(LTEXT "Copy to:", -1, 30, 77, 35, 8)", {"STATIC", "Copy to:", -1, kChild | SS_LEFT | WS_GROUP, 30, 77, 35, 8}},
      {R"(RTEXT "r", 3, 1, 2, 3, 4)", {"STATIC", "r", 3, kChild | SS_RIGHT | WS_GROUP, 1, 2, 3, 4}},
      {R"(CTEXT "c", 3, 1, 2, 3, 4)", {"STATIC", "c", 3, kChild | SS_CENTER | WS_GROUP, 1, 2, 3, 4}},
      {R"(PUSHBUTTON "Cancel", 2, 140, 92, 50, 16)", {"BUTTON", "Cancel", 2, kChild | BS_PUSHBUTTON | WS_TABSTOP, 140, 92, 50, 16}},
      {R"(DEFPUSHBUTTON "OK", 1, 98, 54, 35, 14, WS_GROUP)",
       {"BUTTON", "OK", 1, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 98, 54, 35, 14}},
      {R"(RADIOBUTTON "&Modify", 203, 30, 55, 195, 12, WS_GROUP)",
       {"BUTTON", "&Modify", 203, kChild | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 30, 55, 195, 12}},
      {R"(AUTORADIOBUTTON "a", 4, 1, 2, 3, 4)", {"BUTTON", "a", 4, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 1, 2, 3, 4}},
      {R"(CHECKBOX "c", 4, 1, 2, 3, 4)", {"BUTTON", "c", 4, kChild | BS_CHECKBOX | WS_TABSTOP, 1, 2, 3, 4}},
      {R"(GROUPBOX "g", 4, 1, 2, 3, 4)", {"BUTTON", "g", 4, kChild | BS_GROUPBOX, 1, 2, 3, 4}},
      {"EDITTEXT 11, 65, 76, 155, 12, ES_AUTOHSCROLL",
       {"EDIT", "", 11, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 65, 76, 155, 12}},
      {"EDITTEXT 11, 5, 36, 167, 12, NOT WS_TABSTOP", {"EDIT", "", 11, kChild | WS_BORDER, 5, 36, 167, 12}},
      {"LISTBOX 19, 30, 122, 115, 40, LBS_MULTIPLESEL | WS_VSCROLL | WS_TABSTOP",
       {"LISTBOX", "", 19, kChild | LBS_NOTIFY | WS_BORDER | LBS_MULTIPLESEL | WS_VSCROLL | WS_TABSTOP, 30, 122, 115, 40}},
      {R"(ICON "Disk", 105, 5, 1)", {"STATIC", "Disk", 105, kChild | SS_ICON, 5, 1, 0, 0}},
      {"ICON Disk, 105, 5, 1, 18, 21, WS_GROUP", {"STATIC", "Disk", 105, kChild | SS_ICON | WS_GROUP, 5, 1, 18, 21}},
      {R"(CONTROL "Text", 4001, "stext", 0, 3, 4, 200, 10)", {"stext", "Text", 4001, kChild, 3, 4, 200, 10}},
      {R"(CONTROL "", 5, BUTTON, BS_DEFPUSHBUTTON | NOT WS_VISIBLE, 1, 2, 3, 4)",
       {"BUTTON", "", 5, WS_CHILD | BS_DEFPUSHBUTTON, 1, 2, 3, 4}},
      // Ids and coordinates are 16-bit words: 65535 is the id -1.
      {R"(LTEXT "x", 0xFFFF, -5, 2 + 3, 0x10L, 8 | 1)", {"STATIC", "x", -1, kChild | WS_GROUP, -5, 5, 16, 9}},
  };
  // Each line is parsed on its own inside Wrap; the trace shows which line failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(OnlyControl(c.line), c.expected);
  }
}

TEST(RcParser, DialogHeaderAndDefines) {
  // Also covers an #include of windows.h that is accepted, both comment forms, a define with a
  // parenthesised expression, and braces in place of BEGIN and END.
  Script s = Parse(R"(#include "windows.h"
// the disk prompt
#define IDD_DISK 13
#define MODAL (WS_POPUP | DS_MODALFRAME)   /* trailing comment */
IDD_DISK DIALOG DISCARDABLE 59, 52, 182, 76
STYLE MODAL | WS_SYSMENU
CAPTION "dialog.caption"
FONT 8, "Helv"
{
  PUSHBUTTON "OK", IDOK, 1, 2, 3, 4
}
Plain DIALOGEX 1, 2, 3, 4
BEGIN
END
Classy DIALOG 1, 2, 3, 4
STYLE WS_CHILD
CLASS "MyDlg"
BEGIN
END
)");
  ASSERT_EQ(s.dialogs.size(), 3u);
  const Dialog& d = s.dialogs[0];
  // IDD_DISK resolves through its #define to the number 13, so the name has no text.
  EXPECT_EQ(d.name, (ResourceName{13, ""}));
  // CAPTION brings the title bar and FONT the DS_SETFONT flag.
  EXPECT_EQ(d.style, static_cast<uint32_t>(WS_POPUP | DS_MODALFRAME | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
  // Compared as vectors, so a failure shows all four values at once.
  EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{59, 52, 182, 76}));
  EXPECT_EQ(d.caption, "dialog.caption");
  EXPECT_TRUE(d.hasFont);
  EXPECT_EQ(d.fontName, "Helv");
  EXPECT_EQ(d.fontPoints, 8);
  ASSERT_EQ(d.controls.size(), 1u);
  EXPECT_EQ(d.controls[0].id, IDOK);

  EXPECT_EQ(s.dialogs[1].name, (ResourceName{0, "Plain"}));
  // With no STYLE line, a dialog gets these defaults.
  EXPECT_EQ(s.dialogs[1].style, static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU));
  EXPECT_FALSE(s.dialogs[1].hasFont);
  EXPECT_TRUE(s.dialogs[1].controls.empty());
  // An explicit STYLE replaces the defaults rather than adding to them, and with no CAPTION,
  // WS_CAPTION is not added.
  EXPECT_EQ(s.dialogs[2].style, static_cast<uint32_t>(WS_CHILD));
  EXPECT_EQ(s.dialogs[2].className, "MyDlg");
}

TEST(RcParser, StringTable) {
  // The comma after an id is optional, and a define may serve as the id. The C++ "\\n" puts a
  // backslash and n in the script, which the parser turns into a newline. 65535 is the highest id;
  // 65536 is refused in Errors.
  Script s = Parse("#define IDS_SAVE 331\n"
                   "STRINGTABLE PRELOAD\nBEGIN\n"
                   "  500, \"Out of disk space\\n\"\n"
                   "  IDS_SAVE \"Save\"\n"
                   "  0 \"zero\"\n"
                   "  65535, \"last\"\n"
                   "END\n");
  // Kept in ascending id order whatever the script's order.
  const std::vector<StringItem> expected = {{0, "zero"}, {331, "Save"}, {500, "Out of disk space\n"}, {65535, "last"}};
  EXPECT_EQ(s.strings, expected);
}

TEST(RcParser, StringEscapes) {
  // A doubled quote stands for one quote. \351 is octal and \x41 hex. \0 yields a real NUL, so the
  // expected string is built with an explicit length of 3.
  const std::pair<const char*, std::string> cases[] = {
      {R"("say ""hi""")", "say \"hi\""},
      {R"("a\tb\nc")", "a\tb\nc"},
      {R"("back\\slash \"q\"")", "back\\slash \"q\""},
      {R"("C:\WINDOWS")", "C:\\WINDOWS"},        // an unknown escape keeps its backslash
      {"\"Caf\xE9\"", "Caf\xE9"},                 // Windows character set bytes stay bytes
      {R"("\351\x41\0")", std::string("\xE9" "A\0", 3)},
      {R"("")", ""},
  };
  for (const auto& [literal, bytes] : cases) {
    SCOPED_TRACE(literal);
    // Each literal becomes string 1 of its own table.
    Script s = Parse(std::string("STRINGTABLE\nBEGIN\n1, ") + literal + "\nEND\n");
    ASSERT_EQ(s.strings.size(), 1u);
    EXPECT_EQ(s.strings[0].text, bytes);
  }
}

struct ErrorCase {
  const char* script;
  const char* message;  // what() must start with this
};

TEST(RcParser, Errors) {
  const ErrorCase cases[] = {
      {"1 MENU\nBEGIN\nEND\n", "t.rc:1: unknown keyword 'MENU'"},
      {"1 DIALOG 0,0,1,1\nBEGIN\n  BUTTON \"x\", 1, 0,0,1,1\nEND\n", "t.rc:3: unknown keyword 'BUTTON'"},
      {"1 DIALOG 0,0,1,1\nMENU 3\nBEGIN\nEND\n", "t.rc:2: unknown keyword 'MENU'"},
      {"STRINGTABLE\nBEGIN\n1, \"open\nEND\n", "t.rc:3: unterminated string"},
      {"/* never closed\n\n", "t.rc:1: unterminated comment"},
      {"1 DIALOG 0,0,1\nBEGIN\nEND\n", "t.rc:2: missing field height"},
      {"1 DIALOG 0,0,1,1\nBEGIN\nPUSHBUTTON \"OK\", 1, 2, 3, 4\nEND\n", "t.rc:4: missing field height"},
      {"1 DIALOG 0,0,1,1\nBEGIN\nEDITTEXT 11, 1, 2, 3, 4, ES_AUTOSCROLL\nEND\n", "t.rc:3: unknown style name 'ES_AUTOSCROLL'"},
      {"1 DIALOG 0,0,1,1\nBEGIN\nEDITTEXT IDC_DIR, 1, 2, 3, 4\nEND\n", "t.rc:3: unknown name 'IDC_DIR'"},
      {"STRINGTABLE\nBEGIN\n1, \"a\"\n1, \"b\"\nEND\n", "t.rc:4: duplicate string id 1"},
      {"STRINGTABLE\nBEGIN\n65536, \"a\"\nEND\n", "t.rc:3: string id out of range"},
      {"5 DIALOG 0,0,1,1\nBEGIN\nEND\n5 DIALOG 0,0,1,1\nBEGIN\nEND\n", "t.rc:4: duplicate dialog 5"},
      {"Disk ICON \"missing.ico\"\n", "t.rc:1: cannot open icon file 'missing.ico'"},
      {"Disk ICON \"\"\n", "t.rc:1: cannot open icon file ''"},  // the folder itself
      {"Disk ICON \".\"\n", "t.rc:1: cannot open icon file '.'"},
      {"1 DIALOG 0,0,1,1\nBEGIN\n", "t.rc:3: missing END"},
      {"#include \"other.h\"\n", "t.rc:1: cannot include \"other.h\""},
      {"#ifdef X\n", "t.rc:1: unknown directive #ifdef"},
      {"#define A B\n#define B A\n1 DIALOG A,0,1,1\n", "t.rc:3: 'A' is defined in terms of itself"},
      {"1 DIALOGEX 0,0,1,1, 99\nBEGIN\nEND\n", "t.rc:1: extended dialog fields are not supported"},
      {"1 DIALOG 0,0,1,1\nBEGIN\nLTEXT \"a\", 1, 0,0,1,1, 0, 0\nEND\n", "t.rc:3: extended control fields are not supported"},
      {"1 DIALOG 0,0,70000,1\nBEGIN\nEND\n", "t.rc:1: width out of range"},
      {"1 DIALOG 0x,0,1,1\n", "t.rc:1: hexadecimal number without digits"},
      {"1 DIALOG 0,0,1,1 @\n", "t.rc:1: unexpected character '@'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      Parse(c.script);
      ADD_FAILURE() << "no error";
    } catch (const CompileError& e) {
      // rfind with position 0 checks for a prefix, so what() may carry more after the expected
      // message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace win::rc::compiler
