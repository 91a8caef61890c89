// Line breaking and measuring for the edit control, and the list and scroll
// bar models.
#include <gtest/gtest.h>

#include "user/controls/list_model.h"
#include "user/controls/scroll_bar.h"
#include "user/controls/text_layout.h"

namespace win::user::controls {
namespace {

CharWidths Uniform(int w, int tab = 8) {
  CharWidths c;
  c.width.fill(w);
  c.tabWidth = tab;
  return c;
}

struct BreakCase {
  const char* text;
  int wrap;
  std::vector<Line> lines;
  int charWidth = 1;
};

TEST(TextLayout, BreakLines) {
  const BreakCase cases[] = {
      {"", 0, {{0, 0, 0}}},
      {"abc", 0, {{0, 3, 3}}},
      {"a\r\nb", 0, {{0, 1, 3}, {3, 4, 4}}},
      {"a\nb", 0, {{0, 1, 2}, {2, 3, 3}}},
      {"a\rb", 0, {{0, 3, 3}}},  // a lone CR is no line end
      {"a\r\n", 0, {{0, 1, 3}, {3, 3, 3}}},
      {"\r\n\r\n", 0, {{0, 0, 2}, {2, 2, 4}, {4, 4, 4}}},
      // Wrapping after the last blank that fits; blanks stay on the line.
      {"aaa bbb ccc", 6, {{0, 4, 4}, {4, 8, 8}, {8, 11, 11}}},
      {"aaa bbb ccc", 7, {{0, 8, 8}, {8, 11, 11}}},
      {"aaa  bbb", 4, {{0, 5, 5}, {5, 8, 8}}},
      // A word longer than the width is cut where it overflows.
      {"abcdefghij", 4, {{0, 4, 4}, {4, 8, 8}, {8, 10, 10}}},
      {"ab\r\nabcdef", 3, {{0, 2, 4}, {4, 7, 7}, {7, 10, 10}}},
      // Narrower than one character: still one character a line.
      {"abc", 1, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " wrap " + std::to_string(c.wrap));
    EXPECT_EQ(BreakLines(c.text, Uniform(c.charWidth), c.wrap), c.lines);
  }
}

TEST(TextLayout, LineOf) {
  const std::vector<Line> lines = BreakLines("ab\r\ncd\r\n", Uniform(1), 0);
  const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {4, 1}, {6, 1}, {8, 2}};
  for (auto [pos, line] : cases) EXPECT_EQ(LineOf(lines, pos), line) << pos;
}

TEST(TextLayout, MeasureAndHitTest) {
  CharWidths w = Uniform(10, 40);
  w.width['i'] = 4;
  EXPECT_EQ(w.Measure("ab"), 20);
  EXPECT_EQ(w.Measure("a\tb"), 50);       // the tab runs to 40
  EXPECT_EQ(w.Measure("\t", 45), 35);     // from 45 to the next stop at 80
  const std::string text = "aib";
  // Nearest boundary: a [0,10) i [10,14) b [14,24).
  const std::pair<int, int> cases[] = {{-5, 0}, {4, 0}, {5, 1}, {11, 1}, {12, 2}, {18, 2}, {19, 3}, {100, 3}};
  for (auto [x, pos] : cases) EXPECT_EQ(PositionAtX(text, 0, 3, w, x), pos) << x;
}

TEST(ListModel, AddInsertDelete) {
  ListModel plain;
  for (const char* s : {"Tools", "main", "Fonts"}) plain.Add(s);
  EXPECT_EQ(plain.text(0), "Tools");
  EXPECT_EQ(plain.text(2), "Fonts");
  EXPECT_EQ(plain.Insert(1, "x"), 1);
  EXPECT_EQ(plain.Insert(-1, "end"), 4);
  EXPECT_EQ(plain.Insert(9, "bad"), ListModel::kNone);
  EXPECT_EQ(plain.Delete(0), 4);
  EXPECT_EQ(plain.text(0), "x");
  EXPECT_EQ(plain.Delete(4), ListModel::kNone);

  ListModel sorted(false, true);
  for (const char* s : {"beta", "Alpha", "gamma", "alpha"}) sorted.Add(s);
  // Without regard to case; equal texts keep their order of arrival.
  EXPECT_EQ(sorted.text(0), "Alpha");
  EXPECT_EQ(sorted.text(1), "alpha");
  EXPECT_EQ(sorted.text(2), "beta");
  EXPECT_EQ(sorted.text(3), "gamma");
}

TEST(ListModel, MultipleSelection) {
  ListModel m(true);
  for (int i = 0; i < 6; ++i) m.Add("item");
  m.SetSelected(4, true);
  m.SetSelected(1, true);
  m.Toggle(3);
  m.Toggle(4);
  EXPECT_EQ(m.SelectedItems(), (std::vector<int>{1, 3}));
  EXPECT_EQ(m.SelectedCount(), 2);
  EXPECT_FALSE(m.SetSelected(6, true));
  m.SetSelected(-1, true);
  EXPECT_EQ(m.SelectedCount(), 6);
  m.Delete(0);
  EXPECT_EQ(m.SelectedCount(), 5);
  m.SetSelected(-1, false);
  EXPECT_TRUE(m.SelectedItems().empty());
}

TEST(ListModel, SingleSelectionFollowsItsItem) {
  ListModel m;
  for (const char* s : {"a", "b", "c"}) m.Add(s);
  m.SetCurrent(2);
  m.SetCurrent(1);
  EXPECT_FALSE(m.selected(2));
  EXPECT_TRUE(m.selected(1));
  m.Insert(0, "z");  // the selected item moves down with its text
  EXPECT_EQ(m.current(), 2);
  EXPECT_EQ(m.text(m.current()), "b");
  m.Delete(2);
  EXPECT_EQ(m.current(), ListModel::kNone);
  EXPECT_EQ(m.SelectedCount(), 0);
  EXPECT_FALSE(m.SetCurrent(7));
}

TEST(ListModel, TopStaysInRange) {
  ListModel m;
  for (int i = 0; i < 10; ++i) m.Add("x");
  m.SetTop(9, 4);
  EXPECT_EQ(m.top(), 6);
  m.ShowItem(2, 4);
  EXPECT_EQ(m.top(), 2);
  m.ShowItem(8, 4);
  EXPECT_EQ(m.top(), 5);
  m.ShowItem(6, 4);
  EXPECT_EQ(m.top(), 5);
}

TEST(ScrollBar, GeometryAndHits) {
  ScrollBar bar;
  bar.Place(RECT{100, 0, 117, 117}, true);  // arrows 17, track 83, thumb 17: 66 to slide
  bar.SetRange(10);
  bar.SetPos(0);
  EXPECT_EQ(bar.ThumbRect().top, 17);
  bar.SetPos(10);
  EXPECT_EQ(bar.ThumbRect().bottom, 100);
  bar.SetPos(5);
  EXPECT_EQ(bar.ThumbRect().top, 17 + 33);
  const std::pair<POINT, ScrollBar::Part> hits[] = {
      {{105, 3}, ScrollBar::Part::LineUp},   {{105, 30}, ScrollBar::Part::PageUp},
      {{105, 55}, ScrollBar::Part::Thumb},   {{105, 80}, ScrollBar::Part::PageDown},
      {{105, 110}, ScrollBar::Part::LineDown}, {{99, 55}, ScrollBar::Part::None},
  };
  for (auto [p, part] : hits) EXPECT_EQ(bar.HitTest(p), part) << p.x << "," << p.y;
  // Dragging the thumb by its middle to where each position draws it gives
  // that position back.
  for (int pos = 0; pos <= 10; ++pos) {
    bar.SetPos(5);
    bar.StartDrag(POINT{105, bar.ThumbRect().top + 8});
    bar.SetPos(pos);
    int top = bar.ThumbRect().top;
    bar.SetPos(5);
    EXPECT_EQ(bar.DragTo(POINT{105, top + 8}), pos);
  }
  EXPECT_EQ(bar.DragTo(POINT{105, -50}), 0);
  EXPECT_EQ(bar.DragTo(POINT{105, 500}), 10);
}

TEST(ScrollBar, NothingToScrollOrNoRoom) {
  ScrollBar bar;
  bar.Place(RECT{0, 0, 17, 100}, true);
  RECT thumb = bar.ThumbRect();
  EXPECT_TRUE(IsRectEmpty(&thumb));
  EXPECT_EQ(bar.HitTest(POINT{5, 50}), ScrollBar::Part::None);
  bar.Place(RECT{0, 0, 17, 20}, true);  // shorter than two arrows: they share it
  bar.SetRange(3);
  EXPECT_EQ(bar.ArrowRect(true).bottom, 10);
  EXPECT_EQ(bar.ArrowRect(false).top, 10);
  thumb = bar.ThumbRect();
  EXPECT_TRUE(IsRectEmpty(&thumb));
}

}  // namespace
}  // namespace win::user::controls
