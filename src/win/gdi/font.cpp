// Fonts: FreeType faces (fonts-liberation's files, else what fontconfig
// finds), rendered monochrome and hinted, one glyph cache per font.
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "dos/codepage.h"
#include "gdi/objects.h"

namespace win::gdi {
namespace {

// Bytes are Windows code page text, but FreeType looks glyphs up by Unicode, so each byte is
// mapped first.
uint32_t CodePoint(unsigned char c) { return dos::cp::AnsiToUnicode(c); }

// Sizes of the fonts that do not follow a point size.
constexpr int kSystemPixels = 14;  // bold, 16 pixels high: the VGA system font's cell
constexpr int kFixedPixels = 13;   // 8 x 15 cells, like Fixedsys
// Used when GetFont gets no positive point size.
constexpr int kDefaultPoints = 8;
constexpr int kMinPixels = 6;
constexpr int kMaxPixels = 72;

struct FontFile {
  std::string path;
  int index = 0;
};

// Case-insensitive ASCII comparison that is true only when both strings end together, so "Courier"
// does not match "Courier New".
bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// The file of exactly that family (fontconfig always answers with something,
// so the answer's family is checked).
bool MatchFamily(FcConfig* config, const char* family, bool bold, FontFile* out) {
  // Asks for the family at regular or bold weight and upright slant; the substitutions fill in the
  // defaults FcFontMatch needs.
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger,
                                      bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger,
                                      FC_SLANT_ROMAN, nullptr);
  if (!pattern) return false;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* found = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  // fontconfig's nearest substitute is refused unless its family equals the one asked for,
  // ignoring case; a file name is required too.
  bool ok = FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            SameName(reinterpret_cast<const char*>(found), family) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    // A missing index leaves 0, the first face in the file.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    out->path = reinterpret_cast<const char*>(file);
    out->index = index;
  }
  FcPatternDestroy(match);
  return ok;
}

// The files of Debian's fonts-liberation, which the build installs. Loading
// fontconfig's configuration and caches costs several times the rest of
// Setup's start, so these are tried first and fontconfig only without them.
std::optional<FontFile> PackagedFontFile(Font::Family family, bool bold) {
  // Tried in order; the first readable file wins, always as face 0.
  static const char* const kDirs[] = {"/usr/share/fonts/truetype/liberation/",
                                      "/usr/share/fonts/truetype/liberation2/"};
  const char* name = family == Font::Family::Sans ? (bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf")
                                                  : (bold ? "LiberationMono-Bold.ttf" : "LiberationMono-Regular.ttf");
  for (const char* dir : kDirs) {
    std::string path = std::string(dir) + name;
    if (access(path.c_str(), R_OK) == 0) return FontFile{path, 0};
  }
  return std::nullopt;
}

// Looks each family up once, in a fontconfig configuration of its own that
// is released at once (the library's global one is never freed).
bool FindFontFile(Font::Family family, bool bold, FontFile* out) {
  // Answers, misses included, are cached per family and weight, so fontconfig is loaded at most
  // once for each pair the packaged files lack.
  static std::map<std::pair<Font::Family, bool>, std::optional<FontFile>> known;
  auto key = std::make_pair(family, bold);
  auto it = known.find(key);
  if (it == known.end()) {
    std::optional<FontFile> file = PackagedFontFile(family, bold);
    if (!file) {
      if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        static const char* const kSans[] = {"Liberation Sans", "DejaVu Sans"};
        static const char* const kFixed[] = {"Liberation Mono", "DejaVu Sans Mono"};
        // Liberation first, then DejaVu; the first family fontconfig really has is taken.
        for (const char* name : family == Font::Family::Sans ? kSans : kFixed) {
          FontFile f;
          if (MatchFamily(config, name, bold, &f)) {
            file = f;
            break;
          }
        }
        FcConfigDestroy(config);
      }
    }
    it = known.emplace(key, file).first;
  }
  if (!it->second) return false;
  *out = *it->second;
  return true;
}

// The FreeType library outlives every face: the registry owns both and
// frees the fonts first.
class Registry {
 public:
  static Registry& Get() {
    static Registry registry;
    return registry;
  }
  ~Registry() {
    // Fonts hold FreeType faces, which must be freed before the library they came from.
    fonts_.clear();
    if (library_) FT_Done_FreeType(library_);
  }
  FT_Library library() const { return library_; }

