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

// Loads the text on first use, then does what the flags ask; returns AE_DONE,
// AE_PENDING, or a failed write (0x8005, 0x8006: test these before AE_DONE,
// which is their bit 0 too); 0 when nothing is held.
WORD AutoexecAction(WORD flags);
// "X:\NAME" on the first fixed local drive; an empty text when there is none.
void FixedRootPath(LPSTR buffer, int size, LPCSTR name);
HGLOBAL ReadAutoexecFile(HFILE file);   // the file whole (under 64 KB), or 0
HGLOBAL NewAutoexecText();              // the text for a PC without AUTOEXEC.BAT
BOOL ProposeAutoexecChanges();          // TRUE when it changed or added a line
// Writes text as name in the root of the first fixed drive, keeping the old
// file as backupName (when given). The old file gives way only once the new
// content is whole on disk. 1, AE_CREATE_FAILED or AE_WRITE_FAILED.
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
// One WIN.INI entry per line of the INF section [win.ini]; filtersDir (or
// none) stands for the prefix "filters:".
void WriteWinIniEntries(LPCSTR filtersDir);
// value (150 bytes) becomes the installed file's path in lower case, ',' and
// extra; FALSE when the file is missing or the texts are too long.
BOOL MakeFilterValue(LPSTR value, LPCSTR extra, LPCSTR directory);

// ---- saved copies and read-me ------------------------------------------
BOOL MRCOPYEDITDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void FormatDlgItemText(HWND dialog, int id, LPCSTR format, ...);
UINT OfferReadme();
