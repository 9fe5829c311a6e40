#pragma once
// The engine: scenes, the frame function, time, routines, delayed calls, platform events.
//
// One frame, in this order (Engine::Step):
//   1. the clock advances (frame 0 runs at time 0); queued platform events are delivered:
//      posted work (taps, SDK callbacks handed over from other threads), pointer events,
//      application pause and focus changes
//   2. Start of every behaviour that is enabled and active and has not started
//   3. the physics step and its contacts (no physics world exists yet)
//   4. OnFrame of every started, enabled and active behaviour, in creation order
//   5. timed routines that are due (seconds, one frame, conditions), then delayed calls
//   6. immediate-mode GUI events (kGuiEventsPerFrame of them)
//   7. end-of-frame waits
//   8. deferred destruction
//   9. a requested scene load
// Scaled time stops at time scale 0; unscaled time does not.
//
// One engine exists at a time; game code reaches it through the static facades below
// (SceneLoader, FindInScene, GameTime, Application, ...), as it would on the device.

#include "engine/app/Application.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Clock.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/routine/DelayedCallQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
  // Loads a scene at once (the application's first scene, before the first frame).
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
  // Steps whole frames until `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);
  double FrameSecondsSetting() const { return settings_.frame_seconds; }

  // Work to run on the main thread at the next frame's event step; callable from any thread.
  void Post(std::function<void()> work);
  void PostPointer(PointerEvent event);
  void PostSuspend(bool paused);
  void PostFocus(bool has_focus);

  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void PersistAcrossScenes(SceneObject& object);

  Clock& GetClock() { return clock_; }
  Random& GetRandom() { return random_; }
  AppServices& App() { return app_; }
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
  const std::vector<SceneBehaviour*>& Behaviours() const { return behaviours_; }

 private:
  friend class SceneObject;
  friend class SceneBehaviour;

  void RegisterBehaviour(SceneBehaviour& behaviour);
  void UnregisterBehaviour(SceneBehaviour& behaviour);
  void QueueStart(SceneBehaviour& behaviour);

  void DeliverEvents();
  void DeliverPointer(const PointerEvent& event);
  void RunStarts();
  void RunFrames();
  void RunGui();
  void DestroyPending();
  void LoadPendingScene();
  void SwitchScene(const std::string& name);
  // Disables, tears down and frees an object and its descendants.
  void TearDownTree(SceneObject& object);
  void FreeObject(SceneObject& object);
  void CompactBehaviours();
  template <typename F>
  void ForEachLiveBehaviour(F&& fn);

  Settings settings_;
  Clock clock_;
  Random random_;
  AppServices app_;
  RoutineScheduler routines_;
  DelayedCallQueue delayed_calls_;

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  Scene persistent_{"PersistAcrossScenes"};
  std::string pending_scene_;
  CallbackList<const SceneLoadedEvent&> scene_loaded_;

  std::vector<SceneBehaviour*> behaviours_;
  bool behaviours_dirty_ = false;
  std::vector<Handle<SceneBehaviour>> start_queue_;
  std::vector<Handle<EngineObject>> destroy_queue_;

  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> delivering_;
  Handle<SceneObject> pointer_target_;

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
