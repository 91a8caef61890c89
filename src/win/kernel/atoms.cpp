// Global atoms: names matched without regard to case, counted references.
// "#123" names the integer atom 123, as in Windows.
#include <string>
#include <vector>

#include "windows.h"

namespace {

// Atoms below this are integer atoms, which are never stored.
constexpr ATOM kFirstStringAtom = 0xC000;
constexpr ATOM kMaxIntegerAtom = 0xBFFF;
constexpr size_t kMaxAtomName = 255;

struct Atom {
  std::string name;
  int refs = 0;
};

// A slot with refs 0 is free: Lookup skips it and GlobalAddAtom reuses it, so the vector grows
// only when every slot is live.
std::vector<Atom> g_atoms;  // atom kFirstStringAtom + i

// 0 when name is not "#digits"; an out-of-range number is no atom either.
bool IntegerAtom(LPCSTR name, ATOM& atom) {
  // The value is checked against kMaxIntegerAtom after each digit, so it cannot overflow. "#"
  // alone, "#12a" and "#49152" are not integer atoms and become string names.
  if (name[0] != '#' || !name[1]) return false;
  unsigned value = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    if (value > kMaxIntegerAtom) return false;
  }
  atom = static_cast<ATOM>(value);
  return true;
}

int Lookup(LPCSTR name) {
  for (size_t i = 0; i < g_atoms.size(); ++i) {
    // Case-insensitive; GlobalAddAtom looks a name up before adding it, so it keeps one live entry
    // per name.
    if (g_atoms[i].refs > 0 && lstrcmpi(g_atoms[i].name.c_str(), name) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) {
  if (!name) return 0;
  // A MAKEINTATOM value is its own atom and is not stored.
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  ATOM atom;
  if (IntegerAtom(name, atom)) return atom;
  if (!name[0] || lstrlen(name) > static_cast<int>(kMaxAtomName)) return 0;
  int i = Lookup(name);
  if (i < 0) {
    size_t slot = 0;
    while (slot < g_atoms.size() && g_atoms[slot].refs > 0) ++slot;
    // kFirstStringAtom + slot must fit 16 bits, which allows at most 0x4000 string atoms.
    if (slot > 0xFFFFu - kFirstStringAtom) return 0;
    if (slot == g_atoms.size()) g_atoms.emplace_back();
    g_atoms[slot] = Atom{name, 0};
    i = static_cast<int>(slot);
  }
  ++g_atoms[i].refs;
  return static_cast<ATOM>(kFirstStringAtom + i);
}

ATOM GlobalDeleteAtom(ATOM atom) {
  if (atom < kFirstStringAtom) return 0;  // integer atoms are never stored
  size_t i = atom - kFirstStringAtom;
  // Returns the atom itself when it names nothing live; 0 means one reference was dropped.
  if (i >= g_atoms.size() || g_atoms[i].refs == 0) return atom;
  --g_atoms[i].refs;
  return 0;
}

ATOM GlobalFindAtom(LPCSTR name) {
  if (!name) return 0;
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  ATOM atom;
  if (IntegerAtom(name, atom)) return atom;
  int i = Lookup(name);
  return i < 0 ? 0 : static_cast<ATOM>(kFirstStringAtom + i);
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || atom == 0) return 0;
  std::string text;
  if (atom < kFirstStringAtom) {
    // For example, 42 gives "#42".
    text = "#" + std::to_string(atom);
  } else {
    size_t i = atom - kFirstStringAtom;
    if (i >= g_atoms.size() || g_atoms[i].refs == 0) {
      buffer[0] = '\0';
      return 0;
    }
    text = g_atoms[i].name;
  }
  // The name is cut to size - 1 characters, and the return value is the length actually copied.
  lstrcpyn(buffer, text.c_str(), size);
  return static_cast<UINT>(lstrlen(buffer));
}
