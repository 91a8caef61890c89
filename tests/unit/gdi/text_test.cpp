// Text: fonts and their metrics, ExtTextOut clipping and colours,
// GetTextExtent against what is drawn, DrawText.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/font.h"

using namespace gditest;

namespace {

// The tests compare the handles from repeated calls, so this gives the same handle each time it is
// called.
HFONT Helv() { return win::gdi::GetFont("Helv", 8); }

// The low word of the extent is the width in pixels; the high word is the height.
int Width(HDC dc, const std::string& s) { return LOWORD(GetTextExtent(dc, s.c_str(), static_cast<int>(s.size()))); }

// The bounding box of the pixels that differ from background.
RECT InkBox(const Surface& s, Pixel background) {
  // The box starts inverted, with left at the width and right at 0, so the first ink pixel sets
  // every side; with no ink, left stays at or past right.
  RECT box{s.width(), s.height(), 0, 0};
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.At(x, y) != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

TEST(Fonts, DialogAndSystemFontsHaveTheWindowsLook) {
  Canvas c(1, 1);
  TEXTMETRIC system{}, helv{};
  // This reads the metrics of the font a fresh DC starts with, before Helv is selected.
  ASSERT_TRUE(GetTextMetrics(c.dc, &system));  // a new DC has the system font
  SelectObject(c.dc, Helv());
  ASSERT_TRUE(GetTextMetrics(c.dc, &helv));
  EXPECT_EQ(helv.tmHeight, 13);
  EXPECT_GE(helv.tmAveCharWidth, 5);
  EXPECT_LE(helv.tmAveCharWidth, 7);
  EXPECT_EQ(system.tmHeight, 16);
  EXPECT_GT(system.tmAveCharWidth, helv.tmAveCharWidth);  // bold and larger
  EXPECT_EQ(helv.tmHeight, helv.tmAscent + helv.tmDescent);
  EXPECT_GE(helv.tmMaxCharWidth, helv.tmAveCharWidth);

  // Font lookup ignores case and treats "MS Sans Serif" as the same font, while another size gives
  // a different handle.
  EXPECT_EQ(win::gdi::GetFont("MS Sans Serif", 8), Helv());
  EXPECT_EQ(win::gdi::GetFont("helv", 8), Helv());
  EXPECT_NE(win::gdi::GetFont("Helv", 10), Helv());
  EXPECT_EQ(GetStockObject(ANSI_VAR_FONT), Helv());
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), win::gdi::SystemFont());
  EXPECT_EQ(win::gdi::FontFromHandle(GetStockObject(BLACK_BRUSH)), nullptr);

  // A fixed font: every character as wide as every other.
  SelectObject(c.dc, GetStockObject(ANSI_FIXED_FONT));
  EXPECT_EQ(Width(c.dc, "iiii"), Width(c.dc, "WWWW"));
}

TEST(Fonts, DialogBaseUnitsAreTheAverageLetterWidthAndTheHeight) {
  Canvas c(1, 1);
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (HFONT font : {Helv(), win::gdi::SystemFont()}) {
    SelectObject(c.dc, font);
    DWORD extent = GetTextExtent(c.dc, letters, 52);
    win::gdi::BaseUnits units = win::gdi::DialogBaseUnits(font);
    // Adding 26, half of 52, rounds the average width to the nearest integer: a total of 338 gives
    // 364 / 52 = 7, and 311 gives 337 / 52 = 6.
    EXPECT_EQ(units.x, (LOWORD(extent) + 26) / 52);
    // The vertical base unit is the line height, the extent's high word.
    EXPECT_EQ(units.y, HIWORD(extent));
  }
}

TEST(Text, ExtentMatchesWhatIsDrawn) {
  // The last sample holds bytes above 127, so characters outside plain ASCII are covered too.
  const char* samples[] = {"Setup", " 99%", "100%", "W", "C:\\MIRASTEL", "caf\xe9 \x80"};
  for (HFONT font : {Helv(), win::gdi::SystemFont()}) {
    for (const char* text : samples) {
      SCOPED_TRACE(text);
      int n = static_cast<int>(std::strlen(text));
      // Drawn whole, and drawn in two halves placed by the extent of the
      // first: the same pixels, so a split text lines up.
      Canvas whole(120, 20, kWhite), halves(120, 20, kWhite);
      for (Canvas* c : {&whole, &halves}) {
        SelectObject(c->dc, font);
        SetBkMode(c->dc, TRANSPARENT);
      }
      TextOut(whole.dc, 2, 2, text, n);
      // For "Setup", n is 5 and k is 2: "Se" is drawn at x=2, and "tup" at 2 plus the width of
      // "Se".
      int k = n / 2;
      TextOut(halves.dc, 2, 2, text, k);
      TextOut(halves.dc, 2 + LOWORD(GetTextExtent(halves.dc, text, k)), 2, text + k, n - k);
      EXPECT_EQ(FirstDifference(whole.surface, halves.surface), "");

      DWORD extent = GetTextExtent(whole.dc, text, n);
      RECT ink = InkBox(whole.surface, kWhite);
      // All ink must stay inside the cell that the extent describes, starting at the origin (2,2).
      EXPECT_GE(ink.left, 2);
      EXPECT_LE(ink.right, 2 + LOWORD(extent) + 1);  // italic overhang is the only excuse
      EXPECT_GE(ink.top, 2);
      EXPECT_LE(ink.bottom, 2 + HIWORD(extent));
      EXPECT_LT(ink.left, ink.right) << "nothing drawn";
    }
  }
}

