// Buttons and statics driven through messages, with their pixels where the
// look matters: rounded frame, default border, pressed face, focus ring,
// radio dot, icons.
#include <set>

#include "harness.h"

namespace {

using namespace controls_test;

constexpr int kW = 60, kH = 24;

COLORREF Sys(int index) { return GetSysColor(index); }

COLORREF PixelOf(HWND hwnd, int x, int y) {
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

std::vector<COLORREF> Snapshot(HWND hwnd, int w, int h) {
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  std::vector<COLORREF> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(hwnd, dc);
  return out;
}

void Click(HWND hwnd, int x, int y, int upX, int upY) {
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  SendMessage(hwnd, WM_LBUTTONUP, 0, At(upX, upY));
}

struct PixelCase {
  const char* what;
  int x, y;
  int color;  // system colour index
};

int PushButtons(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  HWND ok = MakeControl(host, "BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 1, {10, 10, 10 + kW, 10 + kH});
  HWND cancel = MakeControl(host, "BUTTON", "Cancel", BS_DEFPUSHBUTTON | WS_TABSTOP, 2, {10, 50, 10 + kW, 50 + kH});
  EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);

  const PixelCase plain[] = {
      {"corner left out", 0, 0, COLOR_WINDOW}, {"corner left out", kW - 1, kH - 1, COLOR_WINDOW},
      {"frame top", 1, 0, COLOR_WINDOWFRAME},   {"frame left", 0, 1, COLOR_WINDOWFRAME},
      {"frame right", kW - 1, 12, COLOR_WINDOWFRAME}, {"frame bottom", 30, kH - 1, COLOR_WINDOWFRAME},
      {"white edge", 1, 1, COLOR_BTNHIGHLIGHT}, {"white edge", 1, 12, COLOR_BTNHIGHLIGHT},
      {"shadow", kW - 2, kH - 2, COLOR_BTNSHADOW}, {"second shadow", kW - 3, kH - 3, COLOR_BTNSHADOW},
      {"face", 4, 4, COLOR_BTNFACE},
  };
  for (const auto& p : plain) EXPECT_EQ(PixelOf(ok, p.x, p.y), Sys(p.color)) << "plain: " << p.what;
  const PixelCase byDefault[] = {
      {"corner left out", 0, 0, COLOR_WINDOW}, {"second frame", 1, 1, COLOR_WINDOWFRAME},
      {"second frame", kW - 2, kH - 2, COLOR_WINDOWFRAME}, {"white edge", 2, 2, COLOR_BTNHIGHLIGHT},
      {"shadow", kW - 3, kH - 3, COLOR_BTNSHADOW}, {"second shadow", kW - 4, kH - 4, COLOR_BTNSHADOW},
  };
  for (const auto& p : byDefault) EXPECT_EQ(PixelOf(cancel, p.x, p.y), Sys(p.color)) << "default: " << p.what;

  // BM_SETSTYLE moves the default border, as the dialog manager does when
  // the focus moves.
  SendMessage(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  SendMessage(cancel, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(PixelOf(ok, 1, 1), Sys(COLOR_WINDOWFRAME));
  EXPECT_EQ(PixelOf(cancel, 1, 1), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP) << "other style bits kept";
  SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);

  // Pressed: a shadow at top and left, none at bottom and right.
  SendMessage(ok, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessage(ok, BM_GETSTATE, 0, 0) & 0x0004, 0x0004);
  EXPECT_EQ(PixelOf(ok, 1, 1), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelOf(ok, 1, 12), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelOf(ok, kW - 2, kH - 2), Sys(COLOR_BTNFACE));
  SendMessage(ok, BM_SETSTATE, FALSE, 0);

  // The focus draws a dotted ring around the text and nothing else.
  std::vector<COLORREF> before = Snapshot(ok, kW, kH);
  SetFocus(ok);
  std::vector<COLORREF> after = Snapshot(ok, kW, kH);
  RECT ring{kW, kH, -1, -1}, ink{kW, kH, -1, -1};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      size_t i = static_cast<size_t>(y * kW + x);
      // Text ink: black inside the face (the frame is black too).
      bool inFace = x >= 3 && x < kW - 3 && y >= 3 && y < kH - 3;
      if (inFace && before[i] == Sys(COLOR_BTNTEXT)) {
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
      }
      if (before[i] != after[i]) {
        ring = {std::min(ring.left, x), std::min(ring.top, y), std::max(ring.right, x), std::max(ring.bottom, y)};
      }
    }
  EXPECT_LT(ring.left, ink.left);
  EXPECT_LT(ring.top, ink.top);
  EXPECT_GT(ring.right, ink.right);
  EXPECT_GT(ring.bottom, ink.bottom);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      size_t i = static_cast<size_t>(y * kW + x);
      bool onRing = x == ring.left || x == ring.right || y == ring.top || y == ring.bottom;
      if (!onRing) {
        EXPECT_EQ(before[i], after[i]) << "inside or outside the ring at " << x << "," << y;
      }
    }

  // Mouse: press and release inside clicks; released outside, it does not.
  Notes().clear();
  Click(ok, 5, 5, 6, 6);
  Click(ok, 5, 5, kW + 20, 5);
  EXPECT_EQ(Notes(), (std::vector<Note>{{1, BN_CLICKED}}));
  // Space: down presses, up clicks.
  Key(VK_SPACE);
  EXPECT_EQ(Count(1, BN_CLICKED), 2);
  return Result();
}

TEST(Button, PushButtonsLookAndClicks) { EXPECT_EQ(RunProgram(PushButtons), 0); }

int RadioButtons(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  HWND radios[3];
  for (int i = 0; i < 3; ++i)
    radios[i] = MakeControl(host, "BUTTON", "&Modify", BS_RADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 203 + i,
                            {30, 10 + 20 * i, 200, 22 + 20 * i});
  EXPECT_EQ(SendMessage(radios[0], WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);

  // Not automatic: a click only tells the parent.
  Click(radios[1], 3, 5, 3, 5);
  EXPECT_EQ(Notes(), (std::vector<Note>{{204, BN_CLICKED}}));
  EXPECT_EQ(IsDlgButtonChecked(host, 204), 0u);

  CheckRadioButton(host, 203, 205, 204);
  EXPECT_EQ(IsDlgButtonChecked(host, 203), 0u);
  EXPECT_EQ(IsDlgButtonChecked(host, 204), 1u);
  // The checked button is the group's tab stop.
  EXPECT_EQ(GetWindowLong(radios[0], GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(GetWindowLong(radios[1], GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
  // The dot in the circle (12 pixels, centred in the 12-pixel-high button).
  EXPECT_EQ(PixelOf(radios[1], 6, 6), Sys(COLOR_WINDOWFRAME));
  EXPECT_EQ(PixelOf(radios[0], 6, 6), Sys(COLOR_WINDOW));

  SetFocus(radios[2]);
  Notes().clear();
  Key(VK_SPACE);
  EXPECT_EQ(Notes(), (std::vector<Note>{{205, BN_CLICKED}}));
  EXPECT_EQ(IsDlgButtonChecked(host, 205), 0u);

  // Automatic ones check themselves and clear the rest of their group only.
  HWND a = MakeControl(host, "BUTTON", "a", BS_AUTORADIOBUTTON | WS_GROUP, 301, {220, 10, 300, 22});
  HWND b = MakeControl(host, "BUTTON", "b", BS_AUTORADIOBUTTON, 302, {220, 30, 300, 42});
  HWND c = MakeControl(host, "BUTTON", "c", BS_AUTORADIOBUTTON | WS_GROUP, 303, {220, 50, 300, 62});
  SendMessage(a, BM_SETCHECK, 1, 0);
  SendMessage(c, BM_SETCHECK, 1, 0);
  Click(b, 3, 5, 3, 5);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);

  // Check boxes: the automatic one toggles, the plain one only reports.
  HWND autoBox = MakeControl(host, "BUTTON", "x", BS_AUTOCHECKBOX, 401, {220, 70, 300, 82});
  HWND plainBox = MakeControl(host, "BUTTON", "y", BS_CHECKBOX, 402, {220, 90, 300, 102});
  Click(autoBox, 3, 5, 3, 5);
  Click(plainBox, 3, 5, 3, 5);
  EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(plainBox, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(Count(402, BN_CLICKED), 1);
  return Result();
}

TEST(Button, RadioButtonsAndCheckBoxes) { EXPECT_EQ(RunProgram(RadioButtons), 0); }

// A 32 x 32 icon: red, with its top left quarter transparent.
uint32_t g_iconPixels[32 * 32];
const win::rc::IconResource kIcons[] = {{0, "Disk", 32, 32, g_iconPixels}};
const win::rc::ResourceTable kResources = {nullptr, 0, nullptr, 0, kIcons, 1};

bool Inked(HWND hwnd, RECT r) {
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  bool inked = false;
  for (int y = r.top; y < r.bottom && !inked; ++y)
    for (int x = r.left; x < r.right && !inked; ++x) inked = GetPixel(dc, x, y) != GetSysColor(COLOR_WINDOW);
  ReleaseDC(hwnd, dc);
  return inked;
}

int Statics(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  // The icon is named by the text (without regard to case), and the static
  // takes its size.
  HWND icon = MakeControl(host, "STATIC", "disk", SS_ICON, 105, {5, 1, 25, 30});
  EXPECT_NE(SendMessage(icon, STM_GETICON, 0, 0), 0);
  RECT r;
  GetClientRect(icon, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
  EXPECT_EQ(PixelOf(icon, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(icon, 3, 3), Sys(COLOR_WINDOW)) << "transparent part";
  EXPECT_EQ(SendMessage(icon, WM_GETDLGCODE, 0, 0), DLGC_STATIC);

  // SS_LEFT wraps words onto the next line; SS_LEFTNOWORDWRAP does not.
  HDC dc = GetDC(host);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(host, dc);
  const int h = tm.tmHeight;
  const char* text = "Setup needs the following disk:";
  HWND wrapped = MakeControl(host, "STATIC", text, SS_LEFT, 110, {50, 50, 130, 50 + 3 * h});
  HWND single = MakeControl(host, "STATIC", text, SS_LEFTNOWORDWRAP, 111, {50, 120, 130, 120 + 3 * h});
  EXPECT_TRUE(Inked(wrapped, {0, h, 80, 2 * h}));
  EXPECT_TRUE(Inked(single, {0, 0, 80, h}));
  EXPECT_FALSE(Inked(single, {0, h, 80, 3 * h}));
  // A new text shows at once after the repaint.
  SetWindowText(single, "");
  EXPECT_FALSE(Inked(single, {0, 0, 80, h}));
  return Result();
}

TEST(Static, IconsAndWrapping) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) g_iconPixels[y * 32 + x] = (x < 16 && y < 16) ? 0 : 0xFFFF0000u;
  EXPECT_EQ(RunProgram(Statics, &kResources), 0);
}

}  // namespace
