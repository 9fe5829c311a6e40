#include "engine/physics/BackendAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::physics_detail {

namespace {

// Classes of 16 bytes up to kLargest; larger blocks (rare: whole pools made once) go
// straight to the heap and back. A class's blocks are taken from the heap a slab at a time
// (of about kSlabBytes), so that a class rarely goes back to the heap once it is in use.
constexpr size_t kGranule = 16;
constexpr size_t kLargest = 4096;
constexpr size_t kClasses = kLargest / kGranule;
constexpr size_t kUnpooled = kClasses;
constexpr size_t kSlabBytes = 16 * 1024;

// Keeps the block after it aligned as the heap's own blocks are.
struct alignas(std::max_align_t) Header {
  size_t size_class;
};

struct FreeBlock {
  FreeBlock* next;
};

// Leads each slab, linking the slabs together (they are never given back).
struct alignas(std::max_align_t) Slab {
  Slab* next;
};

struct Pool {
  std::mutex mutex;
  FreeBlock* free[kClasses] = {};
  Slab* slabs = nullptr;
};

size_t BlockBytes(size_t size_class) { return sizeof(Header) + (size_class + 1) * kGranule; }

// Never destroyed: blocks may be freed during static destruction.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::atomic<long long> g_heap_allocations{0};
std::atomic<long long> g_reused_blocks{0};

void* Allocate(size_t size) {
  const size_t size_class = size == 0 ? 0 : (size - 1) / kGranule;
  if (size_class >= kClasses) {
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) return nullptr;
    g_heap_allocations.fetch_add(1, std::memory_order_relaxed);
    header->size_class = kUnpooled;
    return header + 1;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  if (FreeBlock* block = pool.free[size_class]) {
    pool.free[size_class] = block->next;
    g_reused_blocks.fetch_add(1, std::memory_order_relaxed);
    return block;
  }
  // A new slab: its first block is handed out, the others wait in the free list.
  const size_t block_bytes = BlockBytes(size_class);
  const size_t blocks = std::max<size_t>(1, kSlabBytes / block_bytes);
  auto* slab = static_cast<Slab*>(std::malloc(sizeof(Slab) + blocks * block_bytes));
  if (!slab) return nullptr;
  g_heap_allocations.fetch_add(1, std::memory_order_relaxed);
  slab->next = pool.slabs;
  pool.slabs = slab;
  auto* first = reinterpret_cast<unsigned char*>(slab + 1);
  for (size_t i = blocks; i-- > 0;) {
    auto* header = reinterpret_cast<Header*>(first + i * block_bytes);
    header->size_class = size_class;
    if (i == 0) return header + 1;
    auto* block = reinterpret_cast<FreeBlock*>(header + 1);
    block->next = pool.free[size_class];
    pool.free[size_class] = block;
  }
  return nullptr;  // not reached: a slab has at least one block
}

void Free(void* p) {
  if (!p) return;
  Header* header = static_cast<Header*>(p) - 1;
  if (header->size_class == kUnpooled) {
    std::free(header);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* block = static_cast<FreeBlock*>(p);
  block->next = pool.free[header->size_class];
  pool.free[header->size_class] = block;
}

const bool g_installed = (btAlignedAllocSetCustom(Allocate, Free), true);

}  // namespace

long long BackendHeapAllocations() {
  (void)g_installed;
  return g_heap_allocations.load(std::memory_order_relaxed);
}

long long BackendReusedBlocks() { return g_reused_blocks.load(std::memory_order_relaxed); }

}  // namespace engine::physics_detail
