// What Program Manager does with each DDE command. The commands of Windows
// 3.0's Program Manager are known (names without regard to case):
//   [CreateGroup(name[,file])]  makes the group, or, when there is one of
//                               that name, only makes it current;
//   [DeleteGroup(name)]         removes the group and its file;
//   [ShowGroup(name,show)]      shows the group window with a show command
//                               (1 to 8) and makes it current;
//   [AddItem(command[,title[,icon file[,icon index[,x,y]]]])]
//                               adds an item to the current group; an empty
//                               title is the program's name, an empty icon
//                               file the program itself.
#pragma once

#include <string>

#include "apps/progman/command_parser.h"
#include "apps/progman/group_store.h"

namespace apps::progman {

// The state of one DDE conversation: the group its items go to. Each
// conversation starts with none, so items never land in a group that an
// earlier conversation left current.
struct Conversation {
  std::string group;
};

// False when the command is unknown, its arguments are wrong, or the change
// cannot be made (no such group, no current group, a file that cannot be
// written).
bool CarryOut(const Command& command, GroupStore& store, Conversation& conversation);

}  // namespace apps::progman