TEST(Text, TextOutColoursFollowTheBackgroundMode) {
  struct Case {
    int mode;
    COLORREF text;
    COLORREF bk;
    Pixel expectedBackground;  // inside the text cell, between the glyphs
  };
  // In opaque mode the gaps between glyphs inside the cell take the background colour; in
  // transparent mode they keep the canvas grey.
  const Case cases[] = {
      {OPAQUE, RGB(0, 0, 0), RGB(255, 255, 255), kWhite},
      {OPAQUE, RGB(0, 0, 255), RGB(0, 0, 0), kBlack},
      {TRANSPARENT, RGB(0, 0, 255), RGB(0, 0, 0), kGrey},
  };
  for (const Case& k : cases) {
    Canvas c(60, 20);
    SelectObject(c.dc, Helv());
    SetBkMode(c.dc, k.mode);
    SetTextColor(c.dc, k.text);
    SetBkColor(c.dc, k.bk);
    TextOut(c.dc, 1, 2, "Ok!", 3);
    DWORD extent = GetTextExtent(c.dc, "Ok!", 3);
    RECT cell{1, 2, 1 + LOWORD(extent), 2 + HIWORD(extent)};
    int ink = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) {
        Pixel p = c.at(x, y);
        // Nothing may be drawn outside the cell that the extent gives, not even background.
        if (!Inside(cell, x, y)) {
          ASSERT_EQ(p, kGrey) << x << "," << y;
        } else if (p == win::gdi::ToPixel(k.text)) {
          ++ink;
        } else {
          ASSERT_EQ(p, k.expectedBackground) << x << "," << y;
        }
      }
    EXPECT_GT(ink, 10);
  }
}

TEST(Text, OpaqueClippedTextStaysInsideItsRectangle) {
  const char* text = "Clipped text";
  const RECT rect{6, 3, 30, 14};
  Canvas clipped(60, 20);
  SelectObject(clipped.dc, Helv());
  SetBkColor(clipped.dc, RGB(0, 0, 255));
  SetTextColor(clipped.dc, RGB(255, 255, 255));
  // The origin (2,1) lies above and to the left of the rectangle, so the start and the top of the
  // text are cut off.
  ExtTextOut(clipped.dc, 2, 1, ETO_OPAQUE | ETO_CLIPPED, &rect, text, 12, nullptr);

  // The same text unclipped on blue: inside the rectangle both must agree.
  Canvas free(60, 20, kBlue);
  SelectObject(free.dc, Helv());
  SetBkMode(free.dc, TRANSPARENT);
  SetTextColor(free.dc, RGB(255, 255, 255));
  TextOut(free.dc, 2, 1, text, 12);

  int white = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      if (Inside(rect, x, y)) {
        ASSERT_EQ(clipped.at(x, y), free.at(x, y)) << x << "," << y << "\n" << Picture(clipped.surface);
        white += clipped.at(x, y) == kWhite;
      } else {
        // Outside the rectangle neither the blue fill nor any glyph may appear.
        ASSERT_EQ(clipped.at(x, y), kGrey) << x << "," << y << "\n" << Picture(clipped.surface);
      }
    }
  EXPECT_GT(white, 10);
  // Text drawn outside the rectangle exists: the clip did the work.
  EXPECT_GT(CountOther(free.surface, kBlue), white);
}

TEST(Text, OpaqueWithoutClipFillsTheRectangleAndDrawsPastIt) {
  // As a static text control paints: the rectangle filled, the text from
  // its top left corner and not cut at the rectangle.
  const RECT rect{0, 0, 20, 13};
  Canvas c(80, 16);
  SelectObject(c.dc, Helv());
  // The DC keeps its default colours, so the rectangle gets filled and the glyphs are black;
  // without ETO_CLIPPED they carry on past x=20.
  ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &rect, "A text longer than that", 23, nullptr);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_NE(c.at(x, y), kGrey);
  int past = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 20; x < 80; ++x) past += c.at(x, y) == kBlack;
  EXPECT_GT(past, 10);
}

