// The Program Manager groups of the INF, with items for what was installed.
#include "inf/inf.h"
#include "progman/progman.h"
#include "progress/progress.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"

namespace {

// A destination (149 characters), a separator and a file name (149) always
// fit; the command line is the executable's and the item's full names.
constexpr int kLongTextBytes = 300;

// The main executable, with which documents of other components open.
struct Executable {
  char component[kTextBytes];
  char path[kFullPathBytes];  // fully qualified; empty when there is none
};

// A name of a chosen component's directory plus a relative name, as OpenFile
// qualifies it; false when it does not exist. A name longer than OpenFile's
// 127 characters is no DOS path (OpenFile would cut it and might then find
// another file), so it is not looked for.
bool QualifyExisting(LPCSTR path, char (&full)[kFullPathBytes]) {
  if (lstrlen(path) >= OFS_MAXPATHNAME) return false;
  OFSTRUCT of{};
  if (OpenFile(path, &of, OF_EXIST) < 0) return false;
  lstrcpyn(full, of.szPathName);
  return true;
}

void FindExecutable(Executable& exe, int count, const ComponentEntry* entries) {
  exe.component[0] = '\0';
  exe.path[0] = '\0';
  char value[kLongTextBytes];
  char file[kTextBytes];
  LPCSTR key = LoadText(IDS_EXECUTABLE_KEY);
  if (!key || !InfGetValue(key, value, kLongTextBytes - 1)) return;
  if (!InfGetField(value, 1, exe.component, kTextBytes - 1) || !InfGetField(value, 2, file, kTextBytes - 1)) return;
  char path[kLongTextBytes];
  if (FindComponentDestination(path, kLongTextBytes, exe.component, count, entries)) {
    PathAppend(path, file);
  } else {
    lstrcpyn(path, file);
  }
  if (!QualifyExisting(path, exe.path)) exe.path[0] = '\0';
}

// True when field n of line is there and not empty.
template <size_t N>
bool FieldGiven(LPCSTR line, int n, char (&buffer)[N]) {
  return InfGetField(line, n, buffer, static_cast<int>(N) - 1) && buffer[0] != '\0';
}

// One line of a group's section: an item for a file of a chosen component
// that is there; anything else is left out silently.
void AddItem(LPCSTR line, const Executable& exe, int count, const ComponentEntry* entries) {
  // A line short of a field leaves its buffer as it was: empty.
  char name[kTextBytes] = "";
  char component[kTextBytes] = "";
  char file[kTextBytes];
  InfGetField(line, 1, name, kTextBytes - 1);
  InfGetField(line, 2, component, kTextBytes - 1);

  char path[kLongTextBytes];
  if (!FindComponentDestination(path, kLongTextBytes, component, count, entries)) return;
  if (FieldGiven(line, 3, file)) PathAppend(path, file);
  char full[kFullPathBytes];
  if (!QualifyExisting(path, full)) return;

  char icon[kLongTextBytes];
  char iconFile[kTextBytes];
  bool hasIcon = FieldGiven(line, 4, iconFile);
  if (hasIcon) {
    lstrcpyn(icon, DestDir);
    PathAppend(icon, iconFile);
  }
  char index[kLongTextBytes];
  int iconIndex = FieldGiven(line, 5, index) ? ParseDecimal(index) : 0;

  char commandLine[kLongTextBytes];
  commandLine[0] = '\0';
  if (exe.path[0] && lstrcmpi(component, exe.component) != 0) {
    lstrcpyn(commandLine, exe.path);
    lstrcatn(commandLine, " ");
  }
  lstrcatn(commandLine, full);
  ProgmanAddItem(name, commandLine, hasIcon ? icon : nullptr, iconIndex);
}

}  // namespace

// The destination of the first chosen component named so (without regard
// to case) into result (size bytes); 0, leaving result alone, when there is
// none.
BOOL FindComponentDestination(LPSTR result, int size, LPCSTR component, int count, const ComponentEntry* entries) {
  for (int i = 0; i < count; ++i) {
    if (lstrcmpi(entries[i].section, component) == 0) {
      lstrcpyn(result, entries[i].destination, size);
      return 1;
    }
  }
  return 0;
}

// Builds each group of [progman.groups] in its own conversation, with the
// progress dialog hidden. 1 when every group was built; 0 when there is no
// such section or Program Manager did not answer (the groups after that one
// are not attempted, and the progress dialog is left as it is).
BOOL BuildGroups(int count, const ComponentEntry* entries) {
  if (ProgressWindow) ShowWindow(ProgressWindow, SW_HIDE);
  Executable exe;
  FindExecutable(exe, count, entries);

  LPCSTR sectionName = LoadText(IDS_PROGMAN_GROUPS);
  LPCSTR first = sectionName ? InfFindSection(nullptr, sectionName) : nullptr;
  if (!first) return 0;

  ProgressOpen(MainDialog, 0);
  ProgressClearTexts(0);
  if (LPCSTR text = LoadText(IDS_BUILDING_GROUP)) ProgressSetText(kProgressLine1, "%s", text);
  ProgressSetTotal(static_cast<WORD>(InfCountLines(first)));

  for (LPCSTR line = first; line; line = InfNextLine(line)) {
    char group[kTextBytes] = "";
    InfGetField(line, 1, group, kTextBytes - 1);
    // A name too long for the group commands is skipped: its items would
    // otherwise land in whatever group Program Manager had last.
    if (lstrlen(group) <= kMaxGroupNameChars) {
      if (!ProgmanCreateGroup(group)) return 0;
      for (LPCSTR item = InfFindSection(nullptr, group); item; item = InfNextLine(item)) AddItem(item, exe, count, entries);
      DdeDisconnect();
    }
    ProgressAdvance(1);
  }
  ProgressClose();
  return 1;
}
