// Rectangles, frames, clipping, pixels, lines and shapes through a DC.
#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "gdi/objects.h"

using namespace gditest;

namespace {

// Casts a stock object to a brush handle, for use with the stock brush ids.
HBRUSH Stock(int id) { return static_cast<HBRUSH>(GetStockObject(id)); }

TEST(Paint, FrameRectThenInflateGivesNestedFrames) {
  Canvas c(10, 8);
  RECT r{1, 1, 9, 7};
  FrameRect(c.dc, &r, Stock(BLACK_BRUSH));
  // The frame covers the border pixels of r, because right and bottom are exclusive; shrinking by
  // one gives {2, 2, 8, 6}, exactly the area inside the frame.
  InflateRect(&r, -1, -1);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 6);
  FillRect(c.dc, &r, Stock(WHITE_BRUSH));
  const char* expected =
      "..........\n"
      ".########.\n"
      ".#wwwwww#.\n"
      ".#wwwwww#.\n"
      ".#wwwwww#.\n"
      ".#wwwwww#.\n"
      ".########.\n"
      "..........\n";
  EXPECT_EQ(Picture(c.surface), expected);
}

TEST(Paint, FillRectAcceptsSystemColourIndexPlusOne) {
  Canvas c(4, 4);
  RECT r{0, 0, 2, 2};
  // A brush value that is a system colour index plus one paints in that system colour; the
  // rectangle covers columns and rows 0 and 1 only, so (2,2) stays grey.
  FillRect(c.dc, &r, static_cast<HBRUSH>(COLOR_ACTIVECAPTION + 1));
  EXPECT_EQ(c.at(1, 1), win::gdi::ToPixel(GetSysColor(COLOR_ACTIVECAPTION)));
  EXPECT_EQ(c.at(2, 2), kGrey);
  // A null brush paints nothing.
  FillRect(c.dc, &r, Stock(NULL_BRUSH));
  EXPECT_EQ(c.at(1, 1), win::gdi::ToPixel(GetSysColor(COLOR_ACTIVECAPTION)));
}

TEST(Paint, EmptyAndInvertedRectanglesPaintNothing) {
  Canvas c(6, 6);
  // Zero width, zero height, left past right and top past bottom: with none of these may FillRect
  // or FrameRect touch a pixel.
  const RECT cases[] = {{2, 2, 2, 5}, {2, 2, 5, 2}, {4, 1, 1, 4}, {1, 4, 4, 1}};
  for (const RECT& r : cases) {
    FillRect(c.dc, &r, Stock(BLACK_BRUSH));
    FrameRect(c.dc, &r, Stock(BLACK_BRUSH));
  }
  EXPECT_EQ(CountOther(c.surface, kGrey), 0) << Picture(c.surface);
}

TEST(Paint, OriginAndClipOfASurfaceDC) {
  // Logical (0,0) lands at (3,2); nothing may leave the clip (4,3)-(8,6).
  Canvas c(10, 8, kGrey, {3, 2}, {4, 3, 8, 6});
  RECT all{-50, -50, 50, 50};
  FillRect(c.dc, &all, Stock(BLACK_BRUSH));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c.at(x, y), Inside({4, 3, 8, 6}, x, y) ? kBlack : kGrey) << x << "," << y;

  struct PixelCase {
    int x, y;     // logical
    bool inClip;  // target (x+3, y+2) inside the clip
  };
  // With the origin at (3,2): logical (1,1) lands on (4,3), the first pixel of the clip; (0,1)
  // lands on (3,3), just left of it; (4,3) lands on (7,5), the last pixel inside; (5,3) and (1,4)
  // fall on the excluded right column and bottom row; (-3,-2) lands on (0,0).
  const PixelCase pixels[] = {{1, 1, true}, {0, 1, false}, {4, 3, true}, {5, 3, false}, {1, 4, false}, {-3, -2, false}};
  for (const PixelCase& p : pixels) {
    COLORREF set = SetPixel(c.dc, p.x, p.y, RGB(255, 255, 255));
    COLORREF got = GetPixel(c.dc, p.x, p.y);
    if (p.inClip) {
      EXPECT_EQ(set, RGB(255, 255, 255)) << p.x << "," << p.y;
      EXPECT_EQ(got, RGB(255, 255, 255));
      EXPECT_EQ(c.at(p.x + 3, p.y + 2), kWhite);
    } else {
      // Outside the clip, SetPixel and GetPixel both return 0xFFFFFFFF and leave the surface as it
      // was.
      EXPECT_EQ(set, 0xFFFFFFFFu) << p.x << "," << p.y;
      EXPECT_EQ(got, 0xFFFFFFFFu);
    }
  }
}

