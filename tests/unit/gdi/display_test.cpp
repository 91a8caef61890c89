// PNG snapshots, icons, the disk strip and host key translation.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "canvas.h"
#include "display/diskstrip.h"
#include "display/display.h"
#include "display/keymap.h"
#include "dos/pc.h"
#include "gdi/icons.h"

using namespace gditest;
namespace fs = std::filesystem;

namespace {

// Each instance makes its own fresh directory under /tmp and deletes it, with everything written
// into it, when it goes out of scope; operator/ joins a file name onto that directory to give a
// full path.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six trailing X characters in place, so the pattern has to sit in a
    // writable array and not in a string literal.
    char pattern[] = "/tmp/gdi_test_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(Png, RoundTripKeepsEveryPixel) {
  TempDir dir;
  Surface s(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) s.Set(x, y, static_cast<Pixel>((x * 37) << 16 | (y * 51) << 8 | ((x + y) * 23)));
  std::string file = dir / "shot.png";
  ASSERT_TRUE(win::display::SavePng(s, file));
  Surface back;
  ASSERT_TRUE(win::display::LoadPng(file, &back));
  EXPECT_EQ(back.width(), 7);
  EXPECT_EQ(back.height(), 5);
  EXPECT_EQ(back.pixels(), s.pixels());
}

