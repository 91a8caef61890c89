// The install sequence, in its two forms: the runtime form copies the array
// its dialog made; the list form builds the array from the list box's
// selection and runs the space check and the destinations itself. They differ
// on purpose in the order of the system edits, the AUTOEXEC.BAT test, the
// filters directory and the closing message; keep those differences.
#include "inf/inf.h"
#include "progman/progman.h"
#include "progress/progress.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"
#include "sysedit/sysedit.h"
#include "transfer/transfer.h"

namespace {

constexpr int kComponentList = 19;
constexpr int kMostSelected = 128;
constexpr DWORD kMostFiles = 0xFFFF;  // the bar counts in 16 bits
constexpr int kClosingBytes = 300;    // the closing text with the short name in it

constexpr UINT kClosingBox = MB_ICONINFORMATION;
constexpr UINT kRefusalBox = MB_SYSTEMMODAL | MB_ICONEXCLAMATION;

// The value of an INF address named by a string of the table; FALSE when
// either is missing.
BOOL ReadInfValue(UINT addressId, char (&value)[kTextBytes]) {
  char address[kTextBytes];
  value[0] = '\0';
  return LoadText(addressId, address) && InfGetValue(address, value, kTextBytes - 1);
}

void ShowText(UINT id) {
  char text[kTextBytes];
  if (LoadText(id, text)) ShowMessage(0, kRefusalBox, "%s", text);
}

// The bar's total: a sum past 65,535 files stays at the top instead of
// wrapping to a small number that the copy would pass long before its end.
WORD BarTotal(DWORD files) { return static_cast<WORD>(files > kMostFiles ? kMostFiles : files); }

// The list form's closing text: "dialog.complete" with the short name for
// its %s. Only %s and %% are formats here; any other '%' is shown as it
// stands, since the value comes from the INF and no other argument exists.
void ComposeClosingText(LPCSTR format, LPCSTR shortName, char (&out)[kClosingBytes]) {
  int n = 0;
  bool named = false;
  auto put = [&](char c) {
    if (n < kClosingBytes - 1) out[n++] = c;
  };
  for (LPCSTR p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      put('%');
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && !named) {
      for (LPCSTR s = shortName; *s; ++s) put(*s);
      named = true;
      ++p;
    } else {
      put(*p);
    }
  }
  out[n] = '\0';
}

