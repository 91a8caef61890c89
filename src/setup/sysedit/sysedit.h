// System file edits: AUTOEXEC.BAT, WIN.INI, saved copies and the read-me.
#pragma once

#include "windows.h"

// ---- AUTOEXEC.BAT -------------------------------------------------------
enum AutoexecFlag : WORD {
  AE_INSTALL = 0x08,
  AE_SAVE_COPY = 0x10,
  AE_RELEASE = 0x20,
  AE_PROPOSE = 0x80,
};
constexpr WORD AE_DONE = 0x0001;
constexpr WORD AE_PENDING = 0x0040;
constexpr WORD AE_CREATE_FAILED = 0x8005;
constexpr WORD AE_WRITE_FAILED = 0x8006;

extern HGLOBAL AutoexecText;
extern WORD AutoexecLoaded;
extern WORD AutoexecPending;
extern LPCSTR AutoexecCopyName;

WORD AutoexecAction(WORD flags);
void FixedRootPath(LPSTR buffer, int size, LPCSTR name);
HGLOBAL ReadAutoexecFile(HFILE file);
HGLOBAL NewAutoexecText();
BOOL ProposeAutoexecChanges();
WORD WriteAutoexecText(LPCSTR text, LPCSTR backupName, LPCSTR name);

// Line primitives of the AUTOEXEC.BAT rewrite; each works on a line of the
// held text (or a copy of one) in place.
constexpr int kPathLineBytes = 256;  // a PATH line as rewritten: 255 characters
int LineLength(LPCSTR line);             // bytes up to and including the line feed
LPCSTR NextLineStart(LPCSTR line);       // first non-blank byte after the line, or the zero
BOOL KeywordMatch(LPCSTR keyword, LPCSTR text, int n);
BOOL IsPathLine(LPCSTR line);
BOOL IsSetTempLine(LPCSTR line);
void TrimLineEnd(LPSTR line);
// Puts DestDir and ';' at the front of the line's PATH value; FALSE (the line
// unchanged) when the result would not fit size - 1 characters.
BOOL InsertDestInPath(LPSTR line, int size);

BOOL UpdateAutoexec();
BOOL MRAUTOEXECDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MRAUTOEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MRAUTOBACKEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int GetCheckedRadio(HWND dialog, int firstId, int lastId);
BOOL ShowFileInEdit(HWND edit, LPCSTR name);
HGLOBAL ReadFileToMemory(LPCSTR name);

// ---- WIN.INI ------------------------------------------------------------
void WriteWinIniEntries(LPCSTR filtersDir);
BOOL MakeFilterValue(LPSTR value, LPCSTR extra, LPCSTR directory);

// ---- saved copies and read-me ------------------------------------------
BOOL MRCOPYEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void FormatDlgItemText(HWND dialog, int id, LPCSTR format, ...);
UINT OfferReadme();
