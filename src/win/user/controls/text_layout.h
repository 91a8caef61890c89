// Measuring and breaking text into lines for the edit control, from a table
// of character widths (so that it can be tested without a device context).
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace win::user::controls {

// Advance widths of the 256 characters of one font, and the tab stop
// spacing. Tabs advance to the next multiple of tabWidth from the line start.
struct CharWidths {
  std::array<int, 256> width{};
  int tabWidth = 8;

  int Of(unsigned char c) const { return width[c]; }
  // Width of text drawn from x = startX (tabs depend on where they fall).
  int Measure(std::string_view text, int startX = 0) const;
  // The x after drawing one character at x.
  int Advance(char c, int x) const;
};

// One line of the edit: text[start, end) is shown; the next line begins at
// next (after a CR LF, an LF, or where a long line was wrapped).
struct Line {
  int start = 0;
  int end = 0;
  int next = 0;
  bool operator==(const Line&) const = default;
};

// Breaks text into lines at CR LF and at a lone LF (a lone CR is an
// ordinary character). With wrapWidth > 0, a line wider than that is
// wrapped after its last blank that fits, or, in one long word, before the
// character that does not fit (at least one character a line); the blanks
// stay at the end of the line. There is always at least one line; a text
// ending in a line end has an empty last line.
std::vector<Line> BreakLines(std::string_view text, const CharWidths& widths, int wrapWidth);

// The line that holds pos: the last line whose start is at or before pos.
int LineOf(const std::vector<Line>& lines, int pos);

// The position in text[from, to) whose boundary is nearest to x (x measured
// from the start of from).
int PositionAtX(std::string_view text, int from, int to, const CharWidths& widths, int x);

}  // namespace win::user::controls
