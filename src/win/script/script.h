// Scripts: the input of a run written down, one command a line.
//
//   # a comment
//   wait dialog 12            the window taking the program's input is dialog 12
//   wait message "not complete"
//   wait bar 3                the progress bar's position has reached 3
//   set 11 "C:\MIRA"          replace a control's text as typing would
//   setlines 21 "LINE" "LINE" the same for a multi-line edit (CR LF between)
//   click 1                   press a button of that window
//   select 19 0 2             exactly these list box items are selected
//   key Enter                 Enter, Ctrl+Enter, Esc, Tab, Shift+Tab, F3,
//                             Space, Up, Down, or one character
//   type "text"               characters typed
//   answer yes                a button of the message box: yes, no, ok,
//                             cancel, retry, ignore, abort
//   insert A 2                disk 2 of drive A's changer (0 empties it)
//   screenshot "shot.png"     the screen as PNG (a relative name is taken from
//                             the current folder of the run)
//   pause 1.5                 let the program run that long without input
//                             (headless: on the simulated clock)
//
// Texts are in double quotes, a double quote inside written twice; a
// backslash is an ordinary character. A '#' that begins a word starts a
// comment (`key "#"` types one). Scripts are UTF-8; texts are turned
// into the Windows character set, as the program's texts are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win::script {

enum class Command {
  WaitDialog,
  WaitMessage,
  WaitBar,
  Set,
  SetLines,
  Click,
  Select,
  Key,
  Type,
  Answer,
  Insert,
  Screenshot,
  Pause,
};

// One key of `key`: virtual keys pressed in order (and released in reverse),
// or a character.
struct KeyStroke {
  std::vector<int> keys;  // e.g. VK_CONTROL, VK_RETURN
  int ch = -1;            // a character to type, or -1
};

struct Step {
  Command command;
  int line = 0;
  int id = 0;                      // control, dialog template, bar position
  std::vector<int> numbers;        // select's items
  std::vector<std::string> texts;  // Windows character set
  KeyStroke key;
  int answer = 0;                  // IDOK..IDNO
  char drive = 0;
  int disk = 0;
  double seconds = 0;
  std::string source;              // the line as written, for messages
};

struct Script {
  std::string name;
  std::vector<Step> steps;
};

// Parses a whole script. On the first bad line returns false and sets
// *error to "NAME:LINE: reason".
bool Parse(std::string_view text, const std::string& name, Script* script, std::string* error);
bool ParseFile(const std::string& path, Script* script, std::string* error);

// UTF-8 to the Windows character set (1252); a byte that is not valid UTF-8,
// or a character 1252 lacks, is kept as it is / becomes '?'.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace win::script