TEST(Text, ExtTextOutWithSpacingPlacesEachCharacter) {
  Canvas spaced(60, 16, kWhite), single(60, 16, kWhite);
  SelectObject(spaced.dc, Helv());
  SelectObject(single.dc, Helv());
  const int dx[] = {10, 10, 10};
  // Each dx value is the advance after its character, so 'a', 'b' and 'c' start at 0, 10 and 20,
  // the places that the single-character TextOut calls below use.
  ExtTextOut(spaced.dc, 0, 0, 0, nullptr, "abc", 3, dx);
  // "abc" + i points i characters into the literal; drawing a count of 1 draws just that
  // character.
  for (int i = 0; i < 3; ++i) TextOut(single.dc, 10 * i, 0, "abc" + i, 1);
  EXPECT_EQ(FirstDifference(spaced.surface, single.surface), "");
}

// DrawText against the same lines drawn one by one with TextOut.
Surface Lines(const std::vector<std::string>& lines, int w, int h, int left, int top, UINT align, int rectWidth) {
  Canvas c(w, h, kWhite);
  SelectObject(c.dc, Helv());
  int y = top;
  for (const std::string& line : lines) {
    int x = left;
    if (align & DT_CENTER) x = left + (rectWidth - Width(c.dc, line)) / 2;
    if (align & DT_RIGHT) x = left + rectWidth - Width(c.dc, line);
    // DrawText clips to its rectangle: a glyph that starts left of its pen
    // position ('t' in some fonts) loses that column there too.
    RECT clip{left, top, left + rectWidth, h};
    ExtTextOut(c.dc, x, y, ETO_CLIPPED, &clip, line.c_str(), static_cast<UINT>(line.size()), nullptr);
    // Lines are 13 pixels apart, the height of Helv 8.
    y += 13;
  }
  // The surface is copied out, so it is still there after the Canvas and its DC are gone.
  return c.surface;
}

