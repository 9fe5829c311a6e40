#pragma once
// A thread of a simulated SDK, on which it runs the callbacks consumers gave it, as the
// device's SDKs do, while the main thread goes on with its frame.
//
// Every SDK's callbacks share one order: a callback runs only after every callback handed
// over before it has run, on whichever SDK's thread, one at a time. What a callback posts to
// the main thread (and what it logs) waits in a slot of the main thread's queue opened when
// the callback was handed over (engine/core/MainThreadQueue.h); the main thread waits for the
// slot when it reaches it at an event step. So callbacks truly overlap the main thread, yet
// what reaches the game, and when, is the same on every run.

#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class CallbackThread {
 public:
  // `sdk` names the SDK in the error a throwing callback gives ("the ads SDK").
  CallbackThread(std::shared_ptr<engine::MainThreadQueue> queue, std::string sdk);
  ~CallbackThread() { Stop(); }
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // Runs `callback` on this thread in its turn, and returns at once. From the main thread its
  // posts take the place of a slot opened now; from an SDK's thread (a callback calling back
  // into the SDK) they join the running callback's. A callback that throws is caught on the
  // thread and reported as an error at its place. After Stop nothing runs.
  void Hand(std::function<void()> callback);
  // Joins the thread; callbacks not yet run are dropped (their slots close empty).
  void Stop();
  // True on the SDK's thread.
  bool IsCurrent() const { return std::this_thread::get_id() == thread_id_.load(); }
  // How many callbacks have run (tests check the thread was used).
  long long CallbacksRun() const { return callbacks_run_.load(); }

 private:
  void Loop();

  std::shared_ptr<engine::MainThreadQueue> queue_;
  std::string sdk_;
  bool stopping_ = false;  // guarded by the shared order's mutex
  bool stopped_ = false;
  std::thread thread_;
  std::atomic<std::thread::id> thread_id_{};
  std::atomic<long long> callbacks_run_{0};
};

}  // namespace platform
