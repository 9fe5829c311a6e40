#pragma once
// The steady frames of a game scene, as the world benchmarks measure them: each iteration is
// one engine frame; the counters report the heap allocations per frame (ours, counted by
// CountingAllocator, and the physics backend's), the backend's blocks per frame taken again
// from those it freed (no heap), and simulated seconds per wall second.

#include "common/CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace bench {

inline void MeasureSteadyFrames(benchmark::State& state, engine::Engine& engine) {
  const long long before = HeapAllocations();
  const long long backend_before = engine::PhysicsWorld::BackendAllocations();
  const long long reused_before = engine::PhysicsWorld::BackendReusedBlocks();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step();
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["allocs/frame"] = static_cast<double>(HeapAllocations() - before) / n;
  state.counters["physics allocs/frame"] =
      static_cast<double>(engine::PhysicsWorld::BackendAllocations() - backend_before) / n;
  state.counters["physics reused/frame"] =
      static_cast<double>(engine::PhysicsWorld::BackendReusedBlocks() - reused_before) / n;
  state.counters["sim s/wall s"] = benchmark::Counter(n * engine.FrameSecondsSetting(), benchmark::Counter::kIsRate);
}

}  // namespace bench
