// Pixels of the progress dialog's two controls, painted on a real window.
#include <gtest/gtest.h>

#include <string>

#include "progress/progress.h"
#include "shell/shell.h"
#include "support/popup.h"
#include "support/program_run.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A bar 101 pixels wide: its inside ends at R = 100, so the split column
// is position * 100 / total + 1.
constexpr int kBarWidth = 101;
constexpr int kBarHeight = 24;

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeHostWindow() { return setup_test::MakePopup(hInstance, "BarTestHost", PlainWindowProc, 300, 200); }

struct BarCase {
  short total;
  short position;
  int split;         // first column of the empty part
  const char* text;  // as "%3d%%" gives it
};

// The bar as the painting steps give it: frame, then the two passes.
void PaintExpectedBar(HDC dc, const BarCase& c) {
  RECT rect = {0, 0, kBarWidth, kBarHeight};
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&rect, -1, -1);
  DWORD extent = GetTextExtent(dc, c.text, 4);
  int x = static_cast<WORD>(rect.right - LOWORD(extent)) >> 1;
  int y = static_cast<WORD>(rect.bottom - HIWORD(extent)) >> 1;
  RECT filled = rect;
  filled.right = c.split;
  SetBkColor(dc, kBlue);
  SetTextColor(dc, kWhite);
  ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &filled, c.text, 4, nullptr);
  RECT empty = rect;
  empty.left = c.split;
  SetBkColor(dc, kWhite);
  SetTextColor(dc, kBlue);
  ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &empty, c.text, 4, nullptr);
}

// Rows 1 and H - 2 hold no text: blue up to the split, white from it on.
void ExpectSplitRows(HDC dc, int split) {
  for (int x = 1; x < kBarWidth - 1; ++x) {
    COLORREF want = x < split ? kBlue : kWhite;
    ASSERT_EQ(GetPixel(dc, x, 1), want) << "column " << x;
    ASSERT_EQ(GetPixel(dc, x, kBarHeight - 2), want) << "column " << x;
  }
}

