// Global* and Local*: blocks over malloc behind small integer handles.
#include "kernel/memory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "windows.h"

namespace win::kernel {
namespace {

struct Block {
  void* data = nullptr;
  size_t size = 0;
  int locks = 0;
};

// One heap: handle n is slot n - 1. Handles are 16-bit; 0 means failure.
class Heap {
 public:
  Heap() = default;
  // Blocks still alive go with the heap, as they go when a Windows program
  // ends: the program keeps some (the INF image) for its whole run.
  ~Heap() {
    for (auto& b : blocks_) std::free(b.data);
  }
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  HANDLE Alloc(size_t bytes, bool zero);
  HANDLE ReAlloc(HANDLE h, size_t bytes, bool zero);
  void* Lock(HANDLE h);
  bool Unlock(HANDLE h);
  HANDLE Free(HANDLE h);  // 0 on success
  size_t Size(HANDLE h) const;
  int Live() const;

 private:
  Block* Find(HANDLE h);
  const Block* Find(HANDLE h) const;
  std::vector<Block> blocks_;
};

AllocationFaults g_faults;
int g_count = 0;
Heap g_global;
Heap g_local;

// Counts one allocation attempt; false when the test plan fails it.
bool Allowed(size_t bytes) {
  ++g_count;
  if (bytes > g_faults.aboveBytes) return false;
  if (g_faults.nth > 0 && g_count == g_faults.nth) return false;
  return true;
}

Block* Heap::Find(HANDLE h) {
  if (h == 0 || h > blocks_.size() || !blocks_[h - 1].data) return nullptr;
  return &blocks_[h - 1];
}

const Block* Heap::Find(HANDLE h) const { return const_cast<Heap*>(this)->Find(h); }

HANDLE Heap::Alloc(size_t bytes, bool zero) {
  if (!Allowed(bytes)) return 0;
  size_t slot = 0;
  while (slot < blocks_.size() && blocks_[slot].data) ++slot;
  if (slot >= 0xFFFF) return 0;
  // malloc(0) may give null; every block owns at least one byte.
  void* data = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!data) return 0;
  if (slot == blocks_.size()) blocks_.emplace_back();
  blocks_[slot] = Block{data, bytes, 0};
  return static_cast<HANDLE>(slot + 1);
}

HANDLE Heap::ReAlloc(HANDLE h, size_t bytes, bool zero) {
  Block* b = Find(h);
  if (!b || !Allowed(bytes)) return 0;
  void* data = std::realloc(b->data, bytes ? bytes : 1);
  if (!data) return 0;
  if (zero && bytes > b->size) std::memset(static_cast<char*>(data) + b->size, 0, bytes - b->size);
  b->data = data;
  b->size = bytes;
  return h;
}

void* Heap::Lock(HANDLE h) {
  Block* b = Find(h);
  if (!b) return nullptr;
  ++b->locks;
  return b->data;
}

bool Heap::Unlock(HANDLE h) {
  Block* b = Find(h);
  if (!b || b->locks == 0) return false;
  return --b->locks > 0;
}

HANDLE Heap::Free(HANDLE h) {
  Block* b = Find(h);
  if (!b) return h;
  std::free(b->data);
  *b = Block();
  return 0;
}

size_t Heap::Size(HANDLE h) const {
  const Block* b = Find(h);
  return b ? b->size : 0;
}

int Heap::Live() const {
  int n = 0;
  for (const auto& b : blocks_) n += b.data != nullptr;
  return n;
}

}  // namespace

void SetAllocationFaults(const AllocationFaults& faults) {
  g_faults = faults;
  g_count = 0;
}

void ResetAllocationFaults() { SetAllocationFaults(AllocationFaults()); }

int AllocationCount() { return g_count; }

int LiveGlobalBlocks() { return g_global.Live(); }
int LiveLocalBlocks() { return g_local.Live(); }

}  // namespace win::kernel

using win::kernel::g_global;
using win::kernel::g_local;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes > win::kernel::kMaxGlobalBlock) {
    ++win::kernel::g_count;
    return 0;
  }
  return g_global.Alloc(bytes, flags & GMEM_ZEROINIT);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  if (bytes > win::kernel::kMaxGlobalBlock) return 0;
  return g_global.ReAlloc(mem, bytes, flags & GMEM_ZEROINIT);
}

void* GlobalLock(HGLOBAL mem) { return g_global.Lock(mem); }
BOOL GlobalUnlock(HGLOBAL mem) { return g_global.Unlock(mem); }
HGLOBAL GlobalFree(HGLOBAL mem) { return g_global.Free(mem); }
DWORD GlobalSize(HGLOBAL mem) { return static_cast<DWORD>(g_global.Size(mem)); }

HLOCAL LocalAlloc(UINT flags, UINT bytes) { return g_local.Alloc(bytes, flags & LMEM_ZEROINIT); }
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) { return g_local.ReAlloc(mem, bytes, flags & LMEM_ZEROINIT); }
void* LocalLock(HLOCAL mem) { return g_local.Lock(mem); }
BOOL LocalUnlock(HLOCAL mem) { return g_local.Unlock(mem); }
HLOCAL LocalFree(HLOCAL mem) { return g_local.Free(mem); }
UINT LocalSize(HLOCAL mem) { return static_cast<UINT>(g_local.Size(mem)); }

// Segments do not move here; the program's lock and unlock pair has nothing to do.
void LockSegment(UINT) {}
void UnlockSegment(UINT) {}
