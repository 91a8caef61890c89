// The text calls of windows.h: ExtTextOut, TextOut, GetTextExtent,
// GetTextMetrics and DrawText (line breaks, word wrap, alignment, tabs and
// '&' mnemonic underlines).
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "gdi/font.h"
#include "gdi/objects.h"

namespace win::gdi {
namespace {

// A DC with no font, or a handle that is not a font, draws and measures with the system font.
const Font& DCFontOrSystem(const DCState& dc) {
  const Font* f = FontFromHandle(dc.font);
  return f ? *f : *FontFromHandle(SystemFont());
}

// Null text or a count of zero or less gives an empty view; the count is taken as it stands, with
// no search for a NUL.
std::string_view Text(LPCSTR text, int count) {
  if (!text || count <= 0) return {};
  return {text, static_cast<size_t>(count)};
}

// One character of DrawText after '&' prefixes were taken out.
struct Cell {
  // The character as drawn, after '&' prefixes are taken out.
  char c;
  // Set for the character that followed a single '&'.
  bool underline;
};
using Cells = std::vector<Cell>;

constexpr int kTabChars = 8;  // a DT_EXPANDTABS tab stop every 8 average characters

class Layout {
 public:
  // The tab stop is at least 8 pixels even for a zero average width, so Advance never divides by
  // zero.
  Layout(const Font& font, UINT format) : font_(font), format_(format) {
    tab_ = kTabChars * std::max(font.metrics().tmAveCharWidth, 1);
  }

  // Width of cells[from, to) drawn from the start of a line.
  int Width(const Cells& cells, size_t from, size_t to) const {
    // Every cell is run through Advance from x = 0, so a tab's width depends on where it falls in
    // the line.
    int x = 0;
    for (size_t i = from; i < to; ++i) x = Advance(x, cells[i].c);
    return x;
  }

  int Advance(int x, char c) const {
    // A tab moves to the next stop strictly beyond x: with a stop of 64, x = 0 and x = 63 both go
    // to 64, x = 64 goes to 128. Without DT_EXPANDTABS a tab is measured as an ordinary glyph.
    if (c == '\t' && (format_ & DT_EXPANDTABS)) return (x / tab_ + 1) * tab_;
    return x + font_.CharWidth(static_cast<unsigned char>(c));
  }

 private:
  const Font& font_;
  UINT format_;
  int tab_;
};

// Splits the text into paragraphs at CR LF, LF or a lone CR (unless
// DT_SINGLELINE) and takes the prefixes out: "&x" underlines x, "&&" is '&'.
// A line end that closes the text opens no further line.
std::vector<Cells> Paragraphs(std::string_view text, UINT format) {
  // There is always one paragraph, so text with no line end, or empty text, gives exactly one.
  std::vector<Cells> out(1);
  bool prefixes = !(format & DT_NOPREFIX);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!(format & DT_SINGLELINE) && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Example: "\n\nb" gives three paragraphs, "", "" and "b", while "a\n" gives only "a".
      if (i + 1 < text.size()) out.emplace_back();
      continue;
    }
    // A lone '&' at the very end is kept as an ordinary character; "&&" gives one '&' with no
    // underline.
    if (prefixes && c == '&' && i + 1 < text.size()) {
      char next = text[++i];
      out.back().push_back({next, next != '&'});
      continue;
    }
    out.back().push_back({c, false});
  }
  return out;
}

