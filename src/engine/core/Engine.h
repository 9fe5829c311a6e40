#pragma once
// The engine: scenes, the frame function, time, routines, delayed calls, platform events.
//
// One frame, in this order (Engine::Step):
//   1. the clock advances (frame 0 runs at time 0); the platform services run their steps
//      that are due, whose callbacks start on the SDKs' threads and run beside the rest of
//      this frame; queued platform events are delivered in the order they were posted: taps,
//      pointer events, application pause and focus changes, and what SDK callbacks started
//      before this event step handed over (the main thread waits for each callback at its
//      place in the queue); then lines other threads have logged
//   2. Start of every behaviour that is enabled and active and has not started
//   3. the physics steps of the active scene's world, then the persistent objects' world, each
//      followed by its contacts (engine/physics/PhysicsWorld.h: fixed steps on scaled time);
//      before each step of the active scene's world, OnFixedStep of every started, enabled
//      and active behaviour that overrides it, in creation order
//   4. OnFrame of every started, enabled and active behaviour, in creation order
//   5. timed routines that are due (seconds, one frame, conditions), then delayed calls
//   6. immediate-mode GUI events (kGuiEventsPerFrame of them)
//   7. end-of-frame waits
//   8. deferred destruction
//   9. a requested scene load
// Scaled time stops at time scale 0; unscaled time does not.
//
// The application paused: a delivered pause ends its frame at the event step, and from then
// on Step runs no frame (no Starts, physics, per-frame calls, routines, delayed calls, and no
// game time, scaled or unscaled) until a resume is posted. Each Step meanwhile advances only
// the device's real time (Clock::RealNow) and releases the platform services, so the SDKs'
// timelines, ad latency and the person closing an ad go on. Work posted meanwhile (SDK
// callbacks' hand-overs included) stays queued; the first frame after the resume is posted
// runs it in its order, so what completed while the game was away is there before the
// resume is delivered. Focus changes alone do not stop frames.
//
// One engine exists at a time; game code reaches it through the static facades below
// (SceneLoader, FindInScene, GameTime, Application, ...), as it would on the device.
//
// Threads: the thread that creates the engine is its main thread; everything here runs on it
// (every build stops when a facade is called on another). Other threads may only Post (or
// keep MainQueue() and post to it) and log. When the engine is destroyed, its platform
// services are shut down first (the SDK simulations join their threads), then ShuttingDown()
// runs, then the post queue closes (what is queued and every later post is dropped), then the
// scenes are torn down.
//
// Costs: a frame calls OnFrame and OnGui only on behaviours that override them; creating,
// destroying and unregistering behaviours is O(1) each (lists are compacted once a frame), so
// loading, unloading and destroying grow linearly with the number of objects.

#include "engine/app/Application.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/MethodTable.h"
#include "engine/core/PlatformService.h"
#include "engine/core/Random.h"
#include "engine/routine/DelayedCallQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/BehaviourList.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScreenOverlays.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore;
class SceneBehaviour;
class Text;
class Button;

enum class PointerPhase { Press, Drag, Release };

struct PointerEvent {
  PointerPhase phase;
  float x;
  float y;
};

// What happened that a person would notice; the headless player prints it.
class EngineObserver {
 public:
  virtual ~EngineObserver() = default;
  virtual void OnSceneLoaded(const Scene&) {}
  // An object's own active flag changed in a live scene.
  virtual void OnActiveChanged(const SceneObject&) {}
  virtual void OnTextChanged(const Text&) {}
  virtual void OnInteractableChanged(const Button&) {}
  virtual void OnUrlOpened(std::string_view) {}
  virtual void OnQuit() {}
};

class Engine {
 public:
  static constexpr int kGuiEventsPerFrame = 2;

  struct Settings {
    double frame_seconds = 1.0 / 60.0;
    std::uint32_t seed = 0;
  };

  explicit Engine(Settings settings);
  Engine() : Engine(Settings{}) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  std::vector<std::string> SceneNames() const;
  // Loads a scene at once (the application's first scene, before the first frame). Refused,
  // with an error in the log, wherever a scene or the engine is being built, run or torn
  // down (a frame, a scene load, a behaviour's hook, routine or call by name between frames,
  // the engine's destruction): it would free its caller.
  bool LoadSceneNow(std::string_view name);
  // Loads at the end of the current frame; an unknown name logs an error and changes nothing.
  bool RequestSceneLoad(std::string_view name);
  Scene* ActiveScene() { return active_.get(); }
  std::string_view ActiveSceneName() const;
  // Holds the objects marked PersistAcrossScenes.
  Scene& PersistentScene() { return persistent_; }
  CallbackList<const SceneLoadedEvent&>& SceneLoaded() { return scene_loaded_; }

