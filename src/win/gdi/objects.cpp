// The GDI object table and the object calls of windows.h: stock objects,
// brushes, pens, SelectObject, DeleteObject.
#include "gdi/objects.h"

#include <deque>
#include <optional>
#include <vector>

#include "gdi/font.h"

namespace win::gdi {
namespace {

// An empty optional marks a freed slot that Get treats as unknown; stock marks an object that
// Remove refuses to free.
struct Slot {
  std::optional<Object> object;
  bool stock = false;
};

class ObjectTable {
 public:
  // Reuses the most recently freed index first, otherwise appends a slot; the handle is
  // kFirstHandle + index, so index 3 gives 0x4003.
  HANDLE Add(Object object, bool stock) {
    size_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      // kCapacity keeps kFirstHandle + index within 16 bits, so the last handle handed out is
      // 0xFFFF; past that Add returns 0.
      if (slots_.size() >= kCapacity) return 0;
      index = slots_.size();
      slots_.emplace_back();
    }
    slots_[index].object = std::move(object);
    slots_[index].stock = stock;
    return static_cast<HANDLE>(kFirstHandle + index);
  }

  // Handles below kFirstHandle, past the last slot, or naming a freed slot all give null.
  Slot* Get(HANDLE handle) {
    if (handle < kFirstHandle) return nullptr;
    size_t index = handle - kFirstHandle;
    if (index >= slots_.size() || !slots_[index].object) return nullptr;
    return &slots_[index];
  }

  // The freed index goes onto free_, so the next Add hands the same handle value to a new object.
  bool Remove(HANDLE handle) {
    Slot* slot = Get(handle);
    if (!slot || slot->stock) return false;
    slot->object.reset();
    free_.push_back(handle - kFirstHandle);
    return true;
  }

 private:
  static constexpr size_t kCapacity = 0x10000 - kFirstHandle;
  // A deque keeps references to objects valid while others are added.
  std::deque<Slot> slots_;
  std::vector<size_t> free_;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

// Sized so that every stock index from 0 to SYSTEM_FIXED_FONT has a cache entry in GetStockObject.
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

// Brushes and pens are added as stock so DeleteObject and RemoveObject leave them alone; fonts
// come from GetFont, and an unknown index gives 0.
HGDIOBJ MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return AddObject(Brush{0xFFFFFF}, true);
    case LTGRAY_BRUSH: return AddObject(Brush{0xC0C0C0}, true);
    case GRAY_BRUSH: return AddObject(Brush{0x808080}, true);
    case DKGRAY_BRUSH: return AddObject(Brush{0x404040}, true);
    case BLACK_BRUSH: return AddObject(Brush{0x000000}, true);
    case NULL_BRUSH: return AddObject(Brush{0, true}, true);
    case WHITE_PEN: return AddObject(Pen{PS_SOLID, 1, 0xFFFFFF}, true);
    case BLACK_PEN: return AddObject(Pen{PS_SOLID, 1, 0x000000}, true);
    case NULL_PEN: return AddObject(Pen{PS_SOLID, 1, 0, true}, true);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return GetFont("Fixedsys", 0);
    case ANSI_VAR_FONT: return GetFont("Helv", 8);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return GetFont("System", 0);
    default: return 0;
  }
}

}  // namespace

HANDLE AddObject(Object object, bool stock) { return Table().Add(std::move(object), stock); }

Object* FindObject(HANDLE handle) {
  Slot* slot = Table().Get(handle);
  // Get only returns slots that hold an object, so the dereference has a value behind it.
  return slot ? &*slot->object : nullptr;
}

bool RemoveObject(HANDLE handle) { return Table().Remove(handle); }

bool IsStock(HANDLE handle) {
  Slot* slot = Table().Get(handle);
  return slot && slot->stock;
}

// Values 1..kLastSysColourBrush are a system colour index + 1: brush 6 (COLOR_WINDOW + 1) reads
// GetSysColor(5), white in the default scheme.
bool BrushColour(HBRUSH brush, Pixel* colour) {
  if (brush >= 1 && brush <= kLastSysColourBrush) {
    *colour = ToPixel(GetSysColor(brush - 1));
    return true;
  }
  const Brush* b = Find<Brush>(brush);
  // A hollow brush or unknown handle leaves colour untouched and returns false, so callers paint
  // nothing.
  if (!b || b->hollow) return false;
  *colour = b->colour;
  return true;
}

}  // namespace win::gdi

using namespace win::gdi;

HGDIOBJ GetStockObject(int object) {
  // Each stock object is made on its first request and the handle reused; a MakeStock result of 0
  // is not cached, so it is tried again next time.
  static HGDIOBJ stock[kStockCount] = {};
  if (object < 0 || object >= kStockCount) return 0;
  if (!stock[object]) stock[object] = MakeStock(object);
  return stock[object];
}

HBRUSH CreateSolidBrush(COLORREF color) { return AddObject(Brush{ToPixel(color)}); }

HPEN CreatePen(int style, int width, COLORREF color) {
  // Widths below 1, including 0 and negatives, become 1.
  return AddObject(Pen{style, width < 1 ? 1 : width, ToPixel(color)});
}

// An icon or DC handle is accepted but changes nothing and returns 0.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DCState* dc = Find<DCState>(hdc);
  Object* o = FindObject(object);
  if (!dc || !o) return 0;
  HGDIOBJ previous = 0;
  if (std::holds_alternative<Brush>(*o)) {
    previous = dc->brush;
    dc->brush = object;
  } else if (std::holds_alternative<Pen>(*o)) {
    previous = dc->pen;
    dc->pen = object;
  } else if (std::holds_alternative<FontRef>(*o)) {
    previous = dc->font;
    dc->font = object;
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  Object* o = FindObject(object);
  if (!o) return FALSE;
  // Stock objects and fonts live for the whole run; deleting them is
  // harmless, as Windows makes it.
  if (IsStock(object) || std::holds_alternative<FontRef>(*o)) return TRUE;
  // Only brushes and pens are freed; icons and device contexts give FALSE here.
  if (!std::holds_alternative<Brush>(*o) && !std::holds_alternative<Pen>(*o)) return FALSE;
  return RemoveObject(object);
}
