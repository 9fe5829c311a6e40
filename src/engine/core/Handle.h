#pragma once
// Liveness for everything a scene holds. Every SceneObject and Component carries a small
// shared token; a Handle keeps the token, never the target, and resolves to nothing once
// the target has been destroyed. References kept longer than one call are Handles.
//
// Copying a handle is safe on any thread; testing or resolving one is for the main thread
// only (a teardown there would race with it; debug builds check). Another thread hands a
// handle over with Engine::Post(handle, work), which tests it on the main thread.

#include "engine/core/MainThread.h"

#include <memory>
#include <type_traits>

namespace engine {

class EngineObject;

struct LifeToken {
  EngineObject* target = nullptr;
};

// Base of SceneObject and Component: owns the token that handles observe.
class EngineObject {
 public:
  EngineObject() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
  virtual ~EngineObject() { life_->target = nullptr; }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  // False from the moment the engine has torn this object down.
  bool IsLive() const { return life_->target != nullptr; }

 protected:
  friend class Engine;
  // Called by the engine when it tears the object down; handles test false from here on.
  void MarkTornDown() {
    life_->target = nullptr;
    OnTornDown();
  }
  // Right after the handles went false (the object itself is freed later).
  virtual void OnTornDown() {}

 private:
  std::shared_ptr<LifeToken> life_;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : life_(target ? target->Life() : nullptr) {}
  Handle(T& target) : life_(target.Life()) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : life_(other.Token()) {}

  // The target while it lives, else nullptr. Valid for the current call only.
  T* Get() const {
    main_thread::Check("a Handle");
    if (!life_ || life_->target == nullptr) return nullptr;
    return static_cast<T*>(life_->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() { life_.reset(); }
  const std::shared_ptr<LifeToken>& Token() const { return life_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.life_ == b.life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
