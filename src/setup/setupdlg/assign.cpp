// Per-component destinations: the lines of [destinations], each confirmed in
// dialog 24, and the warning before protected files are overwritten.
#include "inf/inf.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"

namespace {

constexpr int kSubdirTemplate = 24;
constexpr int kPromptText = 12;
constexpr int kDirectoryField = 11;

constexpr char kMainPrefix[] = "0:";
constexpr int kMainPrefixChars = sizeof kMainPrefix - 1;
constexpr int kDiskPrefixChars = 2;  // "1:" before a file name of a component line

// The prompt's format leaves room for a display name of 65 characters.
constexpr int kDisplayNameChars = 65;
// A path to test with OpenFile: a destination and a file name together.
constexpr int kFilePathBytes = 2 * kTextBytes;

constexpr UINT kProtectedBox = MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2;
constexpr UINT kRefusalBox = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;

// What dialog 24 shows and works on while it runs.
char SubdirPrompt[kTextBytes];
ComponentEntry* SubdirEntry;

bool IsPrefixed(LPCSTR text) { return text[0] == kMainPrefix[0] && text[1] == kMainPrefix[1]; }

// The line of [sections] whose field 1 names the section, or none.
LPCSTR FindSectionsLine(LPCSTR section) {
  LPCSTR name = LoadText(IDS_SECTIONS);
  for (LPCSTR line = name ? InfFindSection(nullptr, name) : nullptr; line; line = InfNextLine(line)) {
    char field[kTextBytes];
    if (InfGetField(line, 1, field, kTextBytes - 1) && lstrcmpi(field, section) == 0) return line;
  }
  return nullptr;
}

bool FileThere(LPCSTR directory, LPCSTR name) {
  char path[kFilePathBytes];
  lstrcpyn(path, directory);
  PathAppend(path, name);
  // Longer than OpenFile's 127 characters is no DOS path: OpenFile would
  // cut it and might then find another file.
  if (lstrlen(path) >= OFS_MAXPATHNAME) return false;
  OFSTRUCT of{};
  return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// Whether a file of the section's lines is in the directory. A line that
// includes another section ("#name") stands for that section's files, which
// are tested too, one level deep as they are counted; a first field shorter
// than a disk prefix names no file.
bool SectionHasFileIn(LPCSTR section, LPCSTR directory, bool followIncludes) {
  for (LPCSTR line = InfFindSection(nullptr, section); line; line = InfNextLine(line)) {
    char field[kTextBytes];
    if (!InfGetField(line, 1, field, kTextBytes - 1)) continue;
    if (field[0] == '#') {
      if (followIncludes && SectionHasFileIn(field + 1, directory, false)) return true;
      continue;
    }
    if (lstrlen(field) < kDiskPrefixChars) continue;
    if (FileThere(directory, field + kDiskPrefixChars)) return true;
  }
  return false;
}

// The entry's directory after a "0:" field: the main destination, with the
// rest of the field appended (one backslash between them when both bring
// one). FALSE when the result does not fit the entry: cut, it would name
// another directory.
BOOL ProposeBelowMain(ComponentEntry* entry, LPCSTR mainDestination, LPCSTR rest) {
  char proposal[kFilePathBytes];
  lstrcpyn(proposal, mainDestination);
  int length = lstrlen(proposal);
  if (rest[0] == '\\' && length > 0 && proposal[length - 1] == '\\') ++rest;
  if (length + lstrlen(rest) >= kTextBytes) return FALSE;
  lstrcatn(proposal, rest);
  lstrcpyn(entry->destination, proposal);
  return TRUE;
}

}  // namespace

// Each line of [destinations] that names a chosen component gives it its
// directory; a proposed directory, and the main one when protected files
// are already there, go through dialog 24. 0 as soon as the user cancels.
BOOL AssignDestinations(ComponentEntry* entries, int count, LPCSTR mainDestination) {
  LPCSTR name = LoadText(IDS_DESTINATIONS);
  for (LPCSTR line = name ? InfFindSection(nullptr, name) : nullptr; line; line = InfNextLine(line)) {
    char field[kTextBytes];
    if (!InfGetField(line, 1, field, kTextBytes - 1)) continue;
    ComponentEntry* entry = nullptr;
    for (int i = 0; i < count && !entry; ++i)
      if (lstrcmpi(entries[i].section, field) == 0) entry = &entries[i];
    if (!entry) continue;

    // A line without a directory says nothing about the component.
    char directory[kTextBytes];
    if (!InfGetField(line, 2, directory, kTextBytes - 1)) continue;

    bool proposed = true;
    if (IsPrefixed(directory)) {
      LPCSTR rest = directory + kMainPrefixChars;
      if (rest[0] == '\0') {
        lstrcpyn(entry->destination, mainDestination);
        proposed = false;
      } else if (!ProposeBelowMain(entry, mainDestination, rest)) {
        char text[kTextBytes];
        if (!LoadText(IDS_CANNOT_CREATE_DIR, text)) text[0] = '\0';
        ShowMessage(0, kRefusalBox, "%s", text);
        return FALSE;
      }
    } else {
      lstrcpyn(entry->destination, directory);
    }

    if (proposed || HasProtectedFiles(entry)) {
      char display[kTextBytes];
      if (!InfGetField(line, 3, display, kTextBytes - 1)) display[0] = '\0';
      if (!AskComponentDirectory(display, entry)) return FALSE;
    }
  }
  return TRUE;
}

// A component marked "protect" in field 4 of its [sections] line, with at
// least one of its files already in its destination.
BOOL HasProtectedFiles(const ComponentEntry* entry) {
  char protect[kTextBytes];
  if (!LoadText(IDS_PROTECT, protect)) return FALSE;
  LPCSTR line = FindSectionsLine(entry->section);
  if (!line) return FALSE;
  char mark[kTextBytes];
  if (!InfGetField(line, 4, mark, kTextBytes - 1) || mark[0] == '\0' || lstrcmpi(mark, protect) != 0) return FALSE;
  char section[kTextBytes];
  InfGetField(line, 1, section, kTextBytes - 1);
  return SectionHasFileIn(section, entry->destination, true);
}

// Dialog 24 for one component; 1 when the user confirmed a directory, 0 for
// a cancel (or a dialog that could not be shown).
int AskComponentDirectory(LPCSTR displayName, ComponentEntry* entry) {
  char format[kTextBytes];
  if (!LoadText(IDS_INSTALLS_IN, format)) lstrcpyn(format, "%s");
  // Cut to what leaves the prompt's own words whole.
  char name[kDisplayNameChars + 1];
  lstrcpyn(name, displayName);
  wsprintf(SubdirPrompt, format, name);
  SubdirEntry = entry;
  int result = RunDialog(kSubdirTemplate, MainDialog, MRCHOOSESUBDIRDLG);
  SubdirEntry = nullptr;
  return result == 1 ? 1 : 0;
}

BOOL MRCHOOSESUBDIRDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, kPromptText, SubdirPrompt);
      SetDlgItemText(dialog, kDirectoryField, SubdirEntry->destination);
      return 1;
    case WM_COMMAND:
      if (wParam == IDOK) {
        GetDlgItemText(dialog, kDirectoryField, SubdirEntry->destination, kTextBytes);
        char oem[kTextBytes];
        if (!PrepareDestination(dialog, SubdirEntry->destination, oem)) return 1;
        lstrcpyn(SubdirEntry->destination, oem);
        int result = 1;
        if (HasProtectedFiles(SubdirEntry)) {
          char text[kTextBytes];
          if (!LoadText(IDS_OVERWRITE_PROTECTED, text)) text[0] = '\0';
          if (ShowMessage(0, kProtectedBox, "%s", text) == IDNO) result = 0;
        }
        EndDialog(dialog, result);
        return 1;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}
