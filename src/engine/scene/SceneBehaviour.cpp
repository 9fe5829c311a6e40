/*
 * Turns changes of a behaviour's enabled flag and of its object's active state into lifecycle
 * hooks, each guarded by a flag so that it runs in the right order. SetEnabled and ObjectActivated
 * both lead to OnEnabled and queue Start with the engine; SetEnabled, ObjectDeactivated and
 * TearDown all lead to OnDisabled. Routines and delayed calls are kept by the engine's schedulers,
 * and the methods here check the state and pass the request on. TearDown ends all of it and
 * unregisters the behaviour.
 */
#include "engine/scene/SceneBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

SceneBehaviour::~SceneBehaviour() {
  // Normally torn down by the engine first; this covers objects freed without a live scene.
  if (!torn_down_) {
    if (Engine* engine = Engine::TryCurrent()) {
      engine->Routines().StopAll(routines_);
      engine->DelayedCalls().CancelAll(*this);
      engine->UnregisterBehaviour(*this);
    }
  }
}

const MethodTable& SceneBehaviour::BaseMethods() {
  static const MethodTable table;
  return table;
}

// Already true inside OnEnabled and already false inside OnDisabled, because the flag changes
// before the hook is called.
bool SceneBehaviour::IsActiveAndEnabled() const { return enabled_called_; }

void SceneBehaviour::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  Engine::Busy busy(Engine::Current());
  enabled_ = enabled;
  // The new setting is kept even when no hook can run yet: ObjectActivated reads enabled_ once the
  // object becomes active.
  if (!created_ || tearing_down_ || !Owner().ActiveInHierarchy()) return;
  if (enabled && !enabled_called_) {
    // Set before the hook, so an OnEnabled that disables its own behaviour still gets the matching
    // OnDisabled.
    enabled_called_ = true;
    OnEnabled();
    if (!started_) Engine::Current().QueueStart(*this);
  } else if (!enabled && enabled_called_) {
    enabled_called_ = false;
    OnDisabled();
  }
}

void SceneBehaviour::ObjectActivated() {
  if (tearing_down_) return;
  Engine::Busy busy(Engine::Current());
  if (!created_) {
    created_ = true;
    OnCreated();
  }
  // Tested afresh because OnCreated may have disabled the behaviour, deactivated the object, or
  // already caused OnEnabled through SetEnabled.
  if (enabled_ && !enabled_called_ && Owner().ActiveInHierarchy()) {
    enabled_called_ = true;
    OnEnabled();
    if (!started_) Engine::Current().QueueStart(*this);
  }
}

void SceneBehaviour::ObjectDeactivated() {
  if (torn_down_) return;
  Engine::Busy busy(Engine::Current());
  if (enabled_called_) {
    enabled_called_ = false;
    OnDisabled();
  }
  // Routines and delayed calls run on: they end only with the behaviour (or when stopped).
}

void SceneBehaviour::RunStart() {
  // Marked first, so that disabling and re-enabling inside Start does not queue a second Start.
  started_ = true;
  Start();
}

void SceneBehaviour::TearDown() {
  if (torn_down_) return;
  Engine::Busy busy(Engine::Current());
  if (enabled_called_) {
    enabled_called_ = false;
    OnDisabled();
  }
  // From here on nothing brings it back: an OnTeardown that re-activates its own object
  // gets no OnEnabled.
  tearing_down_ = true;
  if (created_) OnTeardown();
  // Set only after OnTeardown, which can therefore still use CallByName, while new routines and
  // delayed calls are already refused. It also keeps the destructor from repeating the cleanup
  // below.
  torn_down_ = true;
  Engine& engine = Engine::Current();
  engine.Routines().StopAll(routines_);
  engine.DelayedCalls().CancelAll(*this);
  engine.UnregisterBehaviour(*this);
  MarkTornDown();
}

void SceneBehaviour::StartRoutine(TimedRoutine routine, std::string name) {
  if (tearing_down_ || !Owner().ActiveInHierarchy()) {
    Log::Warning("A routine could not be started on \"{}\": the object is inactive", Owner().Path());
    return;
  }
  Engine& engine = Engine::Current();
  Engine::Busy busy(engine);  // the routine runs up to its first wait now
  engine.Routines().Start(*this, std::move(routine), std::move(name));
}

// True means that the name is exposed, not that a routine is running: an unsuitable argument or an
// inactive object only logs a warning.
bool SceneBehaviour::StartRoutine(std::string_view name, const MessageArg& arg) {
  const MethodTable::MakeRoutine* make = ExposedMethods().FindRoutine(name);
  if (!make) return false;
  std::optional<TimedRoutine> routine = (*make)(*this, arg);
  if (!routine) {
    Log::Warning("Routine \"{}\" of \"{}\" cannot take {}", name, Owner().Path(), DescribeMessageArg(arg));
    return true;
  }
  StartRoutine(std::move(*routine), std::string(name));
  return true;
}

void SceneBehaviour::StopRoutine(std::string_view name) { Engine::Current().Routines().StopNamed(routines_, name); }

void SceneBehaviour::StopAllRoutines() { Engine::Current().Routines().StopAll(routines_); }

void SceneBehaviour::DelayedCall(std::string_view method, double seconds) {
  // Unlike StartRoutine, this does not ask for an active object; a call is dropped, silently, only
  // once teardown has begun.
  if (tearing_down_) return;
  Engine::Current().DelayedCalls().Add(*this, method, seconds);
}

bool SceneBehaviour::DelayedCallUnlessSooner(std::string_view method, double seconds) {
  if (tearing_down_) return false;
  return Engine::Current().DelayedCalls().AddUnlessSooner(*this, method, seconds);
}

void SceneBehaviour::CancelDelayedCalls() { Engine::Current().DelayedCalls().CancelAll(*this); }

bool SceneBehaviour::HasDelayedCalls() const { return Engine::Current().DelayedCalls().HasPending(*this); }
bool SceneBehaviour::HasDelayedCall(std::string_view method) const {
  return Engine::Current().DelayedCalls().HasPending(*this, method);
}

bool SceneBehaviour::CallByName(std::string_view name, const MessageArg& arg) {
  if (torn_down_) return false;
  const MethodTable::Call* call = ExposedMethods().FindMethod(name);
  if (!call) return false;
  Engine::Busy busy(Engine::Current());
  // A refused argument is logged but still counts as found, so false is left for an unknown name
  // or a torn-down behaviour.
  if (!(*call)(*this, arg)) {
    Log::Warning("Method \"{}\" of \"{}\" cannot take {}", name, Owner().Path(), DescribeMessageArg(arg));
  }
  return true;
}

}  // namespace engine
