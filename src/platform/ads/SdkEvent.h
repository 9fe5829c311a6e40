#pragma once
// An event of an ad or a banner view. Consumers subscribe on the main thread (or inside an
// SDK callback); the SDK raises it on its own thread, beside the main thread's frame, which
// may unsubscribe meanwhile (a consumer torn down). Handlers are copied under the lock
// before they run, so a handler may unsubscribe itself or others.

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class SdkEvent {
 public:
  using Id = std::uint64_t;
  Id Add(std::function<void(Args...)> handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++last_id_, std::move(handler));
    return last_id_;
  }
  void Remove(Id id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  int Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(handlers_.size());
  }
  void Raise(Args... args) const {
    std::vector<std::pair<Id, std::function<void(Args...)>>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (const auto& [id, handler] : copy) handler(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<Id, std::function<void(Args...)>>> handlers_;
  Id last_id_ = 0;
};

}  // namespace platform