TEST(DrawText, WrapsAtSpacesAndAligns) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    UINT format;
  };
  // The cases cover wrapping at spaces in all three alignments, both "\r\n" and a lone "\n" as
  // breaks, and a break at the very end that adds no empty line.
  const Case cases[] = {
      {"Please insert the disk labeled Disk 2 into drive A:",
       {"Please insert the", "disk labeled Disk 2", "into drive A:"}, DT_WORDBREAK},
      {"Please insert the disk labeled Disk 2 into drive A:",
       {"Please insert the", "disk labeled Disk 2", "into drive A:"}, DT_WORDBREAK | DT_CENTER},
      {"Please insert the disk labeled Disk 2 into drive A:",
       {"Please insert the", "disk labeled Disk 2", "into drive A:"}, DT_WORDBREAK | DT_RIGHT},
      {"Line one\r\nLine two\nthree", {"Line one", "Line two", "three"}, DT_WORDBREAK},
      {"Ends with a break\r\n", {"Ends with a break"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Canvas probe(1, 1);
    SelectObject(probe.dc, Helv());
    int width = 0;
    // The rectangle is exactly as wide as the widest expected line, so DrawText has to break at
    // exactly the expected places.
    for (const std::string& line : k.lines) width = std::max(width, Width(probe.dc, line));
    // Each wrapped line must really be full: the next word would not fit.
    if (k.format & DT_WORDBREAK && k.lines.size() == 3 && k.lines[0] == "Please insert the") {
      ASSERT_GT(Width(probe.dc, "Please insert the disk"), width);
      ASSERT_GT(Width(probe.dc, "disk labeled Disk 2 into"), width);
    }
    RECT r{3, 2, 3 + width, 60};
    Canvas c(140, 64, kWhite);
    SelectObject(c.dc, Helv());
    // A count of -1 means the text ends at its terminating null; DrawText returns the height
    // drawn, which is 13 per line.
    int height = DrawText(c.dc, k.text, -1, &r, k.format);
    EXPECT_EQ(height, 13 * static_cast<int>(k.lines.size()));
    Surface expected = Lines(k.lines, 140, 64, 3, 2, k.format, width);
    EXPECT_EQ(FirstDifference(c.surface, expected), "");

    RECT calc{3, 2, 3 + width, 60};
    // With DT_CALCRECT DrawText measures without drawing: it returns the same height, moves the
    // bottom to top plus that height, and keeps the given width.
    EXPECT_EQ(DrawText(probe.dc, k.text, -1, &calc, k.format | DT_CALCRECT), height);
    EXPECT_EQ(calc.bottom, 2 + height);
    EXPECT_EQ(calc.right, 3 + width);
  }
}

TEST(DrawText, AWordWiderThanTheLineIsBrokenNotLost) {
  const char* path = "C:\\MIRASTEL\\APPLICATIONS\\VERYLONGNAME";
  Canvas probe(1, 1);
  SelectObject(probe.dc, Helv());
  int full = Width(probe.dc, path);
  // A third of the full width forces the path, which has no spaces, to break inside the word over
  // at least three lines.
  RECT r{0, 0, full / 3, 80};
  Canvas c(200, 80, kWhite);
  SelectObject(c.dc, Helv());
  int height = DrawText(c.dc, path, -1, &r, DT_WORDBREAK);
  EXPECT_GE(height, 3 * 13);
  RECT ink = InkBox(c.surface, kWhite);
  EXPECT_LE(ink.right, r.right);
  // Every glyph is there: as much ink as the unbroken line has.
  Canvas line(400, 16, kWhite);
  SelectObject(line.dc, Helv());
  TextOut(line.dc, 0, 0, path, static_cast<int>(std::strlen(path)));
  // Equal ink counts mean that no glyph was dropped or drawn twice when the word was broken.
  EXPECT_EQ(CountOther(c.surface, kWhite), CountOther(line.surface, kWhite));
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  const char* text = "A long single line of text";
  const UINT extras[] = {0, DT_NOCLIP};
  for (UINT extra : extras) {
    Canvas c(200, 30);
    SelectObject(c.dc, Helv());
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{2, 2, 30, 10};
    // The rectangle is only 8 pixels tall, less than one 13-pixel line, so clipping shows as ink
    // stopping at the right and bottom edges, while DT_NOCLIP lets it spill past both.
    DrawText(c.dc, text, -1, &r, DT_SINGLELINE | extra);
    RECT ink = InkBox(c.surface, kGrey);
    if (extra) {
      EXPECT_GT(ink.right, 30);
      EXPECT_GT(ink.bottom, 10);
    } else {
      EXPECT_LE(ink.right, 30);
      EXPECT_LE(ink.bottom, 10);
    }
  }
}

TEST(DrawText, PrefixesUnderlineOrShowTheAmpersand) {
  struct Case {
    const char* text;
    UINT format;
    const char* shown;
    int underlined;  // index in shown, or -1
  };
  // A single '&' is hidden and underlines the character that follows it, "&&" shows one '&', and
  // DT_NOPREFIX shows the text exactly as written.
  const Case cases[] = {
      {"&Continue", 0, "Continue", 0},
      {"Con&tinue", 0, "Continue", 3},
      {"Fish && Chips", 0, "Fish & Chips", -1},
      {"&Continue", DT_NOPREFIX, "&Continue", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Canvas c(120, 16, kWhite), expected(120, 16, kWhite);
    SelectObject(c.dc, Helv());
    SelectObject(expected.dc, Helv());
    RECT r{1, 1, 119, 15};
    DrawText(c.dc, k.text, -1, &r, DT_SINGLELINE | k.format);
    TextOut(expected.dc, 1, 1, k.shown, static_cast<int>(std::strlen(k.shown)));
    if (k.underlined >= 0) {
      TEXTMETRIC tm;
      GetTextMetrics(expected.dc, &tm);
      // The underline starts after the width of the characters shown before it, spans that one
      // character's width, and is a single row placed one pixel below the baseline, at top +
      // ascent + 1.
      int x = 1 + LOWORD(GetTextExtent(expected.dc, k.shown, k.underlined));
      int w = LOWORD(GetTextExtent(expected.dc, k.shown + k.underlined, 1));
      RECT line{x, 1 + tm.tmAscent + 1, x + w, 1 + tm.tmAscent + 2};
      FillRect(expected.dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EXPECT_EQ(FirstDifference(c.surface, expected.surface), "");
  }
}

TEST(DrawText, SingleLineCentresVertically) {
  Canvas c(80, 40, kWhite), expected(80, 40, kWhite);
  SelectObject(c.dc, Helv());
  SelectObject(expected.dc, Helv());
  RECT r{0, 0, 80, 40};
  DrawText(c.dc, "OK", 2, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // The expected place is (80 - width) / 2 across and (40 - 13) / 2 = 13 down.
  TextOut(expected.dc, (80 - Width(expected.dc, "OK")) / 2, (40 - 13) / 2, "OK", 2);
  EXPECT_EQ(FirstDifference(c.surface, expected.surface), "");
}

}  // namespace
