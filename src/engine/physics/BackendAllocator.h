#pragma once
// Internal to the physics world: the allocator the physics backend uses for all its memory.
// Bullet allocates and frees small blocks as pairs of objects begin and stop overlapping
// (each pair's collision algorithm keeps arrays and caches of its own) and as its broadphase
// trees move leaves between them. Blocks come from the heap a slab at a time, and the blocks
// a frame frees are kept, by size class, and handed out again, so once a scene has run a
// while its frames take nothing from the heap.
//
// Every block carries a small header naming its class, so every block the backend frees
// must come from here: the allocator is installed during static initialisation, before any
// physics world exists. Thread-safe.

namespace engine::physics_detail {

// Allocations from the heap (slabs and large blocks) the backend made in this process.
long long BackendHeapAllocations();
// Blocks handed out again from those it had freed.
long long BackendReusedBlocks();

}  // namespace engine::physics_detail
