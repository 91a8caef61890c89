// The list box's items and selection, without pixels: the window procedure
// (listbox.cpp) wraps it.
//
// A single-selection list has at most one selected item; a multiple-
// selection list keeps a flag on every item. Both have a caret (the item
// with the focus rectangle) and a top index (the first item shown).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win::user::controls {

class ListModel {
 public:
  // More items than a 16-bit list box can count are refused (LB_ERRSPACE).
  static constexpr int kMaxItems = 32767;
  static constexpr int kNone = -1;

  ListModel(bool multiple = false, bool sorted = false) : multiple_(multiple), sorted_(sorted) {}

  int count() const { return static_cast<int>(items_.size()); }
  bool multiple() const { return multiple_; }
  const std::string& text(int index) const { return items_[index].text; }
  bool valid(int index) const { return index >= 0 && index < count(); }

  // Adds at the end, or in order for a sorted list. Returns the index, or
  // kNone when the list is full.
  int Add(std::string_view text);
  // Inserts before index (-1: at the end; never sorted). Returns the index,
  // kNone when the index is past the end or the list is full.
  int Insert(int index, std::string_view text);
  // Returns the remaining count, or kNone for a bad index.
  int Delete(int index);
  void Clear();

  bool selected(int index) const { return valid(index) && items_[index].selected; }
  // Multiple selection: sets one item, or every item for index -1. Returns
  // false for a bad index.
  bool SetSelected(int index, bool on);
  bool Toggle(int index);
  int SelectedCount() const;
  // Selected indexes in ascending order.
  std::vector<int> SelectedItems() const;

  // Single selection: the selected item or kNone; selecting kNone clears it.
  int current() const { return current_; }
  bool SetCurrent(int index);

  int caret() const { return caret_; }
  void SetCaret(int index);

  int top() const { return top_; }
  // Keeps the top within [0, count - visible] (visible lines shown).
  void SetTop(int index, int visible);
  // Scrolls the least needed so that index is among the visible lines.
  void ShowItem(int index, int visible);

 private:
  struct Item {
    std::string text;
    bool selected = false;
  };
  void Shifted(int at, int by);

  std::vector<Item> items_;
  bool multiple_;
  bool sorted_;
  int current_ = kNone;
  int caret_ = 0;
  int top_ = 0;
};

// Orders list items as a sorted list box does: without regard to case.
bool ListItemLess(std::string_view a, std::string_view b);

}  // namespace win::user::controls
