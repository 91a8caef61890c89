// The percentage bar's look: its ten painting steps performed through the
// public GDI calls, and every pixel of the result checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "canvas.h"

using namespace gditest;

namespace {

// The progress dialog's bar: 196 x 15 dialog units of the "Helv" 8 font.
constexpr int kW = 294;
constexpr int kH = 24;

struct Painted {
  int split;
  int textX, textY;
  char text[16];
};

// Paints the bar as the bar control does: frame, inner rectangle, clamped
// values, split column, percentage centred, the two opposite-coloured passes.
Painted PaintBar(HDC dc, int16_t total, int16_t position) {
  RECT r{0, 0, kW, kH};
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&r, -1, -1);
  const int R = r.right, B = r.bottom;
  if (position < 0) position = 0;
  if (total <= 0) total = 1;
  if (position > total) position = total;
  Painted p{};
  p.split = static_cast<int>(static_cast<uint32_t>(position) * static_cast<uint32_t>(R) / static_cast<uint32_t>(total) + 1);
  uint32_t percent = static_cast<uint32_t>(position) * 100u / static_cast<uint32_t>(total);
  std::snprintf(p.text, sizeof p.text, "%3u%%", static_cast<unsigned>(percent));
  DWORD extent = GetTextExtent(dc, p.text, 4);
  p.textX = static_cast<uint16_t>(R - LOWORD(extent)) >> 1;
  p.textY = static_cast<uint16_t>(B - HIWORD(extent)) >> 1;

  RECT filled = r;
  filled.right = p.split;
  SetBkColor(dc, RGB(0, 0, 255));
  SetTextColor(dc, RGB(255, 255, 255));
  ExtTextOut(dc, p.textX, p.textY, ETO_OPAQUE | ETO_CLIPPED, &filled, p.text, 4, nullptr);
  RECT empty = r;
  empty.left = p.split;
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 255));
  ExtTextOut(dc, p.textX, p.textY, ETO_OPAQUE | ETO_CLIPPED, &empty, p.text, 4, nullptr);
  return p;
}

TEST(PercentageBar, EveryPixelOfTheBar) {
  struct Case {
    int16_t position, total;
    const char* text;
    int split;
  };
  const int R = kW - 1;
  const Case cases[] = {
      {0, 100, "  0%", 1},
      {100, 100, "100%", R + 1},
      {1, 3, " 33%", R / 3 + 1},
      {2, 3, " 66%", 2 * R / 3 + 1},
      {199, 200, " 99%", 199 * R / 200 + 1},
      {50, 0, "100%", R + 1},     // no total: a total of 1
      {-5, 100, "  0%", 1},       // below zero: nothing done
      {300, 200, "100%", R + 1},  // past the total: all done
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Canvas bar(kW, kH);
    Painted p = PaintBar(bar.dc, k.total, k.position);
    ASSERT_STREQ(p.text, k.text);
    ASSERT_EQ(p.split, k.split);

    // Where the text's glyphs are: drawn alone, black on white, same place.
    Canvas mask(kW, kH, kWhite);
    SetBkMode(mask.dc, TRANSPARENT);
    TextOut(mask.dc, p.textX, p.textY, p.text, 4);

    int inkFilled = 0, inkEmpty = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Pixel got = bar.at(x, y);
        bool frame = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
        // At 100 % the filled part reaches R + 1 and so also covers the right
        // column of the frame, between the top and bottom lines.
        bool filledFrame = frame && x == kW - 1 && y > 0 && y < kH - 1 && k.split > R;
        if (frame && !filledFrame) {
          ASSERT_EQ(got, kBlack) << "frame at " << x << "," << y;
          continue;
        }
        bool filled = x < k.split;
        bool ink = mask.at(x, y) != kWhite && !frame;
        Pixel want = filled == ink ? kWhite : kBlue;
        ASSERT_EQ(got, want) << x << "," << y << (ink ? " (text)" : "");
        if (ink) ++(filled ? inkFilled : inkEmpty);
      }
    // The percentage shows, split between the two colours where the split
    // crosses it.
    EXPECT_GT(inkFilled + inkEmpty, 20);
    RECT cell{p.textX, p.textY, p.textX + LOWORD(GetTextExtent(bar.dc, p.text, 4)), kH};
    if (k.split > cell.left + 2 && k.split < cell.right - 2) {
      EXPECT_GT(inkFilled, 0);
      EXPECT_GT(inkEmpty, 0);
    }
    // The top inner row is pure background: the split column is exact there.
    EXPECT_EQ(bar.at(k.split - 1, 1), k.split > 1 ? kBlue : kBlack);
    if (k.split < R) {
      EXPECT_EQ(bar.at(k.split, 1), kWhite);
    }
  }
}

TEST(PercentageBar, TextIsCentredInTheSystemFont) {
  Canvas bar(kW, kH);
  Painted p = PaintBar(bar.dc, 3, 1);
  TEXTMETRIC tm;
  GetTextMetrics(bar.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 16);  // no font selected: the DC's system font
  DWORD extent = GetTextExtent(bar.dc, p.text, 4);
  EXPECT_LE(std::abs((p.textX) - (kW - 1 - p.textX - LOWORD(extent))), 1);
  EXPECT_EQ(p.textY, (kH - 1 - 16) / 2);
}

}  // namespace
