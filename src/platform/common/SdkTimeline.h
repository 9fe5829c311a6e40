#pragma once
// The timeline of one simulated SDK. Steps are scheduled for moments of the device's real
// time (engine::Clock::RealNow, which goes on while the application is paused) and run on the
// main thread at the engine's event step, in order of their moment and then of their
// scheduling; what a step hands to consumers (Deliver) runs on the SDK's own thread while the
// main thread goes on, and reaches the game at the next event step (platform/common/
// CallbackThread.h). A step scheduled while the timeline releases waits for the next release,
// so that a consumer that answers a callback at once cannot hold up a frame.

#include "platform/common/CallbackThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Clock;
class Engine;
}  // namespace engine

namespace platform {

class SdkTimeline {
 public:
  // `sdk` names the SDK in the errors of its callbacks ("ads").
  SdkTimeline(engine::Engine& engine, std::string sdk);

  // The device's real seconds since the engine started, as of this frame.
  double Now() const;
  // Any thread (a consumer's callback may call back into the SDK). After Shutdown, nothing.
  void After(double seconds, std::function<void()> step);
  // A consumer's callback, run on the SDK's thread in its turn.
  void Deliver(std::function<void()> callback);

  // The engine's event step: runs the steps due by `now`.
  void ReleaseDue(double now);
  void Shutdown();
  bool IsShutDown() const { return shut_down_.load(); }
  // The process that scheduled the pending steps is gone: they never run. Callbacks already
  // handed to the SDK's thread still run, but what they hand to the old process's objects is
  // dropped with them. Later scheduling works as before.
  void DropPending();

  const CallbackThread& Thread() const { return thread_; }

 private:
  struct Step {
    double due;
    std::uint64_t order;
    std::function<void()> run;
  };
  static bool Later(const Step& a, const Step& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }

  const engine::Clock& clock_;
  std::mutex mutex_;
  std::vector<Step> steps_;  // a min-heap by (due, order)
  std::uint64_t next_order_ = 0;
  std::atomic<bool> shut_down_{false};
  CallbackThread thread_;
};

}  // namespace platform
