// The edit control's text model: limits, selection, line ends, undo.
#include <gtest/gtest.h>

#include "user/controls/edit_text.h"

namespace win::user::controls {
namespace {

// Checks EditText, the edit control's text model, without any window: typing, replacement,
// deletion, caret motion, word jumps and undo. Make is the shared setup; tests then call the
// editing methods and read back text(), caret(), the selection and modified(). Make must set the
// text before selecting, because SetText puts the caret back at 0, and the limit binds only typing
// and replacement, so setting it after the text lets a case start already over it. Multi-line
// models treat CR LF as one line end.
EditText Make(const std::string& text, int anchor, int caret, int limit = EditText::kDefaultLimit, bool multi = false) {
  EditText t(multi);
  t.SetText(text);
  t.SetLimit(limit);
  t.Select(anchor, caret);
  return t;
}

struct TypeCase {
  const char* name;
  std::string text;
  int anchor, caret, limit;
  std::string typed;
  bool accepted;
  std::string result;
  int caretAfter;
};

TEST(EditText, TypingRespectsTheLimit) {
  const TypeCase cases[] = {
      {"into empty", "", 0, 0, 30000, "a", true, "a", 1},
      {"in the middle", "ac", 1, 1, 30000, "b", true, "abc", 2},
      {"replaces the selection", "C:\\OLD", 0, 32767, 30000, "D", true, "D", 1},
      {"reversed selection", "abcd", 3, 1, 30000, "X", true, "aXd", 2},
      {"full: refused", "abc", 3, 3, 3, "d", false, "abc", 3},
      {"full but replacing a character", "abc", 1, 2, 3, "X", true, "aXc", 2},
      {"line end counts two", "ab", 2, 2, 3, "\r\n", false, "ab", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is multi-line, so "\r\n" is a line end: with limit 3, "ab" plus the two bytes of
    // CR LF would make 4, so it is refused.
    EditText t = Make(c.text, c.anchor, c.caret, c.limit, true);
    EXPECT_EQ(t.Type(c.typed), c.accepted);
    EXPECT_EQ(t.text(), c.result);
    EXPECT_EQ(t.caret(), c.caretAfter);
    EXPECT_FALSE(t.hasSelection());
    EXPECT_EQ(t.modified(), c.accepted);
  }
}

TEST(EditText, SetTextIsNotLimited) {
  EditText t = Make("", 0, 0, 4);
  t.SetText("longer than four");
  EXPECT_EQ(t.text(), "longer than four");
  EXPECT_EQ(t.caret(), 0);
  EXPECT_FALSE(t.modified());
  // Typing is still refused while the text is over the limit.
  t.Select(0, 0);
  EXPECT_FALSE(t.Type("x"));
}

TEST(EditText, ReplaceSelectionCutsToTheLimit) {
  EditText t = Make("abc", 3, 3, 5);
  EXPECT_TRUE(t.ReplaceSelection("xyz"));
  EXPECT_EQ(t.text(), "abcxy");
  // Room for one byte of a CR LF inserts nothing rather than a lone CR.
  EditText u = Make("abc", 3, 3, 4, true);
  // Limit 4 leaves room for one byte after "abc"; the CR LF would need two, so the call returns
  // false and inserts nothing, not even the "z".
  EXPECT_FALSE(u.ReplaceSelection("\r\nz"));
  EXPECT_EQ(u.text(), "abc");
  // An empty replacement deletes the selection.
  EditText v = Make("abcdef", 1, 3);
  EXPECT_TRUE(v.ReplaceSelection(""));
  EXPECT_EQ(v.text(), "adef");
}

TEST(EditText, LimitZeroMeansTheLargest) {
  EditText t;
  t.SetLimit(0);
  EXPECT_EQ(t.limit(), EditText::kMaxLimit);
  t.SetLimit(65);
  EXPECT_EQ(t.limit(), 65);
}

TEST(EditText, LineEndsAreOneCharacter) {
  const std::string text = "ab\r\ncd";
  EditText t = Make(text, 3, 3, EditText::kDefaultLimit, true);
  // Select(3, 3) falls between CR and LF, so the caret is pulled back to 2; Next(2) jumps over
  // both bytes to 4.
  EXPECT_EQ(t.caret(), 2) << "no position between CR and LF";
  EXPECT_EQ(t.Next(2), 4);
  EXPECT_EQ(t.Prev(4), 2);
  t.Select(4, 4);
  EXPECT_TRUE(t.DeleteBack());
  EXPECT_EQ(t.text(), "abcd");
  EditText u = Make(text, 2, 2, EditText::kDefaultLimit, true);
  EXPECT_TRUE(u.DeleteForward());
  EXPECT_EQ(u.text(), "abcd");
  // A single-line edit has no line ends: CR and LF are characters.
  EditText s = Make(text, 3, 3);
  EXPECT_EQ(s.caret(), 3);
  EXPECT_EQ(s.Next(2), 3);
}

TEST(EditText, DeleteAtTheEnds) {
  EditText t = Make("ab", 0, 0);
  EXPECT_FALSE(t.DeleteBack());
  t.Select(2, 2);
  EXPECT_FALSE(t.DeleteForward());
  EXPECT_EQ(t.text(), "ab");
  EXPECT_FALSE(t.modified());
}

TEST(EditText, Words) {
  EditText t = Make("copy  C:\\DIR now", 0, 0);
  // Colon and backslash stay inside a word: "C:\DIR" runs from 6 to 12, and words start at 0, 6
  // and 13, with the end at 16.
  const std::pair<int, int> left[] = {{16, 13}, {13, 6}, {8, 6}, {6, 0}, {0, 0}};
  for (auto [from, to] : left) EXPECT_EQ(t.WordLeft(from), to) << from;
  const std::pair<int, int> right[] = {{0, 6}, {2, 6}, {6, 13}, {13, 16}, {16, 16}};
  for (auto [from, to] : right) EXPECT_EQ(t.WordRight(from), to) << from;
}

TEST(EditText, MoveCaretExtendsFromTheAnchor) {
  EditText t = Make("abcdef", 2, 2);
  t.MoveCaret(5, true);
  EXPECT_EQ(t.selStart(), 2);
  EXPECT_EQ(t.selEnd(), 5);
  // With the anchor still at 2, moving the caret to 0 flips the selection, and selStart and selEnd
  // come back ordered.
  t.MoveCaret(0, true);
  EXPECT_EQ(t.selStart(), 0);
  EXPECT_EQ(t.selEnd(), 2);
  t.MoveCaret(4, false);
  EXPECT_FALSE(t.hasSelection());
}

TEST(EditText, UndoSwapsWithTheLastChange) {
  EditText t = Make("abc", 3, 3);
  EXPECT_FALSE(t.CanUndo());
  t.Type("d");
  EXPECT_TRUE(t.Undo());
  EXPECT_EQ(t.text(), "abc");
  EXPECT_EQ(t.caret(), 3);
  // Undo swaps the text with the last change, so a second call redoes it.
  EXPECT_TRUE(t.Undo());  // undoing the undo
  EXPECT_EQ(t.text(), "abcd");
  t.SetText("new");
  EXPECT_FALSE(t.CanUndo());
}

}  // namespace
}  // namespace win::user::controls
