// Copying one component: walks the component's INF section line by line,
// keeps the progress texts current, offers to keep a copy of a file about to
// be overwritten, runs the copy engine once per line and appends files where
// a line asks for it.
#include "transfer/component.h"

#include "inf/inf.h"
#include "progress/progress.h"
#include "resources/strings.h"
#include "sysedit/sysedit.h"
#include "transfer/transfer.h"

namespace {

constexpr int kSaveCopyDialog = 21;

// Fields of a component line.
constexpr int kFieldFile = 1;
constexpr int kFieldText = 2;
constexpr int kFieldSave = 3;
constexpr int kFieldAppend = 4;

// The path the line's file gets in the component's destination.
void DestinationFile(const ComponentEntry* entry, LPCSTR filespec, char (&out)[kTextBytes]) {
  ResolveDiskPath(entry->destination, out, kTextBytes);
  PathAppend(out, PathFileName(filespec));
}

// A string-table text, or an empty one when the table lacks it.
LPCSTR Text(UINT id, char (&buffer)[kTextBytes]) {
  if (!LoadText(id, buffer)) buffer[0] = '\0';
  return buffer;
}

BOOL FileExists(LPCSTR path) {
  OFSTRUCT of;
  return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// Offers dialog 21 when the line's file already lies in the destination.
void OfferSaveCopy(const ComponentEntry* entry, LPCSTR filespec) {
  char existing[kTextBytes];
  DestinationFile(entry, filespec, existing);
  if (!FileExists(existing)) return;
  SaveCopyPath = existing;
  RunDialog(kSaveCopyDialog, MainDialog, MRCOPYEDITDLG);
  SaveCopyPath = nullptr;
}

// Appends the freshly copied file to target and deletes the copy; shows 506
// and answers 0 when the append fails (the copy then stays in place).
BOOL AppendCopiedFile(const ComponentEntry* entry, LPCSTR filespec, LPCSTR target) {
  char copied[kTextBytes];
  DestinationFile(entry, filespec, copied);
  if (AppendFile(copied, target, ComponentCallback) != 0) {
    char format[kTextBytes];
    ShowMessage(0, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK, Text(IDS_CANNOT_APPEND, format), copied, target);
    return FALSE;
  }
  char oem[kTextBytes];
  AnsiToOem(copied, oem);
  DosDelete(oem);
  return TRUE;
}

void ShowProgressHeader() {
  char text[kTextBytes];
  ProgressSetText(kProgressLine1, "%s", Text(IDS_COPYING, text));

  // A missing short name leaves an empty gap in the hint.
  char name[kTextBytes] = "";
  char address[kTextBytes];
  if (Text(IDS_SHORTNAME_KEY, address)[0] != '\0') InfGetValue(address, name, kTextBytes - 1);
  ProgressSetText(kProgressLine4, Text(IDS_EXIT_HINT, text), name);
}

}  // namespace

BOOL CopyComponent(ComponentEntry* entry) {
  LPCSTR line = InfFindSection(nullptr, entry->section);
  if (!line) {
    char format[kTextBytes];
    ShowMessage(0, MB_SYSTEMMODAL | MB_ICONEXCLAMATION | MB_OK, Text(IDS_CANNOT_COPY_SECTION, format), entry->section);
    return FALSE;
  }
  ShowProgressHeader();

  // Without a destination the engine copies nothing; a saved copy or an append
  // would then work on a file of that name in the current directory, which
  // this component never put there.
  const BOOL hasDestination = entry->destination[0] != '\0';

  char saveWord[kTextBytes];
  Text(IDS_SAVE, saveWord);

  for (; line; line = InfNextLine(line)) {
    char file[kTextBytes] = "";
    char field[kTextBytes];
    InfGetField(line, kFieldFile, file, kTextBytes - 1);

    // The description is shown as it stands: a '%' in it is no format.
    if (InfGetField(line, kFieldText, field, kTextBytes - 1) && field[0] != '\0')
      ProgressSetText(kProgressLine2, "%s", field);

    if (hasDestination && saveWord[0] != '\0' && InfGetField(line, kFieldSave, field, kTextBytes - 1) &&
        lstrcmpi(field, saveWord) == 0)
      OfferSaveCopy(entry, file);

    if (CopyFileList(file, entry->destination, ComponentCallback) != 0) return FALSE;

    if (hasDestination && InfGetField(line, kFieldAppend, field, kTextBytes - 1) &&
        !AppendCopiedFile(entry, file, field))
      return FALSE;
  }
  return TRUE;
}
