/*
 * Lays out edit-control text from a width table. Advance steps x over one character, and
 * BreakLines splits the text at line ends and wraps long paragraphs. LineOf and PositionAtX map a
 * position to its line and an x to a position. All positions are byte offsets into the text.
 */
#include "text_layout.h"

#include <algorithm>

namespace win::user::controls {

int CharWidths::Advance(char c, int x) const {
  // A tab jumps to the next multiple: with tabWidth 8, x 5 goes to 8 and x 8 goes to 16. A
  // tabWidth of 0 or less makes tabs advance nothing.
  if (c == '\t') return tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
  return x + Of(static_cast<unsigned char>(c));
}

int CharWidths::Measure(std::string_view text, int startX) const {
  int x = startX;
  for (char c : text) x = Advance(c, x);
  return x - startX;
}

std::vector<Line> BreakLines(std::string_view text, const CharWidths& widths, int wrapWidth) {
  std::vector<Line> lines;
  const int size = static_cast<int>(text.size());
  int pos = 0;
  for (;;) {
    int end = pos;
    while (end < size && text[end] != '\n' && !(text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')) ++end;
    // next skips the one-byte LF or the two-byte CR LF; at the end of the text it is size.
    int next = end >= size ? size : (text[end] == '\n' ? end + 1 : end + 2);
    // Wrap the paragraph text[pos, end) into as many lines as it needs.
    int start = pos;
    while (wrapWidth > 0 && start < end) {
      int x = 0, cut = start;
      while (cut < end) {
        int nx = widths.Advance(text[cut], x);
        // Spaces never cause a break, so trailing blanks may overhang the wrap width.
        if (nx > wrapWidth && text[cut] != ' ') break;
        x = nx;
        ++cut;
      }
      if (cut >= end) break;
      int lastBlank = -1;
      for (int i = cut; i > start; --i)
        if (text[i - 1] == ' ' || text[i - 1] == '\t') {
          lastBlank = i;
          break;
        }
      // With no blank after start, the line breaks before the character that did not fit, but
      // always keeps at least one character.
      int wrapAt = lastBlank > start ? lastBlank : std::max(cut, start + 1);
      // A wrap point at or past the end leaves the rest as the paragraph's last line.
      if (wrapAt >= end) break;
      lines.push_back({start, wrapAt, wrapAt});
      start = wrapAt;
    }
    lines.push_back({start, end, next});
    if (end >= size) break;
    pos = next;
  }
  return lines;
}

int LineOf(const std::vector<Line>& lines, int pos) {
  auto it = std::upper_bound(lines.begin(), lines.end(), pos, [](int p, const Line& l) { return p < l.start; });
  return it == lines.begin() ? 0 : static_cast<int>(it - lines.begin()) - 1;
}

int PositionAtX(std::string_view text, int from, int to, const CharWidths& widths, int x) {
  int cx = 0;
  for (int i = from; i < to; ++i) {
    int nx = widths.Advance(text[i], cx);
    // The position is rounded to the nearer boundary: for a character spanning 10 to 20, x 14
    // returns i, and x 15 moves past it, since (10 + 20 + 1) / 2 = 15.
    if (x < (cx + nx + 1) / 2) return i;
    cx = nx;
  }
  return to;
}

}  // namespace win::user::controls