// Copies the entries in order; in the list form each component's own
// destination is made current first. FALSE at the first failed component,
// whose copy has told the user; the rest of the installation is skipped.
BOOL CopyAll(ComponentEntry* entries, int count, bool ownDirectories) {
  for (int i = 0; i < count; ++i) {
    if (ownDirectories) DosChangeDir(entries[i].destination);
    if (!CopyComponent(&entries[i])) {
      ProgressClearTexts(0);
      InstallFinished = 1;
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

// Files the section's lines stand for: a "#name" line counts the lines of
// the section it names (one level deep), any other line counts one.
int FileCount(LPCSTR section) {
  int count = 0;
  for (LPCSTR line = InfFindSection(nullptr, section); line; line = InfNextLine(line)) {
    char field[kTextBytes];
    if (InfGetField(line, 1, field, kTextBytes - 1) && field[0] == '#')
      count += InfCountLines(InfFindSection(nullptr, field + 1));
    else
      ++count;
  }
  return count;
}

// Whether "data.modifyautoexec" asks for the AUTOEXEC.BAT step. A missing key
// never does. The runtime form skips it only for a value beginning with a
// lower-case n; the list form for an empty value or one beginning with n or N.
BOOL AutoexecUpdateWanted(BOOL listForm) {
  char value[kTextBytes];
  if (!ReadInfValue(IDS_MODIFYAUTOEXEC_KEY, value)) return FALSE;
  if (listForm) return value[0] != '\0' && value[0] != 'n' && value[0] != 'N';
  return value[0] != 'n';
}

// The runtime form: every component of the array, copied with the main
// destination current; WIN.INI before AUTOEXEC.BAT; the filters directory is
// that of the component named "filters". 0 when a component failed.
BOOL InstallComponents(ComponentEntry* entries, int count) {
  ProgressOpen(MainDialog, 0);
  DosChangeDir(DestDirOem);
  DWORD files = 0;
  for (int i = 0; i < count; ++i) files += static_cast<DWORD>(FileCount(entries[i].section));
  ProgressSetTotal(BarTotal(files));

  if (!CopyAll(entries, count, false)) return FALSE;
  LPCSTR filtersDir = nullptr;
  for (int i = 0; i < count; ++i)
    if (lstrcmpi(entries[i].section, FiltersName) == 0) filtersDir = entries[i].destination;

  WriteWinIniEntries(filtersDir);
  if (AutoexecUpdateWanted(FALSE)) UpdateAutoexec();
  BuildGroups(count, entries);
  OfferReadme();
  ProgressClose();
  InstallFinished = 1;

  // Shown as text: a '%' in the INF's value is no format.
  char complete[kTextBytes];
  if (ReadInfValue(IDS_COMPLETE_KEY, complete)) ShowMessage(MainDialog, kClosingBox, "%s", complete);
  return TRUE;
}

// The list form. 0 when the installation did not start: nothing or too much
// selected, no memory for the array, or a check that said no (the caller
// closes the progress dialog and shows its dialog again); 1 when it ran,
// completely or up to a failed component.
BOOL InstallSelection(HWND dialog) {
  LRESULT selected = SendDlgItemMessage(dialog, kComponentList, LB_GETSELCOUNT, 0, 0);
  if (selected <= 0) return FALSE;
  if (selected > kMostSelected) {
    // Without a word the dialog would simply come back; say why.
    char format[kTextBytes];
    if (LoadText(IDS_TOO_MANY_SELECTED, format)) ShowMessage(0, kRefusalBox, format, kMostSelected);
    return FALSE;
  }
  int indices[kMostSelected];
  int count = static_cast<int>(selected);
  if (SendDlgItemMessage(dialog, kComponentList, LB_GETSELITEMS, static_cast<WPARAM>(count),
                         reinterpret_cast<LPARAM>(indices)) != count)
    return FALSE;
  ComponentEntry* entries = AllocComponents(count);
  if (!entries) {
    ShowText(IDS_NO_MEMORY);
    return FALSE;
  }

  ProgressOpen(MainDialog, 0);
  DosChangeDir(DestDirOem);
  LPCSTR name = LoadText(IDS_SECTIONS);
  LPCSTR first = name ? InfFindSection(nullptr, name) : nullptr;
  DWORD files = 0;
  for (int i = 0; i < count; ++i) {
    LPCSTR line = first;
    for (int k = 0; k < indices[i] && line; ++k) line = InfNextLine(line);
    if (line) InfGetField(line, 1, entries[i].section, kTextBytes - 1);
    files += static_cast<DWORD>(FileCount(entries[i].section));
  }
  ProgressSetTotal(BarTotal(files));

  if (!CheckDiskSpace(dialog, entries, count, DestDir) || !AssignDestinations(entries, count, DestDir)) {
    FreeComponents(entries);
    return FALSE;
  }
  if (!CopyAll(entries, count, true)) {
    FreeComponents(entries);
    return TRUE;
  }
  DosChangeDir(DestDirOem);

  if (AutoexecUpdateWanted(TRUE)) UpdateAutoexec();
  WriteWinIniEntries(nullptr);
  BuildGroups(count, entries);
  OfferReadme();
  ProgressClose();
  InstallFinished = 1;

  char complete[kTextBytes];
  char shortName[kTextBytes];
  if (ReadInfValue(IDS_COMPLETE_KEY, complete) && ReadInfValue(IDS_SHORTNAME_KEY, shortName)) {
    char text[kClosingBytes];
    ComposeClosingText(complete, shortName, text);
    ShowMessage(MainDialog, kClosingBox, "%s", text);
  }
  FreeComponents(entries);
  return TRUE;
}