  // Frames.
  void Step();
  void StepFrames(int frames);
  // Steps whole frames until `seconds` of unscaled time have passed (the nearest whole
  // number of frames, and at least one for any positive time).
  void StepSeconds(double seconds);
  long long FramesFor(double seconds) const;
  double FrameSecondsSetting() const { return settings_.frame_seconds; }

  // Work to run on the main thread at the next frame's event step; callable from any thread.
  // Dropped once the engine is being destroyed.
  void Post(std::function<void()> work);
  // The same, for work on one object: it runs only if the target still lives then. The
  // handle is copied on the posting thread and tested on the main thread only.
  template <typename T, typename F>
    requires std::invocable<F&, T&>
  void Post(Handle<T> target, F work) {
    Post([target = std::move(target), work = std::move(work)]() mutable {
      if (T* t = target.Get()) work(*t);
    });
  }
  // The queue behind Post, for threads that may outlive the engine.
  const std::shared_ptr<MainThreadQueue>& MainQueue() const { return posted_; }
  // Runs first as the engine is destroyed, on the main thread: stop and join other threads here.
  CallbackList<>& ShuttingDown() { return shutting_down_; }
  // A press goes to the topmost touch target under it (engine/ui/TouchTargets.h); its drag and
  // release follow it there.
  void PostPointer(PointerEvent event);
  // The application goes to the background / comes back; main thread only, since the
  // platform services hear of it first (PlatformService::OnSuspendPosted). Once a pause is
  // delivered, no frame runs until a resume is posted (see Step).
  void PostSuspend(bool paused);
  // True from the delivery of a pause to the delivery of its resume (a pause within a pause,
  // such as going to the background behind a full-screen ad, needs its own resume).
  bool Suspended() const { return suspensions_ > 0; }
  // Paused with no resume posted: no frame runs, and the game's window takes no touch.
  bool Away() const { return Suspended() && resumes_posted_ == 0; }
  void PostFocus(bool has_focus);
  // The application's process ends here, as when the system kills it: what was posted to it
  // and has not run never runs, and the pause it was in goes with it, so frames run again (a
  // new process starts in the foreground). Closing its scenes and starting the next process
  // are the caller's (the player's relaunch).
  void EndProcess();

