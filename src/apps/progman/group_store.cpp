/*
 * The groups of PROGMAN.INI are kept in memory as entries_, one per GroupN line in number order,
 * and order_ holds their display order as indexes into entries_. Load fills both from the INI and
 * the .GRP files. Create, Delete, Show and AddItem change memory, write the group file through
 * WriteGroup and the INI through WriteIni, and on a failed write put the saved state back and
 * write it again. numbersInIni_ lets WriteIni erase GroupN keys that sit above the new count. New
 * group windows are placed on a tile pattern, and items on a grid of cells.
 */
#include "apps/progman/group_store.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "apps/progman/dos_files.h"
#include "apps/progman/program_icon.h"

namespace apps::progman {
namespace {

constexpr char kIni[] = "PROGMAN.INI";
constexpr char kGroupsSection[] = "Groups";
constexpr char kSettingsSection[] = "Settings";
constexpr char kOrderKey[] = "Order";
constexpr char kGroupKeyPrefix[] = "Group";
constexpr char kGroupExtension[] = ".GRP";
constexpr char kFallbackBase[] = "GROUP";
constexpr size_t kBaseChars = 8;
constexpr int kMaxNameTries = 10000;
constexpr int kKeyListBytes = 8192;
constexpr int kValueBytes = 260;

// New group windows are tiled two by two inside Program Manager, so that
// the groups of an installation show side by side; a fifth starts the tiles
// again, a little lower and to the right.
constexpr int kGroupWidth = 300;
constexpr int kGroupHeight = 170;
constexpr int kTileGap = 4;
constexpr int kTileColumns = 2;
constexpr int kTiles = 4;
constexpr int kRoundOffset = 16;
constexpr int kMinimizedSpacing = 80;
constexpr int kMinimizedTop = 360;

// The icon grid of a group window: cells of this size, the icon centred in
// its cell's top, the title below it.
constexpr int kCellWidth = 72;
constexpr int kCellHeight = 64;
constexpr int kGridMargin = 4;
constexpr int kIconSide = 32;

bool SameText(std::string_view a, std::string_view b) {
  return lstrcmpi(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// GroupKey(3) gives "Group3".
std::string GroupKey(size_t number) { return kGroupKeyPrefix + std::to_string(number); }

// The number of a "GroupN" key; 0 for any other key.
int GroupNumber(const std::string& key) {
  // The prefix may be in any case and must be followed by one to four digits. GROUP12 gives 12,
  // while Group, Group12345 and Group1a all give 0.
  const size_t prefix = sizeof kGroupKeyPrefix - 1;
  if (key.size() <= prefix || key.size() > prefix + 4 || !SameText(key.substr(0, prefix), kGroupKeyPrefix)) return 0;
  int n = 0;
  for (size_t i = prefix; i < key.size(); ++i) {
    if (!isdigit(static_cast<unsigned char>(key[i]))) return 0;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

std::string WindowsDirectory() {
  char dir[kValueBytes];
  GetWindowsDirectory(dir, sizeof dir);
  return dir;
}

std::string ReadIni(LPCSTR section, LPCSTR key) {
  char value[kValueBytes];
  // A missing key gives the empty default, and a longer value is cut to fit the 260-byte buffer.
  GetPrivateProfileString(section, key, "", value, sizeof value, kIni);
  return value;
}

POINT GridCell(int cell, const RECT& window) {
  // There is at least one column, even in a window narrower than a cell. A 300-wide window gives
  // (300 - 8) / 72 = 4 columns, so cell 5 sits at x = 4 + 72 + 20 = 96 and y = 4 + 64 = 68.
  const int columns = std::max(1, (window.right - window.left - 2 * kGridMargin) / kCellWidth);
  return {kGridMargin + (cell % columns) * kCellWidth + (kCellWidth - kIconSide) / 2,
          kGridMargin + (cell / columns) * kCellHeight};
}

// The first cell of the grid that no item sits in.
POINT NextFreeCell(const Group& group) {
  // A cell counts as taken only when an item sits exactly on its point, so items placed off the
  // grid take no cell.
  for (int cell = 0;; ++cell) {
    POINT p = GridCell(cell, group.normal);
    bool taken = std::any_of(group.items.begin(), group.items.end(),
                             [&](const GroupItem& item) { return item.pt.x == p.x && item.pt.y == p.y; });
    if (!taken) return p;
  }
}

}  // namespace

void GroupStore::Load() {
  entries_.clear();
  order_.clear();
  std::vector<char> keys(kKeyListBytes);
  // With a null key, the call fills keys with every key name of [Groups]. Each name ends with a
  // zero, and a second zero ends the list, which the loop below walks.
  GetPrivateProfileString(kGroupsSection, nullptr, "", keys.data(), kKeyListBytes, kIni);
  std::map<int, std::string> numbered;
  for (const char* key = keys.data(); *key; key += lstrlen(key) + 1) {
    // std::map sorts by number, so Group3 comes before Group10 whatever the INI order. A repeated
    // number keeps its first value.
    if (int n = GroupNumber(key)) numbered.emplace(n, ReadIni(kGroupsSection, key));
  }
  // This is the highest number, not the count. With only Group1 and Group5 it is 5, so WriteIni
  // later writes two lines and clears Group3 to Group5.
  numbersInIni_ = numbered.empty() ? 0 : numbered.rbegin()->first;
  std::map<int, int> indexOfNumber;
  for (const auto& [number, path] : numbered) {
    Entry entry{path, std::nullopt};
    // An unreadable or damaged file still takes an entry, so the next WriteIni keeps its line.
    if (auto bytes = ReadDosFile(path)) entry.group = DecodeGroupFile(*bytes);
    indexOfNumber[number] = static_cast<int>(entries_.size());
    entries_.push_back(std::move(entry));
  }
  // Order= names the numbers as the file had them, gaps and all.
  const std::string order = ReadIni(kSettingsSection, kOrderKey);
  for (size_t i = 0; i < order.size();) {
    size_t end = order.find_first_of(" \t,", i);
    if (end == std::string::npos) end = order.size();
    const std::string word = order.substr(i, end - i);
    i = end + 1;
    // Only words of one to four digits count, so stoi cannot overflow. The numbers are the INI's,
    // not indexes: Groups 2 and 5, loaded at indexes 0 and 1, with Order=5 2 9 give order_ = 1 0.
    if (word.empty() || word.size() > 4 || !std::all_of(word.begin(), word.end(), ::isdigit)) continue;
    auto found = indexOfNumber.find(std::stoi(word));
    if (found != indexOfNumber.end() && std::find(order_.begin(), order_.end(), found->second) == order_.end()) {
      order_.push_back(found->second);
    }
  }
  // Entries the Order line left out are appended in number order, which puts them in front.
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    if (std::find(order_.begin(), order_.end(), i) == order_.end()) order_.push_back(i);
  }
}

int GroupStore::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].group && SameText(entries_[i].group->name, name)) return static_cast<int>(i);
  }
  return -1;
}

