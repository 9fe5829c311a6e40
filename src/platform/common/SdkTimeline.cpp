/*
 * Keeps scheduled steps in a heap, earliest first. ReleaseDue takes them out one by one and runs
 * each without the mutex, so a step may call After. Deliver bypasses the heap and goes straight to
 * the SDK's thread.
 */
#include "platform/common/SdkTimeline.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace platform {

SdkTimeline::SdkTimeline(engine::Engine& engine, std::string sdk)
    : clock_(engine.GetClock()), thread_(engine.MainQueue(), std::move(sdk)) {}

double SdkTimeline::Now() const { return clock_.RealNow(); }

void SdkTimeline::After(double seconds, std::function<void()> step) {
  if (shut_down_) return;
  std::lock_guard lock(mutex_);
  steps_.push_back({Now() + std::max(0.0, seconds), next_order_++, std::move(step)});
  std::push_heap(steps_.begin(), steps_.end(), Later);
}

void SdkTimeline::Deliver(std::function<void()> callback) {
  if (shut_down_) return;
  thread_.Hand(std::move(callback));
}

void SdkTimeline::ReleaseDue(double now) {
  std::uint64_t end = 0;
  {
    std::lock_guard lock(mutex_);
    // With the counter at 7, a step added during this release gets 7 or more and is left.
    end = next_order_;
  }
  while (!shut_down_) {
    Step step;
    {
      std::lock_guard lock(mutex_);
      if (steps_.empty() || steps_.front().due > now + engine::Clock::kEpsilon || steps_.front().order >= end) return;
      std::pop_heap(steps_.begin(), steps_.end(), Later);
      step = std::move(steps_.back());
      steps_.pop_back();
    }
    step.run();
  }
}

void SdkTimeline::DropPending() {
  std::lock_guard lock(mutex_);
  steps_.clear();
}

void SdkTimeline::Shutdown() {
  shut_down_ = true;
  // The mutex is free here because the callback being joined may need it in After.
  thread_.Stop();
  std::lock_guard lock(mutex_);
  steps_.clear();
}

}  // namespace platform