  // Platform services, owned by the engine (see PlatformService.h): released at every
  // event step in the order added, shut down before the scenes are torn down.
  PlatformService& AddService(std::unique_ptr<PlatformService> service);
  template <typename T>
  T* Service() const {
    for (const auto& s : services_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void PersistAcrossScenes(SceneObject& object);

  Clock& GetClock() { return clock_; }
  Random& GetRandom() { return random_; }
  AppServices& App() { return app_; }
  // What the platform draws above every canvas; it takes every touch.
  ScreenOverlays& Overlays() { return overlays_; }
  RoutineScheduler& Routines() { return routines_; }
  DelayedCallQueue& DelayedCalls() { return delayed_calls_; }

  // The preference store the game saves into; an in-memory one until one is set.
  PreferenceStore& Preferences();
  void SetPreferences(PreferenceStore* store);
  // Saves what the store has not saved and flushes it, as the platform's store does when
  // the application pauses, loses focus or quits (after the behaviours heard of it).
  void PersistPreferences();

  void AddObserver(EngineObserver* observer);
  void RemoveObserver(EngineObserver* observer);
  template <typename F>
  void Notify(F&& fn) {
    for (EngineObserver* o : observers_) fn(*o);
  }

  // Every live behaviour, in creation order (entries may be null while a frame runs).
  const std::vector<SceneBehaviour*>& Behaviours() const { return behaviours_.Items(); }

  // The components of one type that FindInScene::First looks through, with its last answer.
  ComponentIndex::Entry& ComponentsOfType(int slot, ComponentIndex::Test test);
  // Changes whenever what FindInScene::First could answer may change: a component added or
  // destroyed, an object activated, deactivated, moved or destroyed, a scene loaded.
  unsigned long long HierarchyVersion() const { return hierarchy_version_; }
  void HierarchyChanged() { ++hierarchy_version_; }

 private:
  friend class SceneObject;
  friend class SceneBehaviour;

  void RegisterBehaviour(SceneBehaviour& behaviour);
  void UnregisterBehaviour(SceneBehaviour& behaviour);
  void ComponentAdded(Component& component);
  void QueueStart(SceneBehaviour& behaviour);

  void StepWhileSuspended();
  void ReleaseServices();
  void DeliverEvents();
  void DeliverPointer(const PointerEvent& event);
  void RunStarts();
  void RunFrames();
  void RunGui();
  void DestroyPending();
  void LoadPendingScene();
  void SwitchScene(const std::string& name);
  // Disables, then tears down an object and its descendants, including objects its hooks
  // create meanwhile.
  void TearDownTree(SceneObject& object);
  // Disables, then tears down, the behaviours under the roots that `roots()` returns and
  // `keep` accepts, again while hooks add more.
  template <typename Roots, typename Keep>
  static void DisableThenTearDown(Roots roots, Keep keep);
  // Frees the objects torn down in this step, leaving each parent in one pass.
  void FreeTornDown(std::vector<SceneObject*>& objects);
  void CompactBehaviours();
  template <typename F>
  void ForEachLiveBehaviour(F&& fn);

  Settings settings_;
  Clock clock_;
  Random random_;
  AppServices app_;
  ScreenOverlays overlays_;
  RoutineScheduler routines_;
  DelayedCallQueue delayed_calls_;

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  Scene persistent_{"PersistAcrossScenes"};
  Scene* loading_ = nullptr;  // the scene whose builder runs
  std::string pending_scene_;
  CallbackList<const SceneLoadedEvent&> scene_loaded_;
  // Marks a stretch in which a scene or the engine is being built, run or torn down: a
  // frame, a scene load, a behaviour's code called between frames, the engine's destruction.
  // Loading a scene at once then would free a caller further up the stack.
  class Busy {
   public:
    explicit Busy(Engine& engine) : busy_(engine.busy_) { ++busy_; }
    ~Busy() { --busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    int& busy_;
  };
  int busy_ = 0;
  bool destroying_ = false;
  unsigned long long hierarchy_version_ = 1;
  int suspensions_ = 0;     // pauses delivered and not yet resumed
  int resumes_posted_ = 0;  // resumes posted and not yet delivered

  BehaviourList behaviours_{BehaviourList::kAll};
  BehaviourList frame_behaviours_{BehaviourList::kFrame};
  BehaviourList gui_behaviours_{BehaviourList::kGui};
  BehaviourList fixed_step_behaviours_{BehaviourList::kFixedStep};
  ComponentIndex components_;
  std::vector<Handle<SceneBehaviour>> start_queue_;
  std::vector<Handle<EngineObject>> destroy_queue_;
  std::vector<Handle<EngineObject>> destroy_batch_;
  std::vector<SceneObject*> torn_down_;

  std::shared_ptr<MainThreadQueue> posted_ = std::make_shared<MainThreadQueue>();
  CallbackList<> shutting_down_;
  Handle<SceneObject> pointer_target_;

  // Runs OnFixedStep of the started behaviours before each physics step of the active scene.
  std::function<void()> fixed_step_;
  std::vector<std::unique_ptr<PlatformService>> services_;
  bool services_shut_down_ = false;

  std::unique_ptr<PreferenceStore> own_preferences_;
  PreferenceStore* preferences_ = nullptr;
  std::vector<EngineObserver*> observers_;
};

// Static facades, as the game calls them.
class SceneLoader {
 public:
  static bool Load(std::string_view name) { return Engine::Current().RequestSceneLoad(name); }
  static std::string_view ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
};

class GameTime {
 public:
  static double Now() { return Engine::Current().GetClock().Now(); }
  static double FrameSeconds() { return Engine::Current().GetClock().FrameSeconds(); }
  static double UnscaledFrameSeconds() { return Engine::Current().GetClock().UnscaledFrameSeconds(); }
  static long long FrameCount() { return Engine::Current().GetClock().FrameCount(); }
  static float Scale() { return Engine::Current().GetClock().TimeScale(); }
  static void SetScale(float scale) { Engine::Current().GetClock().SetTimeScale(scale); }
};

class RandomNumbers {
 public:
  static int Range(int min, int max_exclusive) { return Engine::Current().GetRandom().Range(min, max_exclusive); }
  static float Range(float min, float max) { return Engine::Current().GetRandom().Range(min, max); }
  static float Value() { return Engine::Current().GetRandom().Value(); }
};

inline void Destroy(SceneObject& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void PersistAcrossScenes(SceneObject& object) { Engine::Current().PersistAcrossScenes(object); }
inline PreferenceStore& Preferences() { return Engine::Current().Preferences(); }

// Calls `method` on every behaviour of `target` that exposes it; nothing when none does.
void NamedMessage(SceneObject& target, std::string_view method, const MessageArg& arg = {});

}  // namespace engine
