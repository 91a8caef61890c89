// The icon table and the system's own icons, drawn here in the Windows 3.0
// manner: 32 x 32, a few flat colours, black outlines.
#include "gdi/icons.h"

#include <cstring>
#include <functional>

#include "gdi/objects.h"

namespace win::gdi {
namespace {

constexpr int kMaxIconSide = 256;
constexpr int kSide = 32;

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kNavy = 0xFF000080;
constexpr uint32_t kGrey = 0xFFC0C0C0;
constexpr uint32_t kDarkGrey = 0xFF808080;

class Canvas {
 public:
  Canvas() : pixels_(kSide * kSide, kClear) {}

  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < kSide && y < kSide) pixels_[y * kSide + x] = c;
  }
  void Fill(int l, int t, int r, int b, uint32_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Set(x, y, c);
  }
  // Fills the shape given by an inside test on pixel centres and outlines it
  // in black: inside pixels with a 4-neighbour outside.
  void Shape(const std::function<bool(int, int)>& inside, uint32_t fill) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        if (!inside(x, y)) continue;
        bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
        Set(x, y, edge ? kBlack : fill);
      }
  }
  // Draws a picture given as rows of text; 'X' is ink, anything else is left.
  void Mark(int left, int top, const char* const* rows, int count, uint32_t c) {
    for (int y = 0; y < count; ++y)
      for (int x = 0; rows[y][x]; ++x)
        if (rows[y][x] == 'X') Set(left + x, top + y, c);
  }
  HICON Register() const { return RegisterIcon(kSide, kSide, pixels_.data()); }

 private:
  std::vector<uint32_t> pixels_;
};

// The ellipse inscribed in the box (l, t, r, b), by pixel centres.
auto Disc(int l, int t, int r, int b) {
  return [=](int x, int y) {
    int64_t w = r - l, h = b - t;
    int64_t ex = 2 * x + 1 - (l + r), ey = 2 * y + 1 - (t + b);
    return ex * ex * h * h + ey * ey * w * w <= w * w * h * h;
  };
}

constexpr const char* kExclamation[] = {
    ".XXX.", "XXXXX", "XXXXX", "XXXXX", ".XXX.", ".XXX.", ".XXX.", "..X..", "..X..",
    ".....", ".....", ".XXX.", ".XXX.", ".XXX.",
};
constexpr const char* kInfo[] = {
    ".XXX..", ".XXX..", ".XXX..", "......", "......", "XXXX..", ".XXX..", ".XXX..",
    ".XXX..", ".XXX..", ".XXX..", ".XXX..", ".XXX..", "XXXXX.",
};
constexpr const char* kQuestion[] = {
    "..XXXXX..", ".XXXXXXX.", "XXX...XXX", "XXX...XXX", "......XXX", ".....XXX.", "....XXX..",
    "...XXX...", "...XXX...", "...XXX...", ".........", "...XXX...", "...XXX...", "...XXX...",
};
constexpr const char* kStop[] = {
    ".XXX.XXX..XXX..XXX.",
    "X.....X..X...X.X..X",
    ".XX...X..X...X.XXX.",
    "...X..X..X...X.X...",
    "XXX...X...XXX..X...",
};

HICON MakeHand() {
  Canvas c;
  // A red octagon: the box cut at its corners.
  c.Shape([](int x, int y) {
    if (x < 1 || y < 1 || x > 30 || y > 30) return false;
    int dx = x < 16 ? x - 1 : 30 - x, dy = y < 16 ? y - 1 : 30 - y;
    return dx + dy >= 8;
  }, kRed);
  c.Mark(7, 13, kStop, 5, kWhite);
  return c.Register();
}

HICON MakeExclamation() {
  Canvas c;
  // A yellow warning triangle, apex at the top.
  c.Shape([](int x, int y) {
    if (y < 2 || y > 29 || x < 0 || x > 31) return false;
    int half = (y - 2) * 15 / 27;  // half width grows towards the base
    return x >= 16 - half - 1 && x <= 15 + half + 1;
  }, kYellow);
  c.Mark(14, 11, kExclamation, 14, kBlack);
  return c.Register();
}

HICON MakeAsterisk() {
  Canvas c;
  c.Shape(Disc(1, 1, 31, 31), kBlue);
  c.Mark(13, 8, kInfo, 14, kWhite);
  return c.Register();
}

HICON MakeQuestion() {
  Canvas c;
  c.Shape(Disc(1, 1, 31, 31), kWhite);
  c.Mark(12, 9, kQuestion, 14, kNavy);
  return c.Register();
}

HICON MakeApplication() {
  Canvas c;
  // A program window: black frame, navy caption, white client area.
  c.Fill(2, 3, 30, 29, kBlack);
  c.Fill(3, 4, 29, 28, kWhite);
  c.Fill(3, 4, 29, 9, kNavy);
  c.Fill(3, 9, 29, 10, kBlack);
  c.Fill(4, 5, 8, 8, kGrey);          // system-menu box
  c.Fill(5, 6, 7, 7, kDarkGrey);
  c.Fill(30, 5, 31, 30, kDarkGrey);    // shadow
  c.Fill(4, 29, 31, 30, kDarkGrey);
  return c.Register();
}

}  // namespace

HICON RegisterIcon(int width, int height, const uint32_t* argb) {
  if (!argb || width <= 0 || height <= 0 || width > kMaxIconSide || height > kMaxIconSide) return 0;
  IconImage image{width, height, std::vector<uint32_t>(argb, argb + static_cast<size_t>(width) * height)};
  return AddObject(std::move(image), true);
}

const IconImage* IconFromHandle(HICON icon) { return Find<IconImage>(icon); }

HICON HandIcon() {
  static HICON icon = MakeHand();
  return icon;
}
HICON QuestionIcon() {
  static HICON icon = MakeQuestion();
  return icon;
}
HICON ExclamationIcon() {
  static HICON icon = MakeExclamation();
  return icon;
}
HICON AsteriskIcon() {
  static HICON icon = MakeAsterisk();
  return icon;
}
HICON ApplicationIcon() {
  static HICON icon = MakeApplication();
  return icon;
}

}  // namespace win::gdi
