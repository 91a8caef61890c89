// The component array: one zero-filled block of the local heap with room for
// exactly the chosen components, and the runtime form's array of every line
// of "sections".
#include "inf/inf.h"
#include "resources/strings.h"
#include "setupdlg/setupdlg.h"

namespace {

// The local heap counts in 16 bits: 218 entries of 300 bytes are the most
// one block holds. A larger count is refused, never wrapped to a small block.
constexpr DWORD kLocalBlockLimit = 0xFFFF;

// At most two arrays live at once (a test may hold one while the program
// makes another); a block is freed through the handle it came with.
struct LiveArray {
  HLOCAL handle;
  ComponentEntry* entries;
};
LiveArray Live[4];

}  // namespace

ComponentEntry* AllocComponents(int count) {
  if (count <= 0) return nullptr;
  DWORD bytes = static_cast<DWORD>(count) * sizeof(ComponentEntry);
  if (bytes > kLocalBlockLimit) return nullptr;
  for (LiveArray& slot : Live) {
    if (slot.handle) continue;
    HLOCAL handle = LocalAlloc(LPTR, static_cast<UINT>(bytes));
    if (!handle) return nullptr;
    auto* entries = static_cast<ComponentEntry*>(LocalLock(handle));
    if (!entries) {
      LocalFree(handle);
      return nullptr;
    }
    slot = {handle, entries};
    return entries;
  }
  return nullptr;
}

void FreeComponents(ComponentEntry* entries) {
  if (!entries) return;
  for (LiveArray& slot : Live) {
    if (slot.entries != entries) continue;
    LocalUnlock(slot.handle);
    LocalFree(slot.handle);
    slot = {0, nullptr};
    return;
  }
}

// Field 1 of every line of "sections", in order; destinations empty. A
// missing or empty section gives a count of 0 and no array; so does a failed
// allocation, which *count then tells apart (it keeps the number of lines).
ComponentEntry* BuildComponentList(int* count) {
  LPCSTR name = LoadText(IDS_SECTIONS);
  LPCSTR first = name ? InfFindSection(nullptr, name) : nullptr;
  *count = InfCountLines(first);
  ComponentEntry* entries = AllocComponents(*count);
  if (!entries) return nullptr;
  ComponentEntry* entry = entries;
  for (LPCSTR line = first; line; line = InfNextLine(line), ++entry) InfGetField(line, 1, entry->section, kTextBytes - 1);
  return entries;
}
