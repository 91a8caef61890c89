// The disk-changer strip: layout, keys, hit tests and painting.
#include "display/diskstrip.h"

#include "display/input.h"
#include "gdi/font.h"

namespace win::display {
namespace {

// The prompt is painted at the left margin, and the first entry starts one gap after its text.
constexpr const char* kPrompt = "Change disk:";
constexpr int kMargin = 4;
constexpr int kPadding = 6;  // inside an entry's box, left and right
constexpr int kGap = 6;
// Entry i is changed by kKeys[i] and its label names kKeyNames[i]; the two arrays run in parallel,
// and entries from index kMaxKeyed on have no key.
constexpr int kKeys[DiskStrip::kMaxKeyed] = {kVkF11, kVkF12};
constexpr const char* kKeyNames[DiskStrip::kMaxKeyed] = {"F11", "F12"};

const gdi::Font& StripFont() { return *gdi::FontFromHandle(gdi::GetFont("Helv", 8)); }

}  // namespace

// Rebuilds every entry from scratch, left to right. For example, with a prompt P pixels wide and a
// first label L pixels wide, the first entry spans 4+P+6 to 4+P+6+L+12, and the next one starts 6
// pixels further on. Changers with fewer than two disks get no entry.
void DiskStrip::Update(const std::vector<DiskChanger>& changers, int width) {
  (void)width;  // entries past the right edge are simply clipped when painted
  entries_.clear();
  const gdi::Font& font = StripFont();
  int x = kMargin + font.TextWidth(kPrompt) + kGap;
  for (const DiskChanger& c : changers) {
    if (c.count < 2) continue;
    // The entry is pushed before its width is known because Label reads it back through its index,
    // which also decides whether it shows a key or "click".
    entries_.push_back({c, x, x});
    int w = font.TextWidth(Label(entries_.size() - 1)) + 2 * kPadding;
    entries_.back().right = x + w;
    x += w + kGap;
  }
}

// For example, drive 'A' with current 1, count 2 and no wanted disk at index 0 gives "A: Disk 1 of
// 2  [F11]". With wanted 2 it gives "A: Disk 1 of 2  Disk 2 wanted: press F11". At index 2 the
// entry offers "[click]", and with current 0 it reads "no disk".
std::string DiskStrip::Label(size_t i) const {
  const DiskChanger& c = entries_.at(i).changer;
  std::string label(1, c.drive);
  label += ": ";
  label += c.current ? "Disk " + std::to_string(c.current) + " of " + std::to_string(c.count) : "no disk";
  bool keyed = i < static_cast<size_t>(kMaxKeyed);
  if (c.wanted && c.wanted != c.current) {
    label += "  Disk " + std::to_string(c.wanted) + " wanted: " + (keyed ? std::string("press ") + kKeyNames[i] : "click");
    return label;
  }
  label += keyed ? std::string("  [") + kKeyNames[i] + "]" : "  [click]";
  return label;
}

// Only the first kMaxKeyed entries have keys, so with a single changer F12 returns 0 and the
// caller may treat it as an ordinary key.
char DiskStrip::DriveForKey(int vk) const {
  for (size_t i = 0; i < entries_.size() && i < static_cast<size_t>(kMaxKeyed); ++i)
    if (kKeys[i] == vk) return entries_[i].changer.drive;
  return 0;
}

char DiskStrip::DriveAt(int x, int y) const {
  // Rows outside the strip and x positions over the prompt or in the gaps between entries hit no
  // drive.
  if (y < 0 || y >= kHeight) return 0;
  for (const Entry& e : entries_)
    if (x >= e.left && x < e.right) return e.changer.drive;
  return 0;
}

// For a changer with count 3: current 3 gives 1, current 0 gives 1, and current 1 with wanted 3
// gives 3.
int DiskStrip::NextDisk(char drive) const {
  for (const Entry& e : entries_)
    if (e.changer.drive == drive) {
      const DiskChanger& c = e.changer;
      if (c.wanted && c.wanted != c.current) return c.wanted;
      return c.current < c.count ? c.current + 1 : 1;
    }
  return 0;
}

// Paints the background, a one-pixel frame line along row 0 and the prompt, then each entry as a
// frame-coloured box with a window-coloured inside. Each label is clipped to its own box.
void DiskStrip::Paint(gdi::Surface& target) const {
  const gdi::Pixel face = gdi::ToPixel(GetSysColor(COLOR_BTNFACE));
  const gdi::Pixel text = gdi::ToPixel(GetSysColor(COLOR_BTNTEXT));
  const gdi::Pixel frame = gdi::ToPixel(GetSysColor(COLOR_WINDOWFRAME));
  const gdi::Pixel box = gdi::ToPixel(GetSysColor(COLOR_WINDOW));
  target.Fill(face);
  target.Fill({0, 0, target.width(), 1}, frame);
  const gdi::Font& font = StripFont();
  // Centres the text vertically; a font 12 pixels high gives (20-12)/2+1 = 5.
  int ty = (kHeight - font.metrics().tmHeight) / 2 + 1;
  font.Draw(target, kMargin, ty, kPrompt, text, target.bounds());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // Each box runs from row 3 to row kHeight-2, leaving the frame line and a margin clear above
    // and below.
    RECT r{e.left, 3, e.right, kHeight - 2};
    target.Fill(r, frame);
    target.Fill({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, box);
    font.Draw(target, e.left + kPadding, ty, Label(i), text, r);
  }
}

}  // namespace win::display
