// Start-up, main loop, exit, texts and dialog utilities: the program's spine
// and the values every other part of it shares.
#pragma once

#include "windows.h"

// Fixed text sizes of the program. A limit of n characters needs n + 1 bytes.
constexpr int kTextBytes = 150;      // every text buffer of the program
constexpr int kPathChars = 65;       // a DOS path as the program keeps it
constexpr int kPathBytes = kPathChars + 1;
constexpr int kFullPathBytes = 128;  // what OpenFile's OF_PARSE can give back

// The exit request, posted to MainDialog by Esc, F3 and the progress dialog's
// Cancel button.
constexpr WPARAM kExitRequest = 7;

extern HINSTANCE hInstance;
extern HWND MainDialog;
extern char SourceDir[kPathBytes];  // INF directory with its trailing separator
extern char InfDir[kTextBytes];     // where missing files are looked for silently
extern char Caption[kTextBytes];    // "dialog.caption": title of every message box
extern char FiltersName[kTextBytes];
extern char LowMemoryText[kTextBytes];
extern WORD InstallFinished;
extern char SharedText[kTextBytes];  // default buffer of LoadText; FillDialogTexts' work area

int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
BOOL StartSetup(HINSTANCE instance, HINSTANCE prevInstance);
BOOL PumpMessages();
BOOL ConfirmExit();
[[noreturn]] void DosExit(int code);

// LoadString of id into buffer (kTextBytes bytes) or SharedText; nullptr when
// the table has no such text.
LPSTR LoadText(UINT id, LPSTR buffer = nullptr);
// wvsprintf into a 300-byte buffer, then MessageBox(owner, text, Caption, flags).
int ShowMessage(HWND owner, UINT flags, LPCSTR format, ...);
int RunDialog(int templateId, HWND owner, DLGPROC proc);
void FillDialogTexts(HWND window);
void CenterDialog(HWND dialog);
short ParseDecimal(LPCSTR text);
LONG ParseDecimalLong(LPCSTR text);

// PathAppend: appends name to path in place, with a backslash between unless
// the path ends in '/', '\' or ':'; the path buffer holds size bytes and the
// result is cut to fit. PathFileName: the position just after the last '/',
// '\' or ':' of path (the start when it has none).
void PathAppend(LPSTR path, LPCSTR name, int size);
template <size_t N>
inline void PathAppend(char (&path)[N], LPCSTR name) { PathAppend(path, name, static_cast<int>(N)); }
LPSTR PathFileName(LPSTR path);
LPCSTR PathFileName(LPCSTR path);
