/*
 * Carries out one parsed command against a GroupStore, choosing its handler by name without regard
 * to case; an unknown name or any bad argument gives false. The Conversation's group holds the
 * current group across commands: creategroup and showgroup set it to the stored group's name,
 * deletegroup clears it when it deletes that group, and additem needs it to name a group that
 * still exists.
 */
#include "apps/progman/commands.h"

#include <cctype>
#include <optional>

namespace apps::progman {
namespace {

constexpr int kLastShowCommand = 8;
constexpr int kMaxAddItemArgs = 6;

bool Named(const Command& command, const char* name) { return lstrcmpi(command.name.c_str(), name) == 0; }

// A decimal number, with a sign when signed is allowed; nothing for any
// other text or a value out of 16-bit range.
std::optional<int> Number(const std::string& text, bool allowSign) {
  size_t i = 0;
  bool negative = allowSign && !text.empty() && text[0] == '-';
  if (negative) ++i;
  // Empty text, a lone "-" or more than five digits fail here, which keeps the sum below small;
  // 99999 is then turned away by the range check.
  if (i == text.size() || text.size() - i > 5) return std::nullopt;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (!isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  // Unsigned values run 0 to 65535, signed ones -32768 to 32767, so "-32768" (0x8000) passes and
  // "32768" does not.
  if (negative ? value > 0x8000 : value > (allowSign ? 0x7FFF : 0xFFFF)) return std::nullopt;
  return negative ? -value : value;
}

// The program of a command line: its first word.
std::string ProgramOf(const std::string& command) {
  size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  // With no later space find gives npos and substr takes the rest, so "  NOTEPAD.EXE X.TXT" gives
  // "NOTEPAD.EXE" and a one-word command the whole word.
  return command.substr(start, command.find(' ', start) - start);
}

// An item's default title: the program's file name without its extension.
std::string DefaultTitle(const std::string& command) {
  std::string program = ProgramOf(command);
  size_t slash = program.find_last_of("\\/:");
  if (slash != std::string::npos) program = program.substr(slash + 1);
  // "C:\WINDOWS\NOTEPAD.EXE" gives "NOTEPAD"; a name without a dot stays whole.
  return program.substr(0, program.find('.'));
}

bool CreateGroup(const Command& c, GroupStore& store, Conversation& conversation) {
  if (c.args.empty() || c.args.size() > 2 || c.args[0].empty()) return false;
  // An existing group is kept as it is, and the second argument is used only when a group is
  // created.
  if (!store.Find(c.args[0]) && !store.Create(c.args[0], c.args.size() > 1 ? c.args[1] : "")) return false;
  // Takes the name the store holds, not the argument as written.
  conversation.group = store.Find(c.args[0])->name;
  return true;
}

bool DeleteGroup(const Command& c, GroupStore& store, Conversation& conversation) {
  if (c.args.size() != 1) return false;
  if (!store.Delete(c.args[0])) return false;
  // Compared without regard to case, like command names; deleting another group leaves the current
  // one set.
  if (lstrcmpi(conversation.group.c_str(), c.args[0].c_str()) == 0) conversation.group.clear();
  return true;
}

bool ShowGroup(const Command& c, GroupStore& store, Conversation& conversation) {
  if (c.args.size() != 2) return false;
  std::optional<int> show = Number(c.args[1], false);
  // Only show commands 1 through 8 pass; "0", "9" or a signed value fail.
  if (!show || *show < 1 || *show > kLastShowCommand) return false;
  if (!store.Show(c.args[0], static_cast<WORD>(*show))) return false;
  conversation.group = store.Find(c.args[0])->name;
  return true;
}

bool AddItem(const Command& c, GroupStore& store, Conversation& conversation) {
  if (c.args.empty() || c.args.size() > kMaxAddItemArgs || ProgramOf(c.args[0]).empty()) return false;
  if (conversation.group.empty() || !store.Find(conversation.group)) return false;
  // Arguments past the end read as empty, the same as ones left out.
  auto arg = [&](size_t i) { return i < c.args.size() ? c.args[i] : std::string(); };
  GroupItem item;
  item.command = c.args[0];
  item.title = arg(1).empty() ? DefaultTitle(item.command) : arg(1);
  item.iconPath = arg(2).empty() ? ProgramOf(item.command) : arg(2);
  if (!arg(3).empty()) {
    std::optional<int> index = Number(arg(3), false);
    if (!index) return false;
    item.iconIndex = static_cast<WORD>(*index);
  }
  // A position is taken when either coordinate is given, and then both must parse, so
  // "[additem(p,,,,5)]" fails on its empty x.
  bool placed = !arg(4).empty() || !arg(5).empty();
  if (placed) {
    std::optional<int> x = Number(arg(4), true);
    std::optional<int> y = Number(arg(5), true);
    if (!x || !y) return false;
    item.pt = {*x, *y};
  }
  return store.AddItem(conversation.group, std::move(item), placed);
}

}  // namespace

bool CarryOut(const Command& command, GroupStore& store, Conversation& conversation) {
  if (Named(command, "creategroup")) return CreateGroup(command, store, conversation);
  if (Named(command, "deletegroup")) return DeleteGroup(command, store, conversation);
  if (Named(command, "showgroup")) return ShowGroup(command, store, conversation);
  if (Named(command, "additem")) return AddItem(command, store, conversation);
  // Any other command name is refused.
  return false;
}

}  // namespace apps::progman
