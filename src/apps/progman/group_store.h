// Program Manager's groups, kept the way Windows 3.x keeps them in the
// Windows directory: PROGMAN.INI lists the group files in [Groups] as
// Group1=, Group2=, ... numbered from 1 without gaps (Windows 3.0 loses
// groups past a gap), [Settings] Order= gives their display order, and each
// group has its .GRP file. Every change is written at once through the
// simulated DOS; a change that cannot be written is undone in memory too
// and reported as failed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/progman/grp_file.h"

namespace apps::progman {

class GroupStore {
 public:
  // Reads PROGMAN.INI and every group file it names. A file that cannot be
  // read or is damaged keeps its line (and its number) but shows no group.
  void Load();

  // The group named so, compared without regard to case; nullptr if none.
  const Group* Find(std::string_view name) const;
  // A new empty group, in a file of the Windows directory named after it
  // (8.3, unique), or in file when one is given (a bare name lives in the
  // Windows directory). False when the name is empty or taken, or a file
  // cannot be written.
  bool Create(const std::string& name, const std::string& file);
  // Removes the group's line (the later ones move down one number) and then
  // its file.
  bool Delete(std::string_view name);
  // Sets how the group window shows and puts it in front.
  bool Show(std::string_view name, WORD showCommand);
  // Appends an item; an item without a position gets the next free place of
  // the group window's grid. False when the group file would grow past its
  // 64 KB or cannot be written.
  bool AddItem(std::string_view name, GroupItem item, bool placed);

  // The readable groups in display order, back to front.
  std::vector<const Group*> InDisplayOrder() const;

 private:
  struct Entry {
    std::string path;           // as PROGMAN.INI names the file
    std::optional<Group> group; // nothing: the file could not be read
  };

  int IndexOf(std::string_view name) const;
  std::string NewFilePath(const std::string& name) const;
  bool WriteGroup(const Entry& entry) const;
  bool WriteIni();
  void ToFront(int index);

  std::vector<Entry> entries_;  // Group1 first
  std::vector<int> order_;      // indexes of entries_, back to front
  int numbersInIni_ = 0;        // the highest GroupN that PROGMAN.INI may hold
};

}  // namespace apps::progman
