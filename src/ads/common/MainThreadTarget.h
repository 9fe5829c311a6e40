#pragma once
// Where an SDK callback sends its work: the engine and a handle to the behaviour, both taken
// on the main thread when the call to the SDK is made. Post() may be called from the SDK's
// thread; the work runs on the main thread at the next event step, and only if the
// behaviour still lives then (a callback for a destroyed behaviour is dropped). The SDKs'
// threads are joined before the engine goes, so the engine outlives every such call.

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

#include <concepts>
#include <utility>

namespace ads {

template <typename T>
class MainThreadTarget {
 public:
  explicit MainThreadTarget(T& target) : engine_(&engine::Engine::Current()), target_(&target) {}

  template <typename F>
    requires std::invocable<F&, T&>
  void Post(F work) const {
    engine_->Post(target_, std::move(work));
  }
  // As Post, but a callback for a behaviour that is gone by then runs `if_gone` on the main
  // thread instead (to free what it carries, or to say what was lost).
  template <typename F, typename G>
    requires std::invocable<F&, T&> && std::invocable<G&>
  void Post(F work, G if_gone) const {
    engine_->Post([target = target_, work = std::move(work), if_gone = std::move(if_gone)]() mutable {
      if (T* t = target.Get()) {
        work(*t);
      } else {
        if_gone();
      }
    });
  }

 private:
  engine::Engine* engine_;
  engine::Handle<T> target_;
};

}  // namespace ads
