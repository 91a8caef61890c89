// The edit control's state and its view: where the text lies in the window,
// lines, scrolling, hit testing and painting. edit.cpp handles the messages.
#pragma once

#include <vector>

#include "control_util.h"
#include "edit_text.h"
#include "scroll_bar.h"
#include "scroll_bar_window.h"
#include "text_layout.h"
#include "windows.h"

namespace win::user::controls {

struct EditState {
  EditText text;
  DWORD style = 0;
  HFONT font = 0;
  FontMetrics metrics;
  bool measured = false;
  std::vector<Line> lines{Line{}};
  int maxLineWidth = 0;
  int topLine = 0;  // multi-line: the first line shown
  int scrollX = 0;  // pixels of text scrolled out at the left
  int goalX = -1;   // Up/Down keep to this x; -1: the caret's own
  bool focused = false;
  bool selecting = false;  // the mouse is selecting text
  ScrollBar vbar, hbar;
  ScrollTracker tracker;

  bool multiline() const { return (style & ES_MULTILINE) != 0; }
};

// Measures the font (when it changed), places the scroll bars and breaks the
// text into lines; call after every change of text, size or font.
void Relayout(HWND hwnd, EditState& st);
// The rectangle the text is drawn in (client coordinates).
RECT TextArea(HWND hwnd, const EditState& st);
int VisibleLines(HWND hwnd, const EditState& st);
int LineHeight(const EditState& st);
// x of pos from the start of its line.
int XInLine(const EditState& st, int pos);
// The text position under a client point (clamped into the text).
int PositionAt(HWND hwnd, const EditState& st, POINT p);
// Scrolls, as little as needed, so that the caret is in view.
void ScrollToCaret(HWND hwnd, EditState& st);
// A scroll request (WM_VSCROLL / WM_HSCROLL codes).
void ScrollView(HWND hwnd, EditState& st, bool vertical, int code, int pos);
void PaintEdit(HWND hwnd, EditState& st);

}  // namespace win::user::controls
