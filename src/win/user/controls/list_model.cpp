/*
 * Keeps list items and three indexes in step as items come and go: current (the single selection),
 * caret and top. Add, Insert and Delete change items_ and then call Shifted, which moves the
 * indexes that lie past the change and clamps caret and top into the list. A multiple-selection
 * list keeps its selection in per-item flags. SetCurrent also sets the flag of the new current
 * item and clears the previous one.
 */
#include "list_model.h"

#include <algorithm>
#include <cctype>

namespace win::user::controls {

// Compares bytes after tolower, so "abc" and "ABC" are equal, and a prefix sorts first ("ab"
// before "ABC").
bool ListItemLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

int ListModel::Add(std::string_view text) {
  if (count() >= kMaxItems) return kNone;
  int at = count();
  if (sorted_) {
    // upper_bound puts a new item after any equal ones, e.g. "b" added to ["B"] lands at index 1.
    auto it = std::upper_bound(items_.begin(), items_.end(), text,
                               [](std::string_view t, const Item& item) { return ListItemLess(t, item.text); });
    at = static_cast<int>(it - items_.begin());
  }
  items_.insert(items_.begin() + at, Item{std::string(text), false});
  Shifted(at, 1);
  return at;
}

int ListModel::Insert(int index, std::string_view text) {
  if (count() >= kMaxItems) return kNone;
  if (index < 0) index = count();
  if (index > count()) return kNone;
  items_.insert(items_.begin() + index, Item{std::string(text), false});
  Shifted(index, 1);
  return index;
}

int ListModel::Delete(int index) {
  if (!valid(index)) return kNone;
  // Deleting the current item leaves no selection; it does not move to a neighbour.
  if (current_ == index) current_ = kNone;
  items_.erase(items_.begin() + index);
  Shifted(index, -1);
  return count();
}

// Keeps the current item, caret and top on the same items when items come
// or go before them.
void ListModel::Shifted(int at, int by) {
  if (current_ != kNone && current_ >= at) current_ += by;
  // An insertion at the caret's index moves the caret along with its item. The exception is an
  // insertion into an empty list, where the caret stays 0, on the new item.
  if (caret_ > at || (by > 0 && caret_ == at && count() > 1)) caret_ += by;
  if (top_ > at) top_ += by;
  caret_ = std::clamp(caret_, 0, std::max(0, count() - 1));
  top_ = std::clamp(top_, 0, std::max(0, count() - 1));
}

void ListModel::Clear() {
  items_.clear();
  current_ = kNone;
  caret_ = top_ = 0;
}

bool ListModel::SetSelected(int index, bool on) {
  if (index == -1) {
    for (auto& item : items_) item.selected = on;
    return true;
  }
  if (!valid(index)) return false;
  items_[index].selected = on;
  return true;
}

bool ListModel::Toggle(int index) {
  if (!valid(index)) return false;
  items_[index].selected = !items_[index].selected;
  return true;
}

int ListModel::SelectedCount() const {
  // A single-selection list counts only current_, not the per-item flags.
  if (!multiple_) return current_ == kNone ? 0 : 1;
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

std::vector<int> ListModel::SelectedItems() const {
  std::vector<int> out;
  for (int i = 0; i < count(); ++i)
    if (items_[i].selected) out.push_back(i);
  return out;
}

bool ListModel::SetCurrent(int index) {
  if (index != kNone && !valid(index)) return false;
  // The previous current item's flag is cleared, so at most one flag stays set.
  if (current_ != kNone && valid(current_)) items_[current_].selected = false;
  current_ = index;
  if (index != kNone) {
    items_[index].selected = true;
    caret_ = index;
  }
  return true;
}

void ListModel::SetCaret(int index) { caret_ = std::clamp(index, 0, std::max(0, count() - 1)); }

void ListModel::SetTop(int index, int visible) {
  // Example: 20 items with 5 visible allow a top from 0 to 15.
  int maxTop = std::max(0, count() - std::max(1, visible));
  top_ = std::clamp(index, 0, maxTop);
}

void ListModel::ShowItem(int index, int visible) {
  visible = std::max(1, visible);
  if (index < top_) SetTop(index, visible);
  else if (index >= top_ + visible) SetTop(index - visible + 1, visible);
}

}  // namespace win::user::controls
