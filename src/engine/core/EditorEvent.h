#pragma once
// An editor-configured list of callbacks (button clicks, slider changes, trigger and reward
// lists). Listeners set by scene data hold a handle to their target and are skipped once it
// is gone; listeners added by code are kept apart, and RemoveAllListeners removes only those.
// Scene listeners run first, in the order the scene set them.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class EditorEvent {
 public:
  // Scene wiring: call `method` on `target` with the event's arguments.
  template <typename T>
  void AddSceneListener(Handle<T> target, void (T::*method)(Args...)) {
    scene_.push_back({Handle<EngineObject>(target), [method](EngineObject* t, Args... args) {
                        (static_cast<T*>(t)->*method)(args...);
                      }});
  }
  // Scene wiring with an argument fixed in the scene (a button passing 0, 2 or 4).
  template <typename T, typename A, typename V>
  void AddSceneListener(Handle<T> target, void (T::*method)(A), V fixed_argument) {
    scene_.push_back({Handle<EngineObject>(target), [method, fixed_argument](EngineObject* t, Args...) {
                        (static_cast<T*>(t)->*method)(fixed_argument);
                      }});
  }

  ListenerId AddListener(std::function<void(Args...)> fn) { return code_.Add(std::move(fn)); }
  void RemoveListener(ListenerId id) { code_.Remove(id); }
  // Removes the listeners added by code; the scene's stay.
  void RemoveAllListeners() { code_.Clear(); }

  int SceneListenerCount() const { return static_cast<int>(scene_.size()); }
  int ListenerCount() const { return code_.Count(); }

  void Invoke(Args... args) {
    const size_t count = scene_.size();
    for (size_t i = 0; i < count && i < scene_.size(); ++i) {
      if (EngineObject* target = scene_[i].target.Get()) scene_[i].call(target, args...);
    }
    code_.Invoke(args...);
  }

 private:
  struct SceneListener {
    Handle<EngineObject> target;
    std::function<void(EngineObject*, Args...)> call;
  };
  std::vector<SceneListener> scene_;
  CallbackList<Args...> code_;
};

}  // namespace engine