  HFONT Handle(Font::Family family, bool bold, int pixels) {
    auto key = std::make_tuple(family, bold, pixels);
    auto it = fonts_.find(key);
    // One Font per family, weight and size, so repeated requests return the same handle.
    if (it != fonts_.end()) return it->second.handle;
    Entry& e = fonts_[key];
    e.font = std::make_unique<Font>(family, bold, pixels);
    // The handle points at the Font owned by the entry, which lives as long as the registry.
    e.handle = AddObject(FontRef{e.font.get()}, true);
    return e.handle;
  }

 private:
  Registry() {
    // On failure library_ stays null and every Font falls back to drawn boxes.
    if (FT_Init_FreeType(&library_)) library_ = nullptr;
  }
  struct Entry {
    std::unique_ptr<Font> font;
    HFONT handle = 0;
  };
  FT_Library library_ = nullptr;
  std::map<std::tuple<Font::Family, bool, int>, Entry> fonts_;
};

void WarnNoFont() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::fprintf(stderr, "setup: no usable font found (install fonts-liberation); text is drawn as boxes\n");
}

}  // namespace

struct Font::Impl {
  struct Glyph {
    bool loaded = false;
    int advance = 0;
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bits;  // one byte a pixel, 1 = ink
  };

  FT_Face face = nullptr;
  int pixels = 0;
  int ascent = 0;
  // One cache slot per byte value, filled lazily by Get.
  std::array<Glyph, 256> glyphs;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  const Glyph& Get(unsigned char c) {
    Glyph& g = glyphs[c];
    if (g.loaded) return g;
    // Marked before loading so that a glyph which fails becomes a box once and is not retried.
    g.loaded = true;
    if (!face) {
      Box(g, c);
      return g;
    }
    FT_UInt index = FT_Get_Char_Index(face, CodePoint(c));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) {
      Box(g, c);
      return g;
    }
    FT_GlyphSlot slot = face->glyph;
    // FreeType's advance is 26.6 fixed point; adding half a pixel before the shift rounds to
    // nearest: 460 gives (460 + 32) >> 6 = 7.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row = bm.buffer + y * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        // A mono bitmap packs eight pixels per byte with the leftmost in the high bit; any other
        // mode is read as grey levels, with 128 as the ink threshold.
        bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        g.bits[static_cast<size_t>(y) * g.width + x] = ink;
      }
    }
    return g;
  }

  // Without a font file: an outlined box for every character but the space.
  void Box(Glyph& g, unsigned char c) const {
    // At 13 pixels the box advances 6 and is 5 wide, leaving a one-pixel gap; it stands on the
    // baseline and is ascent rows tall.
    g.advance = std::max(pixels / 2, 3);
    if (c == ' ') return;
    g.left = 0;
    g.top = ascent;
    g.width = g.advance - 1;
    g.rows = ascent;
    g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        g.bits[static_cast<size_t>(y) * g.width + x] = y == 0 || x == 0 || y == g.rows - 1 || x == g.width - 1;
  }
};

Font::Font(Family family, bool bold, int pixels) : impl_(std::make_unique<Impl>()) {
  impl_->pixels = pixels;
  FontFile file;
  FT_Library library = Registry::Get().library();
  if (library && FindFontFile(family, bold, &file) &&
      FT_New_Face(library, file.path.c_str(), file.index, &impl_->face) == 0) {
    // A face that cannot take the size is dropped, giving the same box fallback as having no file.
    if (FT_Set_Pixel_Sizes(impl_->face, 0, pixels)) {
      FT_Done_Face(impl_->face);
      impl_->face = nullptr;
    }
  } else {
    impl_->face = nullptr;
  }

  if (impl_->face) {
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    // Ascender and descender are 26.6 values rounded up to whole pixels; the descender is
    // negative, hence the sign flip.
    metrics_.tmAscent = static_cast<int>((m.ascender + 63) >> 6);
    metrics_.tmDescent = static_cast<int>((-m.descender + 63) >> 6);
  } else {
    WarnNoFont();
    // Without a face, 13 pixels give ascent 11 and descent 3, so tmHeight is 14 and internal
    // leading is 1.
    metrics_.tmAscent = pixels - pixels / 5;
    metrics_.tmDescent = pixels / 5 + 1;
  }
  // Must be set before the width loops below, since they load glyphs and Box sizes its boxes by
  // ascent.
  impl_->ascent = metrics_.tmAscent;
  metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
  metrics_.tmInternalLeading = std::max(metrics_.tmHeight - pixels, 0);
  metrics_.tmExternalLeading = 0;

  int letters = 0;
  for (unsigned char c = 'A'; c <= 'Z'; ++c) letters += CharWidth(c) + CharWidth(static_cast<unsigned char>(c + 32));
  // Adding 26 rounds the mean of the 52 advances to nearest: a sum of 338 (mean 6.5) gives 7.
  metrics_.tmAveCharWidth = (letters + 26) / 52;
  int widest = 0;
  // An int loop variable, since an unsigned char could never exceed 0xFF and the loop would not
  // end.
  for (int c = 0x20; c <= 0xFF; ++c) widest = std::max(widest, CharWidth(static_cast<unsigned char>(c)));
  metrics_.tmMaxCharWidth = widest;
}

