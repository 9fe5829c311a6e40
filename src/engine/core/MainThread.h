#pragma once
// Which thread is the main thread: the one that created the engine. The engine's objects,
// handles, routines and facades belong to it; other threads (SDK callbacks) hand their work
// over with Engine::Post and log through Log, which queues their lines for the main thread.

#include <atomic>
#include <thread>

namespace engine::main_thread {

namespace detail {
inline std::atomic<std::thread::id>& Id() {
  static std::atomic<std::thread::id> id{};
  return id;
}
}  // namespace detail

// The calling thread becomes the main thread (the engine does this when it is created).
inline void Claim() { detail::Id().store(std::this_thread::get_id()); }
// No thread is the main thread any more (the engine is gone).
inline void Release() { detail::Id().store(std::thread::id{}); }
inline bool IsClaimed() { return detail::Id().load() != std::thread::id{}; }
// True on the main thread, and on any thread while no engine exists.
inline bool IsCurrent() {
  const std::thread::id id = detail::Id().load(std::memory_order_relaxed);
  return id == std::thread::id{} || id == std::this_thread::get_id();
}

// Stops at once when main-thread-only code runs on another thread, in every build: the check
// is one comparison, and a missed hand-over must not go unnoticed in a release build.
void ReportWrongThread(const char* what);
inline void Check(const char* what) {
  if (!IsCurrent()) ReportWrongThread(what);
}

}  // namespace engine::main_thread