const Group* GroupStore::Find(std::string_view name) const {
  int i = IndexOf(name);
  // IndexOf returns only entries that hold a group, so the optional always has a value here.
  return i < 0 ? nullptr : &*entries_[static_cast<size_t>(i)].group;
}

// NAME.GRP from the group's letters and digits; a number replaces its tail
// when another group or another file already has that name.
std::string GroupStore::NewFilePath(const std::string& name) const {
  std::string base;
  for (char c : name) {
    // At most eight ASCII letters and digits are kept, upper-cased: "Main Programs" gives
    // MAINPROG.
    if (base.size() < kBaseChars && isascii(static_cast<unsigned char>(c)) && isalnum(static_cast<unsigned char>(c))) {
      base += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
  }
  if (base.empty()) base = kFallbackBase;
  const std::string dir = WindowsDirectory() + "\\";
  for (int n = 0; n < kMaxNameTries; ++n) {
    std::string stem = base;
    if (n > 0) {
      const std::string digits = std::to_string(n);
      // The number replaces the tail so the stem stays within eight characters. For MAINPROG, n =
      // 1 gives MAINPRO1 and n = 12 gives MAINPR12.
      stem = base.substr(0, std::min(base.size(), kBaseChars - digits.size())) + digits;
    }
    const std::string path = dir + stem + kGroupExtension;
    // The path is checked against every entry, readable or not, and against files on disk.
    bool used = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameText(e.path, path); });
    if (!used && !DosFileExists(path)) return path;
  }
  // An empty path tells Create that every try was taken.
  return "";
}

bool GroupStore::WriteGroup(const Entry& entry) const {
  // EncodeGroupFile gives nothing for a file that would be too large, which fails the write just
  // like a DOS error.
  auto bytes = EncodeGroupFile(*entry.group, DefaultIconPlanes());
  return bytes && WriteDosFileAtomically(entry.path, *bytes);
}

// Rewrites [Groups] as Group1..GroupN (dropping numbers past N) and Order=.
bool GroupStore::WriteIni() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!WritePrivateProfileString(kGroupsSection, GroupKey(i + 1).c_str(), entries_[i].path.c_str(), kIni)) return false;
  }
  // Clears the keys from the new count plus one up to the highest number last known to be in the
  // INI.
  for (int n = static_cast<int>(entries_.size()) + 1; n <= numbersInIni_; ++n) {
    if (!WritePrivateProfileString(kGroupsSection, GroupKey(static_cast<size_t>(n)).c_str(), nullptr, kIni)) return false;
  }
  numbersInIni_ = static_cast<int>(entries_.size());
  std::string order;
  // Order= holds the one-based numbers of the new GroupN lines: an order_ of 2 0 1 is written as
  // "3 1 2".
  for (int i : order_) order += (order.empty() ? "" : " ") + std::to_string(i + 1);
  return WritePrivateProfileString(kSettingsSection, kOrderKey, order.c_str(), kIni) != FALSE;
}

