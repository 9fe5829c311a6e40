#include "engine/physics/BackendAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::physics_detail {

namespace {

// Classes of 16 bytes up to kLargest; larger blocks (rare: whole pools made once) go
// straight to the heap and back.
constexpr size_t kGranule = 16;
constexpr size_t kLargest = 4096;
constexpr size_t kClasses = kLargest / kGranule;
constexpr size_t kUnpooled = kClasses;

// Keeps the block after it aligned as the heap's own blocks are.
struct alignas(std::max_align_t) Header {
  size_t size_class;
};

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  FreeBlock* free[kClasses] = {};
};

// Never destroyed: blocks may be freed during static destruction.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::atomic<long long> g_heap_allocations{0};
std::atomic<long long> g_reused_blocks{0};

void* Allocate(size_t size) {
  const size_t size_class = size == 0 ? 0 : (size - 1) / kGranule;
  if (size_class < kClasses) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (FreeBlock* block = pool.free[size_class]) {
      pool.free[size_class] = block->next;
      g_reused_blocks.fetch_add(1, std::memory_order_relaxed);
      return block;
    }
  }
  const size_t bytes = size_class < kClasses ? (size_class + 1) * kGranule : size;
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!header) return nullptr;
  g_heap_allocations.fetch_add(1, std::memory_order_relaxed);
  header->size_class = size_class < kClasses ? size_class : kUnpooled;
  return header + 1;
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
