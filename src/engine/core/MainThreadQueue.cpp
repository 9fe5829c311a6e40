#include "engine/core/MainThreadQueue.h"

namespace engine {

bool MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  posted_.push_back(std::move(work));
  return true;
}

void MainThreadQueue::RunPosted() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(posted_);
  }
  for (auto& work : running_) work();
  running_.clear();
}

void MainThreadQueue::Close() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(posted_);
  }
  // Destroyed outside the lock: a capture's destructor may post (and be dropped).
}

bool MainThreadQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace engine