void GroupStore::ToFront(int index) {
  // Display order runs back to front, so the last element is the front window.
  std::erase(order_, index);
  order_.push_back(index);
}

bool GroupStore::Create(const std::string& name, const std::string& file) {
  if (name.empty() || IndexOf(name) >= 0) return false;
  std::string path = file;
  if (path.empty()) {
    path = NewFilePath(name);
  } else if (path.find_first_of("\\:") == std::string::npos) {
    // A file name without a drive or directory goes to the Windows directory.
    path = WindowsDirectory() + "\\" + path;
  }
  // A file named by the caller is not written over: it may be another
  // group's, or anybody's.
  bool taken = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameText(e.path, path); });
  if (path.empty() || taken || (!file.empty() && DosFileExists(path))) return false;

  // The window is placed by the current count. With n = 5, tile is 1 and shift is 16, which gives
  // left = 4 + 304 + 16 = 324 and top = 4 + 0 + 16 = 20. The minimized icon goes to x = 4 + 80 =
  // 84.
  const int n = static_cast<int>(entries_.size());
  const int tile = n % kTiles;
  const int shift = (n / kTiles) % kTiles * kRoundOffset;
  const int left = kTileGap + tile % kTileColumns * (kGroupWidth + kTileGap) + shift;
  const int top = kTileGap + tile / kTileColumns * (kGroupHeight + kTileGap) + shift;
  Group group;
  group.name = name;
  group.normal = {left, top, left + kGroupWidth, top + kGroupHeight};
  group.minimized = {kGridMargin + n % kTiles * kMinimizedSpacing, kMinimizedTop};
  Entry entry{path, std::move(group)};
  // The group file is written before memory changes, so a failed write here needs no undo.
  if (!WriteGroup(entry)) return false;
  const std::vector<Entry> savedEntries = entries_;
  const std::vector<int> savedOrder = order_;
  entries_.push_back(std::move(entry));
  order_.push_back(static_cast<int>(entries_.size()) - 1);
  if (WriteIni()) return true;
  // The INI write failed, so memory is restored, the old INI is written back, and the new group
  // file is removed.
  entries_ = savedEntries;
  order_ = savedOrder;
  WriteIni();
  DeleteDosFile(path);
  return false;
}

bool GroupStore::Delete(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  const std::vector<Entry> savedEntries = entries_;
  const std::vector<int> savedOrder = order_;
  const std::string path = entries_[static_cast<size_t>(index)].path;
  entries_.erase(entries_.begin() + index);
  std::erase(order_, index);
  // Indexes above the removed one drop by one, so they keep pointing at the same entries.
  for (int& i : order_) i -= i > index;
  if (!WriteIni()) {
    entries_ = savedEntries;
    order_ = savedOrder;
    WriteIni();
    return false;
  }
  // The group is gone once its line is; a file that stays behind is no group.
  DeleteDosFile(path);
  return true;
}

bool GroupStore::Show(std::string_view name, WORD showCommand) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  Entry& entry = entries_[static_cast<size_t>(index)];
  const WORD savedShow = entry.group->showCommand;
  const std::vector<int> savedOrder = order_;
  entry.group->showCommand = showCommand;
  ToFront(index);
  // Both files must be written. Otherwise the old show command and order are restored in memory
  // and written again.
  if (WriteGroup(entry) && WriteIni()) return true;
  entry.group->showCommand = savedShow;
  order_ = savedOrder;
  WriteGroup(entry);
  WriteIni();
  return false;
}

bool GroupStore::AddItem(std::string_view name, GroupItem item, bool placed) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  Entry& entry = entries_[static_cast<size_t>(index)];
  // The free cell is found among the items already present, before the new one joins them.
  if (!placed) item.pt = NextFreeCell(*entry.group);
  entry.group->items.push_back(std::move(item));
  if (WriteGroup(entry)) return true;
  // AddItem writes only the group file, so removing the item from memory undoes the change.
  entry.group->items.pop_back();
  return false;
}

std::vector<const Group*> GroupStore::InDisplayOrder() const {
  std::vector<const Group*> groups;
  for (int i : order_) {
    // Entries without a readable group keep their place in order_ but are left out of the result.
    if (entries_[static_cast<size_t>(i)].group) groups.push_back(&*entries_[static_cast<size_t>(i)].group);
  }
  return groups;
}

}  // namespace apps::progman
