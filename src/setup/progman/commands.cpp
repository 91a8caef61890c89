// The Program Manager commands this program sends, one conversation per
// group: delete the group, create it anew, show it, then add its items.
#include "progman/progman.h"

namespace {

constexpr char kProgman[] = "PROGMAN";
constexpr int kGroupCommandBytes = 150;
constexpr int kItemCommandBytes = 200;

constexpr char kDeleteGroup[] = "[deletegroup(%s)]";
constexpr char kCreateGroup[] = "[creategroup(%s)]";
// Sent exactly so, without the group's name.
constexpr char kShowGroup[] = "[showgroup(SW_SHOWNORMAL)]";
constexpr char kAddItem[] = "[additem(%s,\"%s\",%s,%d)]";

// The characters of a format besides its conversions ("%s" and "%d" each
// stand for two).
constexpr int FixedChars(const char* format, int conversions) {
  int n = 0;
  while (format[n]) ++n;
  return n - 2 * conversions;
}

static_assert(kMaxGroupNameChars == kGroupCommandBytes - 1 - FixedChars(kDeleteGroup, 1));
static_assert(kMaxGroupNameChars == kGroupCommandBytes - 1 - FixedChars(kCreateGroup, 1));

}  // namespace

// 1 when Program Manager answered and the three group commands were sent
// (whatever their answers), 0 when nothing was sent: Program Manager did not
// answer, or the name does not fit the commands.
BOOL ProgmanCreateGroup(LPCSTR group) {
  if (lstrlen(group) > kMaxGroupNameChars) return 0;
  DdeConnect(kProgman, kProgman);
  if (!DdeServerWindow) return 0;
  char command[kGroupCommandBytes];
  wsprintf(command, kDeleteGroup, group);
  DdeExecute(command);
  wsprintf(command, kCreateGroup, group);
  DdeExecute(command);
  DdeExecute(kShowGroup);
  return 1;
}

// Adds one item to the group of the conversation; iconPath may be null (no
// icon file). DdeExecute's result, or 0 without sending when there is no
// conversation or the command does not fit its 200 bytes: a cut command
// would run, or show, something else than the item meant.
WORD ProgmanAddItem(LPCSTR name, LPCSTR commandLine, LPCSTR iconPath, int iconIndex) {
  if (!iconPath) iconPath = "";
  char index[16];
  wsprintf(index, "%d", iconIndex);
  const int length = FixedChars(kAddItem, 4) + lstrlen(commandLine) + lstrlen(name) + lstrlen(iconPath) + lstrlen(index);
  if (length >= kItemCommandBytes) return 0;
  char command[kItemCommandBytes];
  wsprintf(command, kAddItem, commandLine, name, iconPath, iconIndex);
  if (!DdeServerWindow) return 0;
  return DdeExecute(command);
}
