/*
 * Keeps the edit control's bytes, selection, length limit and one level of undo consistent. Every
 * editing path (Type, ReplaceSelection, DeleteBack, DeleteForward) picks a range and then goes
 * through Replace, which saves the old text and selection before changing them. Positions from
 * outside pass through Clamp, which keeps them inside the text and, in a multi-line edit, off the
 * gap inside a CR LF. Prev, Next, WordLeft and WordRight only compute caret positions and change
 * nothing.
 */
#include "edit_text.h"

#include <utility>

namespace win::user::controls {
namespace {

// Line-end bytes count as blanks too, so a word never runs across lines; punctuation counts as
// part of a word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Example, multi-line text "a\r\nb" (size 4): pos 2 lies between CR and LF and becomes 1, pos 9
// becomes 4, and pos -3 becomes 0.
int EditText::Clamp(int pos) const {
  if (pos < 0) return 0;
  if (pos > size()) return size();
  // The pos < size() test guards the read of text_[pos]. A single-line edit treats CR and LF as
  // ordinary bytes.
  if (multiline_ && pos > 0 && text_[pos - 1] == '\r' && pos < size() && text_[pos] == '\n') return pos - 1;
  return pos;
}

void EditText::Select(int anchor, int caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
}

void EditText::MoveCaret(int to, bool extend) {
  caret_ = Clamp(to);
  if (!extend) anchor_ = caret_;
}

void EditText::SetText(std::string_view text) {
  text_.assign(text);
  anchor_ = caret_ = 0;
  modified_ = false;
  canUndo_ = false;
  undoText_.clear();
}

// Example: "hello" with selection [1,4) and insert "X" gives "hXo".
std::string EditText::Preview(std::string_view insert) const {
  std::string out = text_.substr(0, selStart());
  out.append(insert);
  out.append(text_, selEnd());
  return out;
}

// Expects 0 <= from <= to <= size(). The whole text is copied for undo on every call. The limit is
// not checked here, because Type and ReplaceSelection check it first.
void EditText::Replace(int from, int to, std::string_view insert) {
  undoText_ = text_;
  undoAnchor_ = anchor_;
  undoCaret_ = caret_;
  canUndo_ = true;
  text_.replace(from, to - from, insert);
  // Both ends collapse after the inserted text, e.g. from 3 with "ab" puts the caret at 5.
  anchor_ = caret_ = from + static_cast<int>(insert.size());
  modified_ = true;
}

bool EditText::Type(std::string_view text) {
  if (text.empty()) return false;
  // Example: size 10, selection [2,5) and 4 typed bytes give 10 - 3 + 4 = 11, which is refused
  // under a limit of 10. Nothing is cut to fit.
  const int after = size() - (selEnd() - selStart()) + static_cast<int>(text.size());
  if (after > limit_) return false;
  Replace(selStart(), selEnd(), text);
  return true;
}

bool EditText::ReplaceSelection(std::string_view text) {
  // Example: limit 10, size 9, selection [2,4): room is 10 - 7 = 3, so "abcd" becomes "abc".
  const int room = limit_ - (size() - (selEnd() - selStart()));
  // With no room but with a selection, the selection is still deleted.
  if (room <= 0 && !hasSelection()) return false;
  size_t take = room <= 0 ? 0 : static_cast<size_t>(room);
  if (take < text.size()) {
    text = text.substr(0, take);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // never half a line end
  }
  // When nothing is inserted or deleted, Replace is skipped and the earlier undo snapshot
  // survives.
  if (text.empty() && !hasSelection()) return false;
  Replace(selStart(), selEnd(), text);
  return true;
}

bool EditText::DeleteBack() {
  if (hasSelection()) {
    Replace(selStart(), selEnd(), {});
    return true;
  }
  if (caret_ == 0) return false;
  // In a multi-line edit Prev steps back over a whole CR LF, so Backspace removes the line end in
  // one go.
  Replace(Prev(caret_), caret_, {});
  return true;
}

bool EditText::DeleteForward() {
  if (hasSelection()) {
    Replace(selStart(), selEnd(), {});
    return true;
  }
  if (caret_ >= size()) return false;
  Replace(caret_, Next(caret_), {});
  return true;
}

// Swapping instead of copying makes a second Undo redo the change. canUndo_ stays true, so
// repeated calls toggle between two states.
bool EditText::Undo() {
  if (!canUndo_) return false;
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  modified_ = true;
  return true;
}

int EditText::Prev(int pos) const {
  pos = Clamp(pos);
  if (pos == 0) return 0;
  // Example, "a\r\nb": pos 3 steps back to 1.
  if (multiline_ && pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  return pos - 1;
}

int EditText::Next(int pos) const {
  pos = Clamp(pos);
  if (pos >= size()) return size();
  // Example, "a\r\nb": pos 1 steps forward to 3.
  if (multiline_ && text_[pos] == '\r' && pos + 1 < size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

// Skips the blanks to the left, then the word. Example, "ab  cd": pos 6 gives 4, and pos 4 gives
// 0.
int EditText::WordLeft(int pos) const {
  pos = Clamp(pos);
  while (pos > 0 && IsBlank(text_[pos - 1])) --pos;
  while (pos > 0 && !IsBlank(text_[pos - 1])) --pos;
  return pos;
}

// Skips the rest of the current word, then the blanks after it. Example, "ab  cd": pos 0 gives 4.
int EditText::WordRight(int pos) const {
  pos = Clamp(pos);
  while (pos < size() && !IsBlank(text_[pos])) ++pos;
  while (pos < size() && IsBlank(text_[pos])) ++pos;
  return Clamp(pos);
}

}  // namespace win::user::controls
