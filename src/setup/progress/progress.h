// The modeless progress dialog, its four text lines and its percentage bar.
#pragma once

#include "windows.h"

// The dialog template's resource id, which ProgressOpen uses when given 0; the bar's control id is
// also 100, but control ids live apart from resource ids.
constexpr int kProgressTemplate = 100;
constexpr int kProgressBar = 100;
constexpr int kProgressLine1 = 4001;
constexpr int kProgressLine2 = 4002;
constexpr int kProgressLine3 = 4003;
constexpr int kProgressLine4 = 4004;

// Each takes its value in wParam; PRO_ADVANCE adds it to the stored position, which is clamped to
// 0..total only when painted.
#define PRO_SETTOTAL (WM_USER + 0)
#define PRO_SETPOS (WM_USER + 2)
#define PRO_ADVANCE (WM_USER + 4)

// 0 while no dialog is open; every setter then does nothing and returns 0.
extern HWND ProgressWindow;

BOOL RegisterProgressClasses(HINSTANCE prevInstance, HINSTANCE instance);
HWND ProgressOpen(HWND owner, int templateId);
BOOL ProgressClose();
BOOL ProgressSetText(int controlId, LPCSTR format, ...);
BOOL ProgressSetTotal(WORD total);
BOOL ProgressSetDone(WORD done);
BOOL ProgressAdvance(WORD amount);
void ProgressClearTexts(HWND dialog);

BOOL PRODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PROBARPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PROTEXTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
