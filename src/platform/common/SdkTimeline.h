#pragma once
// The timeline of one simulated SDK. Steps are scheduled for moments of unscaled time and run
// on the main thread at the engine's event step, in order of their moment and then of their
// scheduling; what a step hands to consumers (Deliver) runs on the SDK's own thread before
// the next step runs. A step scheduled while the timeline releases waits for the next release,
// so that a consumer that answers a callback at once cannot hold up a frame.

#include "platform/common/CallbackThread.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Clock;
}

namespace platform {

class SdkTimeline {
 public:
  explicit SdkTimeline(const engine::Clock& clock) : clock_(clock) {}

  // Unscaled seconds since the engine started, as of this frame.
  double Now() const;
  // Main thread. After Shutdown, scheduling does nothing.
  void After(double seconds, std::function<void()> step);
  // A consumer's callback, run on the SDK's thread: after the current step when called from
  // one, else at once (the caller waits for it).
  void Deliver(std::function<void()> callback);
  // As Deliver, but run before this returns even from within a step (off the SDK's thread).
  void DeliverNow(std::function<void()> callback);

  // The engine's event step: runs the steps due by `now`.
  void ReleaseDue(double now);
  void Shutdown();
  bool IsShutDown() const { return shut_down_; }
  // The process that scheduled the pending steps is gone: they never run, and callbacks not
  // yet handed to the SDK's thread are dropped. Later scheduling works as before.
  void DropPending();

  // Messages of consumer callbacks that threw on the SDK's thread since the last call.
  std::vector<std::string> TakeCallbackFailures();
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
  void Flush();

  const engine::Clock& clock_;
  std::vector<Step> steps_;  // a min-heap by (due, order)
  std::uint64_t next_order_ = 0;
  bool releasing_ = false;
  bool shut_down_ = false;
  std::vector<std::function<void()>> batch_;
  std::vector<std::function<void()>> running_;
  std::vector<std::string> failures_;
  CallbackThread thread_;
};

}  // namespace platform
