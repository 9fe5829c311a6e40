#pragma once
// A list of callbacks that survives its listeners adding or removing listeners while it is
// being invoked: removed entries are skipped at once and swept after the outermost call;
// entries added during a call run from the next call on.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class CallbackList {
 public:
  ListenerId Add(std::function<void(Args...)> fn) {
    const ListenerId id = ++last_id_;
    entries_.push_back({id, std::move(fn)});
    return id;
  }
  void Remove(ListenerId id) {
    for (auto& e : entries_) {
      if (e.id == id) e.fn = nullptr;
    }
    Sweep();
  }
  void Clear() {
    for (auto& e : entries_) e.fn = nullptr;
    Sweep();
  }
  int Count() const {
    int n = 0;
    for (const auto& e : entries_) n += e.fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].fn) {
        // Copy: the callback may remove itself, which clears the stored function.
        auto fn = entries_[i].fn;
        fn(args...);
      }
    }
    --depth_;
    Sweep();
  }

 private:
  struct Entry {
    ListenerId id;
    std::function<void(Args...)> fn;
  };
  void Sweep() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> entries_;
  ListenerId last_id_ = 0;
  int depth_ = 0;
};

}  // namespace engine
