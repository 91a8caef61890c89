// The text model of the edit control: the bytes, the selection, the length
// limit, the modified flag and one level of undo. No pixels and no window:
// the window procedure (edit.cpp) wraps it.
//
// Positions count bytes from 0 to size(). In a multi-line edit CR LF is one
// line end, and no position ever lies between its CR and its LF.
#pragma once

#include <string>
#include <string_view>

namespace win::user::controls {

class EditText {
 public:
  // Windows 3.0's default for EM_LIMITTEXT; EM_LIMITTEXT 0 means the most a
  // 16-bit count can hold.
  static constexpr int kDefaultLimit = 30000;
  static constexpr int kMaxLimit = 65535;

  explicit EditText(bool multiline = false) : multiline_(multiline) {}

  const std::string& text() const { return text_; }
  int size() const { return static_cast<int>(text_.size()); }
  bool multiline() const { return multiline_; }

  int anchor() const { return anchor_; }
  int caret() const { return caret_; }  // the end of the selection that moves
  int selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int selEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }

  // Positions beyond the text are taken as its end, negative ones as 0.
  void Select(int anchor, int caret);
  // Moves the caret; with extend the anchor stays, otherwise it follows.
  void MoveCaret(int to, bool extend);

  // The whole text, set by the program (WM_SETTEXT): not limited, caret at
  // 0, modified flag cleared, undo forgotten.
  void SetText(std::string_view text);

  int limit() const { return limit_; }
  void SetLimit(int limit) { limit_ = limit <= 0 || limit > kMaxLimit ? kMaxLimit : limit; }
  bool modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Typing: replaces the selection by text when the result stays within the
  // limit; otherwise nothing changes and false is returned.
  bool Type(std::string_view text);
  // EM_REPLACESEL: replaces the selection by as much of text as the limit
  // leaves room for (never half a CR LF). Returns whether anything changed.
  bool ReplaceSelection(std::string_view text);
  // Backspace and Delete: the selection, else the character before / after
  // the caret (a CR LF as one). Return whether anything changed.
  bool DeleteBack();
  bool DeleteForward();

  bool CanUndo() const { return canUndo_; }
  // Swaps the text and selection with those before the last change.
  bool Undo();

  // Neighbouring caret positions, stepping over CR LF as one character.
  int Prev(int pos) const;
  int Next(int pos) const;
  // Start of the word at or before pos / after pos (words are runs of
  // characters other than blanks and line ends).
  int WordLeft(int pos) const;
  int WordRight(int pos) const;

  // The text as it would be with the selection replaced by insert.
  std::string Preview(std::string_view insert) const;

 private:
  int Clamp(int pos) const;
  void Replace(int from, int to, std::string_view insert);

  std::string text_;
  bool multiline_;
  int anchor_ = 0, caret_ = 0;
  int limit_ = kDefaultLimit;
  bool modified_ = false;
  bool canUndo_ = false;
  std::string undoText_;
  int undoAnchor_ = 0, undoCaret_ = 0;
};

}  // namespace win::user::controls