TEST(Paint, ClipIsCutToTheTarget) {
  Surface s(5, 5, kGrey);
  HDC dc = win::gdi::CreateSurfaceDC(s, {0, 0}, {-10, -10, 100, 100});
  // The requested clip is far larger than the 5x5 surface, so DCClip reports it cut down to {0, 0,
  // 5, 5}.
  RECT clip = win::gdi::DCClip(dc);
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.right, 5);
  EXPECT_EQ(clip.bottom, 5);
  RECT all{-10, -10, 100, 100};
  FillRect(dc, &all, Stock(BLACK_BRUSH));
  EXPECT_EQ(CountOther(s, kBlack), 0);
  win::gdi::DeleteSurfaceDC(dc);
  // Once the DC is deleted it has no surface, and FillRect through it returns 0.
  EXPECT_EQ(win::gdi::DCSurface(dc), nullptr);
  EXPECT_EQ(FillRect(dc, &all, Stock(WHITE_BRUSH)), 0);
}

TEST(Paint, FocusRectIsDottedAndTakesItselfAway) {
  Canvas c(9, 6, kWhite);
  RECT r{1, 1, 8, 5};
  DrawFocusRect(c.dc, &r);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      bool border = Inside(r, x, y) && (x == 1 || x == 7 || y == 1 || y == 4);
      // Dots sit on the border pixels where x+y is even: (1,1) is black, (2,1) is white.
      bool dot = border && (x + y) % 2 == 0;
      EXPECT_EQ(c.at(x, y), dot ? kBlack : kWhite) << x << "," << y << "\n" << Picture(c.surface);
    }
  // A second call over the same rectangle inverts the same dots back, so the surface is white
  // again.
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(CountOther(c.surface, kWhite), 0) << Picture(c.surface);
}

TEST(Paint, InvertRectAndPatBlt) {
  Canvas c(4, 1, kWhite);
  RECT r{0, 0, 2, 1};
  InvertRect(c.dc, &r);
  EXPECT_EQ(Picture(c.surface), "##ww\n");
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(c.dc, blue);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));  // the DC's default brush
  // A negative width counts back from x: x=3 with width -2 covers columns 1 and 2, which is why
  // the result reads "#bbw".
  EXPECT_TRUE(PatBlt(c.dc, 3, 0, -2, 1, PATCOPY));  // negative width: x-2 .. x
  EXPECT_EQ(Picture(c.surface), "#bbw\n");
  // A raster operation code that is not known makes PatBlt return false.
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, 0x12345678));
  SelectObject(c.dc, old);
  EXPECT_TRUE(DeleteObject(blue));
  // Deleting a handle that was already deleted returns false.
  EXPECT_FALSE(DeleteObject(blue));
}

