#pragma once
// The engine's script component: every behaviour of the game derives from it.
//
// Hook order for one behaviour:
//   OnCreated   once, when its object is active in the hierarchy for the first time
//   OnEnabled   each time it becomes enabled while its object is active in the hierarchy
//   Start       once, before its first frame (only while enabled)
//   OnFrame     every frame while enabled and active, after Start
//   OnGui       on every immediate-mode GUI event (several per frame)
//   OnTrigger*/OnCollision, OnPointer*, OnSuspend, OnFocusChanged   as the platform reports them
//   OnDisabled  each time it stops being enabled-and-active
//   OnTeardown  once, when it is destroyed (if it was ever created); nothing is called after it
//
// Routines and delayed calls stop only when the behaviour is destroyed (or when it stops
// them): deactivating its object or disabling it leaves them running. A behaviour that must
// end a routine when it is disabled stops it in its own OnDisabled. Starting a routine needs
// an active object.
//
// The engine calls OnFrame and OnGui only on behaviours whose class overrides them (found at
// AddComponent), so an idle behaviour costs nothing per frame.

#include "engine/core/MethodTable.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/BehaviourList.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

struct PointerEvent;
struct TriggerContact;
struct CollisionContact;

class SceneBehaviour : public Component {
 public:
  SceneBehaviour() = default;
  ~SceneBehaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  // Timed routines, owned by this behaviour (see TimedRoutine.h for the rules of the routine
  // tree). Starting needs an active object.
  void StartRoutine(TimedRoutine routine, std::string name = {});
  // By name, through the class's exposed methods, with one argument (taken by value: a
  // routine exposed by name cannot take a reference). False when not exposed.
  bool StartRoutine(std::string_view name, const MessageArg& arg);
  // Stops every routine of this behaviour started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  // Routines started on this behaviour or running its code.
  int RunningRoutineCount() const { return routines_.Count(); }

  // Calls the exposed method `method` after `seconds` of scaled time.
  void DelayedCall(std::string_view method, double seconds);
  // As DelayedCall, but keeps one pending call of `method`, whichever is due sooner: the one
  // already pending, or this one. True when this one was scheduled.
  bool DelayedCallUnlessSooner(std::string_view method, double seconds);
  // Drops every pending delayed call of this behaviour.
  void CancelDelayedCalls();
  bool HasDelayedCalls() const;
  // A delayed call of `method` is pending: lets a behaviour keep one retry in flight.
  bool HasDelayedCall(std::string_view method) const;

  // Calls an exposed method by name; false when this class does not expose it.
  bool CallByName(std::string_view name, const MessageArg& arg = {});
  // The table of exposed methods; classes override it and chain BaseMethods().
  virtual const MethodTable& ExposedMethods() const { return BaseMethods(); }
  static const MethodTable& BaseMethods();

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void Start() {}
  virtual void OnFrame() {}
  // Before each fixed physics step of the active scene (0, 1 or more a frame): movement that
  // must not depend on the frame rate goes here.
  virtual void OnFixedStep() {}
  virtual void OnGui() {}
  // Physics contacts of this object's colliders, after the frame's physics steps (rules in
  // engine/physics/PhysicsTypes.h).
  virtual void OnTriggerEnter(const TriggerContact&) {}
  virtual void OnTriggerStay(const TriggerContact&) {}
  virtual void OnTriggerExit(const TriggerContact&) {}
  virtual void OnCollisionEnter(const CollisionContact&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnSuspend(bool /*paused*/) {}
  virtual void OnFocusChanged(bool /*has_focus*/) {}
  virtual void OnDisabled() {}
  virtual void OnTeardown() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend class BehaviourList;
  friend class RoutineScheduler;

  RoutineList& RoutinesList() { return routines_; }

  enum Hook : unsigned { kHookFrame = 1, kHookGui = 2, kHookFixedStep = 4 };
  template <typename T>
  static constexpr unsigned OverriddenHooks();

  // Engine side of the lifecycle.
  void ObjectActivated();
  void ObjectDeactivated();
  void RunStart();
  void TearDown();

  bool enabled_ = true;
  bool created_ = false;
  bool enabled_called_ = false;  // OnEnabled ran and OnDisabled has not yet
  bool started_ = false;
  bool start_queued_ = false;
  bool tearing_down_ = false;   // OnTeardown has begun: no hook runs any more
  bool torn_down_ = false;
  unsigned hooks_ = kHookFrame | kHookGui | kHookFixedStep;
  int list_slots_[BehaviourList::kCount] = {-1, -1, -1, -1};
  RoutineList routines_;
};

// A hook is overridden when naming it on T does not name the base's own (an inaccessible
// override counts as overridden).
template <typename T>
constexpr unsigned SceneBehaviour::OverriddenHooks() {
  unsigned hooks = 0;
  if constexpr (requires { &T::OnFrame; }) {
    if (!std::is_same_v<decltype(&T::OnFrame), void (SceneBehaviour::*)()>) hooks |= kHookFrame;
  } else {
    hooks |= kHookFrame;
  }
  if constexpr (requires { &T::OnGui; }) {
    if (!std::is_same_v<decltype(&T::OnGui), void (SceneBehaviour::*)()>) hooks |= kHookGui;
  } else {
    hooks |= kHookGui;
  }
  if constexpr (requires { &T::OnFixedStep; }) {
    if (!std::is_same_v<decltype(&T::OnFixedStep), void (SceneBehaviour::*)()>) hooks |= kHookFixedStep;
  } else {
    hooks |= kHookFixedStep;
  }
  return hooks;
}

}  // namespace engine