int BarPixels(HINSTANCE, HINSTANCE, LPSTR, int) {
  EXPECT_TRUE(RegisterProgressClasses(0, hInstance));
  HWND host = MakeHostWindow();
  HWND bar = CreateWindow("pro", "Text", WS_CHILD | WS_VISIBLE, 10, 10, kBarWidth, kBarHeight, host,
                          static_cast<HMENU>(kProgressBar), hInstance, nullptr);
  HWND reference = CreateWindow("BarTestHost", "", WS_CHILD | WS_VISIBLE, 10, 50, kBarWidth, kBarHeight, host, 0,
                                hInstance, nullptr);
  EXPECT_EQ(static_cast<short>(GetWindowWord(bar, 0)), 100);
  EXPECT_EQ(static_cast<short>(GetWindowWord(bar, 2)), 0);

  const BarCase cases[] = {
      {100, 0, 1, "  0%"},    {3, 1, 34, " 33%"},    {3, 2, 67, " 66%"},   {200, 199, 100, " 99%"},
      {100, 100, 101, "100%"}, {0, 0, 1, "  0%"},    {0, 5, 101, "100%"},  {-4, 1, 101, "100%"},
      {100, -7, 1, "  0%"},    {10, 25, 101, "100%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " of " + std::to_string(c.total));
    SendMessage(bar, PRO_SETTOTAL, static_cast<WORD>(c.total), 0);
    SendMessage(bar, PRO_SETPOS, static_cast<WORD>(c.position), 0);
    // The stored words are never clamped.
    EXPECT_EQ(static_cast<short>(GetWindowWord(bar, 0)), c.total);
    EXPECT_EQ(static_cast<short>(GetWindowWord(bar, 2)), c.position);

    // Repainted before SendMessage returned: no message is pumped here.
    HDC dc = GetDC(bar);
    ExpectSplitRows(dc, c.split);
    EXPECT_EQ(GetPixel(dc, 0, kBarHeight / 2), kBlack);
    EXPECT_EQ(GetPixel(dc, kBarWidth / 2, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, kBarWidth / 2, kBarHeight - 1), kBlack);
    // At 100 % the filled part reaches R + 1, over the frame's right column.
    EXPECT_EQ(GetPixel(dc, kBarWidth - 1, kBarHeight / 2), c.split == kBarWidth ? kBlue : kBlack);

    HDC refDc = GetDC(reference);
    PaintExpectedBar(refDc, c);
    int differing = 0;
    for (int y = 0; y < kBarHeight; ++y)
      for (int x = 0; x < kBarWidth; ++x)
        if (GetPixel(dc, x, y) != GetPixel(refDc, x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that differ from the expected bar";
    ReleaseDC(reference, refDc);
    ReleaseDC(bar, dc);
  }

  // PRO_ADVANCE adds in 16 bits and keeps counting past the total.
  SendMessage(bar, PRO_SETTOTAL, 4, 0);
  SendMessage(bar, PRO_SETPOS, 3, 0);
  SendMessage(bar, PRO_ADVANCE, 2, 0);
  EXPECT_EQ(static_cast<short>(GetWindowWord(bar, 2)), 5);
  SendMessage(bar, PRO_SETPOS, 32767, 0);
  SendMessage(bar, PRO_ADVANCE, 1, 0);
  EXPECT_EQ(static_cast<short>(GetWindowWord(bar, 2)), -32768);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(ProgressBar, PaintsTheSplitAndThePercentageAsTheStepsGiveThem) {
  EXPECT_EQ(program_test::RunEntry(BarPixels), 0);
}

// Ink only inside the text's box at the top left, window colour around it,
// and nothing left of the red the test painted.
void ExpectTextOnly(HDC dc, COLORREF window, int width, int height, int textWidth, int textHeight) {
  int inked = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF pixel = GetPixel(dc, x, y);
      ASSERT_NE(pixel, kRed) << x << "," << y;
      if (x >= textWidth || y >= textHeight) ASSERT_EQ(pixel, window) << x << "," << y;
      else if (pixel != window) ++inked;
    }
  EXPECT_GT(inked, 0) << "the text was not drawn";
}

// The text control draws opaquely over its whole area and never erases first.
int TextPixels(HINSTANCE, HINSTANCE, LPSTR, int) {
  EXPECT_TRUE(RegisterProgressClasses(0, hInstance));
  HWND host = MakeHostWindow();
  constexpr int kWidth = 150, kHeight = 40;
  HWND text = CreateWindow("stext", "Hello", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight, host,
                           static_cast<HMENU>(kProgressLine1), hInstance, nullptr);
  UpdateWindow(host);
  const COLORREF window = GetSysColor(COLOR_WINDOW);

  HDC dc = GetDC(text);
  RECT all = {0, 0, kWidth, kHeight};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(dc, &all, red);
  EXPECT_EQ(SendMessage(text, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0), 0);
  EXPECT_EQ(GetPixel(dc, 5, kHeight - 2), kRed) << "WM_ERASEBKGND erased";

  // No message is pumped: the new text shows before SetWindowText returns.
  SetWindowText(text, "Hi");
  DWORD extent = GetTextExtent(dc, "Hi", 2);
  int textWidth = LOWORD(extent), textHeight = HIWORD(extent);
  ExpectTextOnly(dc, window, kWidth, kHeight, textWidth, textHeight);

  // A text wider than the control shows its start on one line: no wrapping.
  SetWindowText(text, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  ExpectTextOnly(dc, window, kWidth, kHeight, kWidth, textHeight);
  DeleteObject(red);
  ReleaseDC(text, dc);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

TEST(ProgressText, RepaintsOpaquelyAtOnceWithoutErasing) {
  EXPECT_EQ(program_test::RunEntry(TextPixels), 0);
}

}  // namespace