TEST(Paint, RectangleDrawsPenOutlineAndBrushInside) {
  Canvas c(6, 5);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  // With the default pen the outline runs along columns 0 to 4 and rows 0 to 3, so the right and
  // bottom coordinates are exclusive, and the white brush fills only the inside.
  Rectangle(c.dc, 0, 0, 5, 4);
  EXPECT_EQ(Picture(c.surface),
            "#####.\n"
            "#www#.\n"
            "#www#.\n"
            "#####.\n"
            "......\n");
  // Without a pen the figure loses its right column and bottom row.
  Canvas n(6, 5);
  SelectObject(n.dc, GetStockObject(NULL_PEN));
  SelectObject(n.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(n.dc, 0, 0, 5, 4);
  EXPECT_EQ(Picture(n.surface),
            "####..\n"
            "####..\n"
            "####..\n"
            "......\n"
            "......\n");
}

TEST(Paint, LineToLeavesOutTheEndPointAndMovesThePosition) {
  Canvas c(6, 4, kWhite);
  MoveTo(c.dc, 0, 0);
  LineTo(c.dc, 4, 0);
  LineTo(c.dc, 4, 3);
  // MoveTo returns the previous position packed in a DWORD, with x in the low word and y in the
  // high word: (4,3), where the last LineTo ended.
  DWORD previous = MoveTo(c.dc, 0, 3);
  EXPECT_EQ(LOWORD(previous), 4);
  EXPECT_EQ(HIWORD(previous), 3);
  // The diagonal from (0,3) to (3,0) draws (0,3), (1,2) and (2,1) but not its end point; (3,0) is
  // black only because the first line passed through it.
  LineTo(c.dc, 3, 0);  // a diagonal
  EXPECT_EQ(Picture(c.surface),
            "#####w\n"
            "ww#w#w\n"
            "w#ww#w\n"
            "#wwwww\n");

  Canvas d(7, 1, kWhite);
  HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(d.dc, dots);
  SetBkMode(d.dc, TRANSPARENT);
  MoveTo(d.dc, 0, 0);
  LineTo(d.dc, 6, 0);
  // The dot pen draws one pixel and skips one, starting at column 0; with the transparent mode the
  // gaps stay white, and the end point at column 6 is left out.
  EXPECT_EQ(Picture(d.surface), "#w#w#ww\n");
  SelectObject(d.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dots);
}

TEST(Paint, EllipseIsSymmetricAndOutlined) {
  // Even and odd sizes are both checked; the canvas keeps a one-pixel margin on every side, which
  // must stay grey, and the picture must mirror across both axes and the diagonal.
  for (int size : {12, 13, 7}) {
    Canvas c(size + 2, size + 2);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    Ellipse(c.dc, 1, 1, size + 1, size + 1);
    const Surface& s = c.surface;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        Pixel p = s.At(x, y);
        ASSERT_EQ(p, s.At(s.width() - 1 - x, y)) << size << " mirror x at " << x << "," << y << "\n" << Picture(s);
        ASSERT_EQ(p, s.At(x, s.height() - 1 - y)) << size << " mirror y\n" << Picture(s);
        ASSERT_EQ(p, s.At(y, x)) << size << " diagonal\n" << Picture(s);
        if (x == 0 || y == 0 || x == s.width() - 1 || y == s.height() - 1) {
          ASSERT_EQ(p, kGrey);
        }
      }
    // For size 12 the canvas is 14 wide and mid is 7, so the outline has to reach column 1, the
    // left edge of the ellipse box, halfway down.
    int mid = (size + 2) / 2;
    EXPECT_EQ(s.At(1, mid), kBlack) << Picture(s);  // the outline touches the box
    EXPECT_EQ(s.At(2, mid), kWhite);
    EXPECT_EQ(s.At(1, 1), kGrey);                     // corners stay outside
    EXPECT_EQ(s.At(mid, mid), kWhite);
  }
}

TEST(Paint, StockObjectsSurviveDeletion) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  EXPECT_EQ(black, GetStockObject(BLACK_BRUSH));
  // Deleting a stock object reports success but leaves the object usable, as the fill below shows.
  EXPECT_TRUE(DeleteObject(black));
  Canvas c(1, 1);
  RECT r{0, 0, 1, 1};
  FillRect(c.dc, &r, static_cast<HBRUSH>(black));
  EXPECT_EQ(c.at(0, 0), kBlack);
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(15), 0);  // no palette
  // Object handles can never be read as a system colour index + 1.
  EXPECT_GT(black, win::gdi::kLastSysColourBrush);
}

TEST(Paint, SystemColoursOfTheDefaultScheme) {
  struct Case {
    int index;
    COLORREF colour;
  };
  // Indices outside the table, -1 and one past COLOR_BTNHIGHLIGHT, give black.
  const Case cases[] = {
      {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},   {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
      {COLOR_WINDOW, RGB(255, 255, 255)},      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_BTNFACE, RGB(192, 192, 192)},     {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},       {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_WINDOWFRAME, RGB(0, 0, 0)},       {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},    {-1, RGB(0, 0, 0)},
      {COLOR_BTNHIGHLIGHT + 1, RGB(0, 0, 0)},
  };
  for (const Case& k : cases) EXPECT_EQ(GetSysColor(k.index), k.colour) << k.index;
}

TEST(Surface, BlitClipsToSourceTargetAndClip) {
  Surface src(4, 3, kBlack);
  src.Set(0, 0, kWhite);
  Surface dst(5, 5, kGrey);
  RECT clip{0, 0, 4, 5};
  // Source rectangle sticks out left and top of the source; destination
  // sticks out right of the clip.
  dst.Blit(src, {-1, -1, 4, 3}, 1, 1, &clip);
  EXPECT_EQ(Picture(dst),
            ".....\n"
            ".....\n"
            "..w#.\n"
            "..##.\n"
            "..##.\n");
  Surface small(2, 2, kGrey);
  // At offset (-3,-2) only source pixel (3,2) lands inside, at (0,0); the other three pixels of
  // small stay grey.
  small.Blit(src, -3, -2);  // all but the last column and row fall off
  EXPECT_EQ(Picture(small), "#.\n..\n");
}

}  // namespace