// Breaks a paragraph into lines no wider than limit: at spaces where it can
// (the spaces at the break are dropped), and inside a word that is wider than
// the whole line, so that no text is lost to the clip.
void Wrap(const Cells& p, const Layout& layout, int limit, std::vector<Cells>* lines) {
  size_t start = 0;
  // An empty paragraph still yields one empty line, so blank lines keep their height.
  if (p.empty()) lines->emplace_back();
  while (start < p.size()) {
    size_t end = start;
    size_t lastBreak = 0;
    bool haveBreak = false;
    // lastBreak records the last space seen after ink.
    bool ink = false;  // a break before any word would only make an empty line
    int x = 0;
    while (end < p.size()) {
      int nx = layout.Advance(x, p[end].c);
      // Spaces never stop the scan, so trailing spaces may run past the limit; they are trimmed
      // below.
      if (nx > limit && p[end].c != ' ') break;
      if (p[end].c == ' ') {
        if (ink) {
          lastBreak = end;
          haveBreak = true;
        }
      } else {
        ink = true;
      }
      x = nx;
      ++end;
    }
    size_t next;
    // The rest of the paragraph fits, so it all goes on this line.
    if (end == p.size()) {
      next = end;
    } else if (haveBreak) {
      // Break at the last space so the overflowing word moves to the next line.
      end = lastBreak;
      next = lastBreak;
    } else {
      // No usable space: cut where the text overflowed, but take at least one cell so the loop
      // always advances, even when a single character is wider than limit.
      end = std::max(end, start + 1);
      next = end;
    }
    // Example with 10-pixel glyphs and a limit of 30: "ab cd" overflows at 'c', breaks at the
    // space and yields "ab" then "cd". Spaces at the break are trimmed from this line and skipped
    // before the next.
    size_t trimmed = end;
    while (trimmed > start && p[trimmed - 1].c == ' ') --trimmed;
    lines->emplace_back(p.begin() + start, p.begin() + trimmed);
    while (next < p.size() && p[next].c == ' ') ++next;
    start = next;
  }
}

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return FALSE;
  const Font& font = DCFontOrSystem(*dc);
  std::string_view s = Text(text, count);
  Pixel bk = ToPixel(dc->bkColour);

  RECT clip = dc->clip;
  // With ETO_CLIPPED the text is also held inside rect.
  if (rect && (options & ETO_CLIPPED)) clip = Intersect(clip, ToTarget(*dc, *rect));
  // The ETO_OPAQUE fill is clipped only to the DC, not to rect, and comes before the text so the
  // glyphs are drawn on top of it.
  if (rect && (options & ETO_OPAQUE)) dc->target->Fill(Intersect(ToTarget(*dc, *rect), dc->clip), bk);

  int width = 0;
  // With dx, the width is the sum of the given advances, so dx must hold count entries.
  if (dx) {
    for (size_t i = 0; i < s.size(); ++i) width += dx[i];
  } else {
    width = font.TextWidth(s);
  }
  int tx = x + dc->origin.x, ty = y + dc->origin.y;
  // In OPAQUE mode the background box spans the text's width and the font's full height.
  if (dc->bkMode == OPAQUE)
    dc->target->Fill(Intersect(RECT{tx, ty, tx + width, ty + font.metrics().tmHeight}, clip), bk);

  Pixel ink = ToPixel(dc->textColour);
  if (!dx) {
    font.Draw(*dc->target, tx, ty, s, ink, clip);
  } else {
    // Each character is drawn on its own at pen, and the pen advances by dx[i] rather than by the
    // glyph's width.
    int pen = tx;
    for (size_t i = 0; i < s.size(); ++i) {
      font.Draw(*dc->target, pen, ty, s.substr(i, 1), ink, clip);
      pen += dx[i];
    }
  }
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  // A negative count draws nothing.
  return ExtTextOut(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc) return 0;
  const Font& font = DCFontOrSystem(*dc);
  int width = font.TextWidth(Text(text, count));
  // Width goes in the low word and height in the high word; either is cut to 16 bits.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font.metrics().tmHeight)));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = DCFontOrSystem(*dc).metrics();
  return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  DCState* dc = Find<DCState>(hdc);
  if (!dc || !rect || !text) return 0;
  // A count of -1, or any negative count, means the text runs to its NUL.
  if (count < 0) count = static_cast<int>(std::strlen(text));
  // Empty text draws nothing; with DT_CALCRECT the rectangle collapses to zero size at its top
  // left.
  if (count == 0) {
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  const Font& font = DCFontOrSystem(*dc);
  const int lineHeight = font.metrics().tmHeight;
  Layout layout(font, format);

  std::vector<Cells> lines;
  for (const Cells& p : Paragraphs(Text(text, count), format)) {
    // Word wrap applies only with DT_WORDBREAK and without DT_SINGLELINE, using the rectangle's
    // width as the limit.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
      Wrap(p, layout, rect->right - rect->left, &lines);
    else
      lines.push_back(p);
  }
  // The height returned is lines times line height, both when measuring and when drawing.
  int height = static_cast<int>(lines.size()) * lineHeight;

  // DT_CALCRECT only measures: left and top stay, right and bottom are set, nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Cells& line : lines) widest = std::max(widest, layout.Width(line, 0, line.size()));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }

  RECT clip = dc->clip;
  // DT_NOCLIP leaves only the DC's own clip in force.
  if (!(format & DT_NOCLIP)) clip = Intersect(clip, ToTarget(*dc, *rect));
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only to single-line text: a 30-pixel-high rectangle and a
    // 16-pixel line give y = top + 7.
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineHeight;
  }
  Pixel ink = ToPixel(dc->textColour);
  Pixel bk = ToPixel(dc->bkColour);
  // The underline lies one row below the ascent, that is under the baseline.
  const int underlineRow = font.metrics().tmAscent + 1;
  for (const Cells& line : lines) {
    int w = layout.Width(line, 0, line.size());
    int x = rect->left;
    // A 100-pixel rectangle and a 40-pixel line give x = left + 30; a line wider than the
    // rectangle starts left of it.
    if (format & DT_CENTER)
      x = rect->left + (rect->right - rect->left - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - w;
    int tx = x + dc->origin.x, ty = y + dc->origin.y;
    if (dc->bkMode == OPAQUE) dc->target->Fill(Intersect(RECT{tx, ty, tx + w, ty + lineHeight}, clip), bk);
    int pen = 0;
    for (const Cell& cell : line) {
      int next = layout.Advance(pen, cell.c);
      // An expanded tab only moves the pen; no glyph is drawn for it.
      if (!(cell.c == '\t' && (format & DT_EXPANDTABS)))
        font.Draw(*dc->target, tx + pen, ty, std::string_view(&cell.c, 1), ink, clip);
      // The underline spans the cell's whole advance, tabs included.
      if (cell.underline)
        dc->target->Fill(Intersect(RECT{tx + pen, ty + underlineRow, tx + next, ty + underlineRow + 1}, clip), ink);
      pen = next;
    }
    y += lineHeight;
  }
  return height;
}