TEST(Png, FailuresLeaveNothingBehind) {
  TempDir dir;
  Surface s(2, 2, kWhite);
  // The directory does not exist, so saving fails, and the next check makes sure SavePng did not
  // create it along the way.
  EXPECT_FALSE(win::display::SavePng(s, dir / "missing/shot.png"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_FALSE(win::display::SavePng(Surface(), dir / "empty.png"));
  EXPECT_FALSE(fs::exists(dir / "empty.png"));

  // The file exists but holds text, so LoadPng fails while decoding and not while opening;
  // none.png covers the case of a missing file.
  std::ofstream(dir / "not.png") << "not a picture";
  Surface back(1, 1, kGrey);
  EXPECT_FALSE(win::display::LoadPng(dir / "not.png", &back));
  EXPECT_FALSE(win::display::LoadPng(dir / "none.png", &back));
  // Both failed loads leave the single grey pixel of back untouched.
  EXPECT_EQ(back.pixels(), std::vector<Pixel>{kGrey});
}

TEST(Headless, DisplayNeedsNothingFromTheHost) {
  ASSERT_TRUE(win::display::Init(64, 48, 2, true));
  EXPECT_TRUE(win::display::IsHeadless());
  EXPECT_EQ(win::display::Screen().width(), 64);
  EXPECT_EQ(win::display::Screen().height(), 48);
  win::display::Present(win::display::Screen());
  win::display::WaitForEvent(-1);  // returns at once: nothing to wait for
  win::display::InputEvent e;
  EXPECT_FALSE(win::display::Poll(e));
  win::display::Shutdown();
}

TEST(Icons, DrawIconHonoursTransparency) {
  // Pixels in row order: opaque blue, fully transparent red, white with alpha 0x80, and opaque
  // black; the picture below shows the transparent one leaving the grey background and the
  // half-alpha one drawn as plain white, with no blending.
  const uint32_t argb[] = {0xFF0000FF, 0x00FF0000, 0x80FFFFFF, 0xFF000000};
  HICON icon = win::gdi::RegisterIcon(2, 2, argb);
  ASSERT_NE(icon, 0);
  Canvas c(4, 3);
  EXPECT_TRUE(DrawIcon(c.dc, 1, 1, icon));
  EXPECT_EQ(Picture(c.surface),
            "....\n"
            ".b..\n"
            ".w#.\n");
  // A brush handle is not an icon, so DrawIcon refuses it.
  EXPECT_FALSE(DrawIcon(c.dc, 0, 0, static_cast<HICON>(GetStockObject(BLACK_BRUSH))));
  // A zero width, a width of 300 and null pixel data are all refused with handle 0.
  EXPECT_EQ(win::gdi::RegisterIcon(0, 2, argb), 0);
  EXPECT_EQ(win::gdi::RegisterIcon(300, 2, argb), 0);
  EXPECT_EQ(win::gdi::RegisterIcon(2, 2, nullptr), 0);
}

TEST(Icons, SystemIconsAreDistinct32x32Pictures) {
  const HICON icons[] = {win::gdi::HandIcon(), win::gdi::QuestionIcon(), win::gdi::ExclamationIcon(),
                         win::gdi::AsteriskIcon(), win::gdi::ApplicationIcon()};
  for (size_t i = 0; i < std::size(icons); ++i) {
    const win::gdi::IconImage* image = win::gdi::IconFromHandle(icons[i]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    EXPECT_EQ(image->argb[0] >> 24, 0u) << "a corner shows the desktop through";
    // The argb of each image must not equal that of any icon earlier in the list.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(image->argb, win::gdi::IconFromHandle(icons[j])->argb);
  }
  // Asking for the hand icon again gives back the same handle.
  EXPECT_EQ(win::gdi::HandIcon(), icons[0]);
}

TEST(DiskStrip, ListsChangersWithKeysAndCycles) {
  win::display::DiskStrip strip;
  // Each entry is drive, current disk and disk count, in a strip 640 pixels wide: C holds a single
  // disk and is left out, D with current 0 shows "no disk", and only the first two changers get
  // the F11 and F12 keys.
  strip.Update({{'A', 1, 2}, {'B', 3, 3}, {'C', 1, 1}, {'D', 0, 2}}, 640);
  ASSERT_FALSE(strip.empty());
  EXPECT_EQ(strip.Label(0), "A: Disk 1 of 2  [F11]");
  EXPECT_EQ(strip.Label(1), "B: Disk 3 of 3  [F12]");
  EXPECT_EQ(strip.Label(2), "D: no disk  [click]");  // a one-disk drive is no changer
  EXPECT_EQ(strip.DriveForKey(win::display::kVkF11), 'A');
  EXPECT_EQ(strip.DriveForKey(win::display::kVkF12), 'B');
  EXPECT_EQ(strip.DriveForKey(VK_F3), 0);
  // NextDisk steps forward and wraps: A goes from 1 to 2, B from 3 back to 1, D from 0 to 1, and
  // C, which is not listed, gives 0.
  EXPECT_EQ(strip.NextDisk('A'), 2);
  EXPECT_EQ(strip.NextDisk('B'), 1);
  EXPECT_EQ(strip.NextDisk('D'), 1);
  EXPECT_EQ(strip.NextDisk('C'), 0);

  // Across the strip the entries come in drive order, each one piece.
  std::string seen;
  // A drive letter is added each time the drive under the cursor changes, so "ABD" means three
  // contiguous pieces in drive order.
  for (int x = 0; x < 640; ++x) {
    char d = strip.DriveAt(x, win::display::DiskStrip::kHeight / 2);
    if (d && (seen.empty() || seen.back() != d)) seen += d;
  }
  EXPECT_EQ(seen, "ABD");
  EXPECT_EQ(strip.DriveAt(5, -1), 0);

  Surface s(640, win::display::DiskStrip::kHeight);
  strip.Paint(s);
  // Painting has to leave more than 100 pixels that differ from the button face colour, which
  // means the labels are actually drawn.
  EXPECT_GT(CountOther(s, win::gdi::ToPixel(GetSysColor(COLOR_BTNFACE))), 100);

  strip.Update({{'A', 1, 1}}, 640);
  EXPECT_TRUE(strip.empty());
}

TEST(DiskStrip, ShowsAndChangesTheDisksOfTheSimulatedPc) {
  TempDir dir;
  for (const char* d : {"c", "a1", "a2", "a3"}) fs::create_directory(dir / d);
  win::dos::Pc& pc = win::dos::Pc::Get();
  // Pc::Get returns one shared object, so it is reset both here and at the end, so no disks carry
  // over into other tests.
  pc.Reset();
  ASSERT_TRUE(pc.AddDisk('C', dir / "c"));
  for (const char* d : {"a1", "a2", "a3"}) ASSERT_TRUE(pc.AddDisk('A', dir / d));

  std::vector<win::display::DiskChanger> changers = win::display::ListDiskChangers();
  // Only A is a changer: C has a single disk, and A starts at disk 1 of 3.
  ASSERT_EQ(changers.size(), 1u);
  EXPECT_EQ(changers[0].drive, 'A');
  EXPECT_EQ(changers[0].current, 1);
  EXPECT_EQ(changers[0].count, 3);

  EXPECT_TRUE(win::display::ChangeDisk('A', 3));
  EXPECT_EQ(pc.CurrentDisk('A'), 3);
  EXPECT_EQ(win::display::ListDiskChangers()[0].current, 3);
  // Disk 4 is past the count of 3, so the change is refused and A stays at disk 3.
  EXPECT_FALSE(win::display::ChangeDisk('A', 4));
  EXPECT_EQ(pc.CurrentDisk('A'), 3);
  pc.Reset();
}

TEST(Keys, HostKeysBecomeVirtualKeys) {
  struct Case {
    int sdl;
    int vk;
  };
  // Keypad enter maps to the same key as return, letters map to their uppercase character, and
  // caps lock has no mapping, so it gives 0.
  const Case cases[] = {
      {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_TAB, VK_TAB},
      {SDLK_F3, VK_F3},         {SDLK_F12, 0x7B},            {SDLK_a, 'A'},           {SDLK_z, 'Z'},
      {SDLK_0, '0'},            {SDLK_DOWN, VK_DOWN},        {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RCTRL, VK_CONTROL},
      {SDLK_SPACE, VK_SPACE},   {SDLK_BACKSPACE, VK_BACK},   {SDLK_KP_0, 0x60},       {SDLK_CAPSLOCK, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(win::display::VirtualKey(k.sdl), k.vk) << k.sdl;
}

TEST(Keys, TextInputBecomesTheWindowsCharacterSet) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"caf\xc3\xa9", "caf\xe9"},         // U+00E9
      {"\xe2\x82\xac", "\x80"},           // euro sign
      {"\xe2\x80\x9cq\xe2\x80\x9d", "\x93q\x94"},
      {"\xc5\x91x", "x"},                 // U+0151 is not in the code page
      {"\xc0\x80y", "y"},                 // an over-long zero
      {"z\xe2\x82", "z"},                 // cut short
      {"\xf0\x9f\x98\x80!", "!"},         // outside the code page
  };
  for (const Case& k : cases) EXPECT_EQ(win::display::Utf8ToAnsi(k.utf8), k.ansi) << k.utf8;
}

}  // namespace
