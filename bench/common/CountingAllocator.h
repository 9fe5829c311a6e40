#pragma once
// The benchmarks' count of heap allocations: linking this replaces the global allocator with
// one that counts every `new`, so a benchmark can report its allocations per frame.

namespace bench {

// Allocations made through `operator new` since the program started.
long long HeapAllocations();

}  // namespace bench
