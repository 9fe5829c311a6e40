#include "platform/common/CallbackThread.h"

#include <exception>

namespace platform {

void CallbackThread::Run(const std::vector<std::function<void()>>& batch, std::vector<std::string>& failures) {
  if (batch.empty()) return;
  std::unique_lock lock(mutex_);
  if (stopped_) return;
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Loop(); });
    thread_id_ = thread_.get_id();
  }
  batch_ = &batch;
  failures_ = &failures;
  wake_.notify_one();
  done_.wait(lock, [this] { return batch_ == nullptr; });
  ++batches_run_;
}

void CallbackThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
    wake_.notify_one();
  }
  if (thread_.joinable()) thread_.join();
}

void CallbackThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return batch_ != nullptr || stopping_; });
    if (batch_ == nullptr) return;  // stopping with nothing to run
    // The main thread waits while the batch runs; the lock is released so that a callback
    // may itself call into the SDK (which schedules, never runs, from this thread).
    const std::vector<std::function<void()>>& batch = *batch_;
    std::vector<std::string>& failures = *failures_;
    lock.unlock();
    for (const auto& callback : batch) {
      try {
        callback();
      } catch (const std::exception& e) {
        failures.emplace_back(e.what());
      } catch (...) {
        failures.emplace_back("an exception of unknown type");
      }
    }
    lock.lock();
    batch_ = nullptr;
    failures_ = nullptr;
    done_.notify_one();
  }
}

}  // namespace platform
