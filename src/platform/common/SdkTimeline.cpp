#include "platform/common/SdkTimeline.h"

#include "engine/core/Clock.h"

#include <algorithm>

namespace platform {

double SdkTimeline::Now() const { return clock_.UnscaledNow(); }

void SdkTimeline::After(double seconds, std::function<void()> step) {
  if (shut_down_) return;
  steps_.push_back({Now() + std::max(0.0, seconds), next_order_++, std::move(step)});
  std::push_heap(steps_.begin(), steps_.end(), Later);
}

void SdkTimeline::Deliver(std::function<void()> callback) {
  if (shut_down_) return;
  batch_.push_back(std::move(callback));
  // On the SDK's thread (a callback calling back into the SDK) the running batch picks it up.
  if (!releasing_ && !thread_.IsCurrent()) Flush();
}

void SdkTimeline::DeliverNow(std::function<void()> callback) {
  if (shut_down_) return;
  batch_.push_back(std::move(callback));
  if (!thread_.IsCurrent()) Flush();
}

void SdkTimeline::ReleaseDue(double now) {
  if (shut_down_ || steps_.empty()) return;
  releasing_ = true;
  const std::uint64_t end = next_order_;
  while (!steps_.empty() && steps_.front().due <= now + engine::Clock::kEpsilon && steps_.front().order < end) {
    std::pop_heap(steps_.begin(), steps_.end(), Later);
    Step step = std::move(steps_.back());
    steps_.pop_back();
    step.run();
    Flush();
  }
  releasing_ = false;
}

void SdkTimeline::Flush() {
  // Callbacks delivered from the SDK's thread while a batch runs go in the next batch.
  while (!batch_.empty()) {
    running_.swap(batch_);
    thread_.Run(running_, failures_);
    running_.clear();
  }
}

void SdkTimeline::DropPending() {
  steps_.clear();
  batch_.clear();
}

void SdkTimeline::Shutdown() {
  shut_down_ = true;
  thread_.Stop();
  steps_.clear();
  batch_.clear();
}

std::vector<std::string> SdkTimeline::TakeCallbackFailures() {
  std::vector<std::string> taken;
  taken.swap(failures_);
  return taken;
}

}  // namespace platform
