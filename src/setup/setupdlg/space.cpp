// Space accounting: the free bytes of the destination drive against the
// bytes that [needed.space] gives for the chosen components.
#include "inf/inf.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"
#include "transfer/transfer.h"

namespace {

constexpr char kNeededSpaceSection[] = "needed.space";
constexpr int kNeedDigits = 15;
constexpr LONG kBytesPerK = 1024;

constexpr UINT kCheckBox = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;
constexpr UINT kShortBox = kCheckBox | MB_YESNO | MB_DEFBUTTON2;

// GetDriveType's answers for a drive that cannot be used.
constexpr UINT kDriveUnknown = 0;
constexpr UINT kNoSuchDrive = 1;

int ShowText(HWND owner, UINT flags, UINT id, LONG argument = 0) {
  char format[kTextBytes];
  if (!LoadText(id, format)) format[0] = '\0';
  return ShowMessage(owner, flags, format, argument);
}

}  // namespace

// A drive letter before a colon names the drive; anything else means the
// current drive. -1 when DOS rejects the drive.
LONG DriveFreeSpace(LPCSTR path) {
  UINT drive;
  if (path[0] != '\0' && path[1] == ':') {
    char letter[2] = {path[0], '\0'};
    AnsiUpper(letter);
    drive = static_cast<UINT>(static_cast<unsigned char>(letter[0]) - 64);
  } else {
    drive = DosGetDrive() + 1;
  }
  return DosFreeSpace(drive);
}

// The filters component needs nothing of its own (its files are counted by
// the component that lists them); a component without a key needs 0. The
// sum wraps in 32 bits as the program always summed it.
LONG SpaceNeeded(const ComponentEntry* entries, int count) {
  DWORD sum = 0;
  for (int i = 0; i < count; ++i) {
    if (lstrcmp(entries[i].section, FiltersName) == 0) continue;
    char value[kNeedDigits + 1];
    if (InfGetKey(nullptr, kNeededSpaceSection, entries[i].section, value, kNeedDigits))
      sum += static_cast<DWORD>(ParseDecimalLong(value));
  }
  return static_cast<LONG>(sum);
}

// The drive is examined only when space is short: a drive that does not
// exist (-1 free bytes) is reported as an invalid path, not as a lack of
// space; on a real drive the user may go on anyway.
BOOL CheckDiskSpace(HWND dialog, const ComponentEntry* entries, int count, LPCSTR destination) {
  LONG free = DriveFreeSpace(destination);
  LONG needed = SpaceNeeded(entries, count);
  auto deficit = static_cast<LONG>(static_cast<DWORD>(needed) - static_cast<DWORD>(free));
  if (deficit <= 0) return TRUE;

  OFSTRUCT of{};
  bool valid = OpenFile(destination, &of, OF_PARSE) != HFILE_ERROR;
  if (valid) {
    UINT type = GetDriveType((of.szPathName[0] | 0x20) - 'a');
    valid = type != kDriveUnknown && type != kNoSuchDrive;
  }
  if (!valid) {
    ShowText(0, kCheckBox, IDS_CANNOT_CREATE_DIR);
  } else if (ShowText(0, kShortBox, IDS_NOT_ENOUGH_SPACE, deficit / kBytesPerK) == IDYES) {
    return TRUE;
  }
  SelectDirectoryField(dialog);
  return FALSE;
}