Font::~Font() = default;

int Font::CharWidth(unsigned char c) const { return impl_->Get(c).advance; }

int Font::TextWidth(std::string_view text) const {
  int width = 0;
  for (char c : text) width += CharWidth(static_cast<unsigned char>(c));
  return width;
}

int Font::Draw(Surface& target, int x, int y, std::string_view text, Pixel colour, const RECT& clip) const {
  // Clipping to the surface's bounds keeps Row and the pixel index inside the target.
  RECT c = Intersect(clip, target.bounds());
  // (x, y) is the cell's top, but glyphs are placed from the baseline, ascent rows lower.
  int baseline = y + metrics_.tmAscent;
  int pen = x;
  for (char ch : text) {
    const Impl::Glyph& g = impl_->Get(static_cast<unsigned char>(ch));
    int gx = pen + g.left;
    int gy = baseline - g.top;
    int y0 = std::max(gy, c.top), y1 = std::min(gy + g.rows, c.bottom);
    int x0 = std::max(gx, c.left), x1 = std::min(gx + g.width, c.right);
    for (int py = y0; py < y1; ++py) {
      const uint8_t* bits = g.bits.data() + static_cast<size_t>(py - gy) * g.width;
      Pixel* row = target.Row(py);
      for (int px = x0; px < x1; ++px)
        if (bits[px - gx]) row[px] = colour;
    }
    // The pen advances even for glyphs clipped away, so the result is the unclipped width.
    pen += g.advance;
  }
  return pen - x;
}

HFONT GetFont(const char* face, int points) {
  auto pixelsFor = [](int pts) {
    if (pts <= 0) pts = kDefaultPoints;
    // 36 is half of 72, so points convert to pixels rounded to nearest: 8 points give 11 pixels,
    // 10 give 13.
    return std::clamp((pts * 96 + 36) / 72, kMinPixels, kMaxPixels);
  };
  Registry& r = Registry::Get();
  // A null face is treated as an unknown name and gets the sans font.
  const char* name = face ? face : "";
  if (SameName(name, "System")) return r.Handle(Font::Family::Sans, true, kSystemPixels);
  if (SameName(name, "Fixedsys") || SameName(name, "Terminal") || SameName(name, "System Fixed"))
    return r.Handle(Font::Family::Fixed, false, kFixedPixels);
  // Courier follows the point size when one is given; without one it takes the Fixedsys size.
  if (SameName(name, "Courier") || SameName(name, "Courier New"))
    return r.Handle(Font::Family::Fixed, false, points > 0 ? pixelsFor(points) : kFixedPixels);
  // "Helv", "MS Sans Serif" and every face we do not have.
  return r.Handle(Font::Family::Sans, false, pixelsFor(points));
}

const Font* FontFromHandle(HFONT font) {
  // Null when the handle is unknown or holds some other object type.
  const FontRef* ref = Find<FontRef>(font);
  return ref ? ref->font : nullptr;
}

HFONT SystemFont() { return GetStockObject(SYSTEM_FONT); }

BaseUnits DialogBaseUnits(HFONT font) {
  const Font* f = FontFromHandle(font);
  // An unknown handle is measured with the system font instead.
  if (!f) f = FontFromHandle(SystemFont());
  int letters = 0;
  for (unsigned char c = 'A'; c <= 'Z'; ++c) letters += f->CharWidth(c) + f->CharWidth(static_cast<unsigned char>(c + 32));
  // Same rounding as tmAveCharWidth, so for a registry font x equals that value.
  return {(letters + 26) / 52, f->metrics().tmHeight};
}

}  // namespace win::gdi
