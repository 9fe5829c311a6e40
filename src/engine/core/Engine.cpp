#include "engine/core/Engine.h"

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
Engine* g_current = nullptr;

template <typename F>
void VisitTree(SceneObject& object, F& fn) {
  fn(object);
  SceneObject::ChildWalk walk(object);
  for (int i = 0; i < object.ChildCount(); ++i) VisitTree(*object.Child(i), fn);
}

// The roots as they are now: hooks may move roots (PersistAcrossScenes) during a walk.
std::vector<Handle<SceneObject>> RootsOf(const Scene& scene) {
  std::vector<Handle<SceneObject>> roots;
  roots.reserve(static_cast<size_t>(scene.RootCount()));
  for (int i = 0; i < scene.RootCount(); ++i) roots.emplace_back(scene.Root(i));
  return roots;
}

template <typename F>
void ForEachBehaviourIn(SceneObject& object, F fn) {
  auto visit = [&](SceneObject& o) {
    for (size_t i = 0; i < o.Components().size(); ++i) {
      if (auto* b = dynamic_cast<SceneBehaviour*>(o.Components()[i].get())) fn(*b);
    }
  };
  VisitTree(object, visit);
}
}  // namespace

Engine::Engine(Settings settings)
    : settings_(settings), random_(settings.seed), routines_(clock_), delayed_calls_(clock_) {
  if (g_current) {
    std::fprintf(stderr, "fatal: a second engine was created while one exists\n");
    std::abort();
  }
  g_current = this;
  persistent_.live_ = true;
}

Engine::~Engine() {
  // Tear everything down while the engine still answers the behaviours' calls.
  if (active_) {
    for (const auto& root : RootsOf(*active_)) {
      if (SceneObject* r = root.Get()) TearDownTree(*r);
    }
    active_.reset();
  }
  for (const auto& root : RootsOf(persistent_)) {
    if (SceneObject* r = root.Get()) TearDownTree(*r);
  }
  persistent_.roots_.clear();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: the engine was used before it was created\n");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// ---- scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

std::string_view Engine::ActiveSceneName() const { return active_ ? std::string_view(active_->Name()) : ""; }

bool Engine::RequestSceneLoad(std::string_view name) {
  if (!HasScene(name)) {
    std::string known;
    for (const auto& [n, b] : builders_) known += (known.empty() ? "" : ", ") + n;
    Log::Error("Scene \"{}\" cannot be loaded: no scene of that name exists (scenes: {}); staying in \"{}\"", name,
               known, ActiveSceneName());
    return false;
  }
  pending_scene_ = std::string(name);
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!RequestSceneLoad(name)) return false;
  LoadPendingScene();
  CompactBehaviours();
  return true;
}

void Engine::LoadPendingScene() {
  if (pending_scene_.empty()) return;
  std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  SwitchScene(name);
}

void Engine::SwitchScene(const std::string& name) {
  if (active_) {
    std::unique_ptr<Scene> old = std::move(active_);
    const std::vector<Handle<SceneObject>> roots = RootsOf(*old);
    // Every object is disabled before any is torn down, as one scene ends.
    for (const auto& root : roots) {
      if (SceneObject* r = root.Get(); r && &r->GetScene() == old.get()) {
        ForEachBehaviourIn(*r, [](SceneBehaviour& b) { b.ObjectDeactivated(); });
      }
    }
    for (const auto& root : roots) {
      if (SceneObject* r = root.Get(); r && &r->GetScene() == old.get()) TearDownTree(*r);
    }
    old->live_ = false;
  }
  auto scene = std::make_unique<Scene>(name);
  builders_.find(name)->second(*scene);
  active_ = std::move(scene);
  active_->live_ = true;
  // Created and enabled in hierarchy order; Starts come before their first frame.
  auto activate = [](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (size_t c = 0; c < o.Components().size(); ++c) {
      if (auto* b = dynamic_cast<SceneBehaviour*>(o.Components()[c].get())) b->ObjectActivated();
    }
  };
  for (const auto& root : RootsOf(*active_)) {
    if (SceneObject* r = root.Get()) VisitTree(*r, activate);
  }
  Notify([&](EngineObserver& o) { o.OnSceneLoaded(*active_); });
  scene_loaded_.Invoke(SceneLoadedEvent{name});
}

void Engine::PersistAcrossScenes(SceneObject& object) {
  SceneObject& root = object.Root();
  if (&root.GetScene() == &persistent_) return;
  std::unique_ptr<SceneObject> owned = root.GetScene().ReleaseRoot(root);
  if (!owned) return;
  root.SetSceneRecursive(persistent_);
  persistent_.AdoptRoot(std::move(owned));
}

// ---- frames ----

void Engine::Step() {
  clock_.BeginFrame(settings_.frame_seconds);
  DeliverEvents();
  RunStarts();
  // The physics step and its contacts come here once a physics world exists.
  RunFrames();
  routines_.ResumeDue();
  delayed_calls_.FireDue();
  RunGui();
  routines_.ResumeEndOfFrame();
  DestroyPending();
  LoadPendingScene();
  CompactBehaviours();
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
  const long long frames = std::llround(seconds / settings_.frame_seconds);
  for (long long i = 0; i < frames; ++i) Step();
}

void Engine::DeliverEvents() {
  {
    std::lock_guard lock(posted_mutex_);
    delivering_.swap(posted_);
  }
  for (auto& work : delivering_) work();
  delivering_.clear();
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(work));
}

void Engine::PostPointer(PointerEvent event) {
  Post([this, event] { DeliverPointer(event); });
}

void Engine::PostSuspend(bool paused) {
  Post([this, paused] { ForEachLiveBehaviour([&](SceneBehaviour& b) { b.OnSuspend(paused); }); });
  if (paused) Post([this] { PersistPreferences(); });  // after the behaviours saved what they keep
}

void Engine::PostFocus(bool has_focus) {
  Post([this, has_focus] { ForEachLiveBehaviour([&](SceneBehaviour& b) { b.OnFocusChanged(has_focus); }); });
  if (!has_focus) Post([this] { PersistPreferences(); });
}

template <typename F>
void Engine::ForEachLiveBehaviour(F&& fn) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    SceneBehaviour* b = behaviours_[i];
    if (b && b->enabled_called_) fn(*b);
  }
}

void Engine::DeliverPointer(const PointerEvent& event) {
  if (event.phase == PointerPhase::Press) {
    // The last hit in drawing order (depth first, later siblings on top) takes the press.
    SceneObject* hit = nullptr;
    auto probe = [&](SceneObject& o) {
      if (!o.ActiveInHierarchy()) return;
      const ScreenRect* rect = o.GetComponent<ScreenRect>();
      if (rect && rect->Contains(event.x, event.y) && TakesInput(o)) hit = &o;
    };
    if (active_) {
      for (int i = 0; i < active_->RootCount(); ++i) VisitTree(*active_->Root(i), probe);
    }
    for (int i = 0; i < persistent_.RootCount(); ++i) VisitTree(*persistent_.Root(i), probe);
    pointer_target_ = hit;
  }
  SceneObject* target = pointer_target_.Get();
  if (!target) return;
  for (size_t i = 0; i < target->Components().size(); ++i) {
    auto* b = dynamic_cast<SceneBehaviour*>(target->Components()[i].get());
    if (!b || !b->enabled_called_) continue;
    switch (event.phase) {
      case PointerPhase::Press: b->OnPointerDown(event); break;
      case PointerPhase::Drag: b->OnPointerDrag(event); break;
      case PointerPhase::Release: b->OnPointerUp(event); break;
    }
  }
  if (event.phase == PointerPhase::Release) pointer_target_.Reset();
}

void Engine::RunStarts() {
  // Indices: a Start may activate objects whose Starts then run in this same step.
  for (size_t i = 0; i < start_queue_.size(); ++i) {
    SceneBehaviour* b = start_queue_[i].Get();
    if (!b) continue;
    b->start_queued_ = false;
    if (b->started_ || !b->enabled_called_) continue;
    b->RunStart();
  }
  start_queue_.clear();
}

void Engine::RunFrames() {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    SceneBehaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabled_called_) b->OnFrame();
  }
}

void Engine::RunGui() {
  for (int event = 0; event < kGuiEventsPerFrame; ++event) {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
      SceneBehaviour* b = behaviours_[i];
      if (b && b->started_ && b->enabled_called_) b->OnGui();
    }
  }
}

void Engine::RegisterBehaviour(SceneBehaviour& behaviour) { behaviours_.push_back(&behaviour); }

void Engine::UnregisterBehaviour(SceneBehaviour& behaviour) {
  auto it = std::find(behaviours_.begin(), behaviours_.end(), &behaviour);
  if (it != behaviours_.end()) {
    *it = nullptr;
    behaviours_dirty_ = true;
  }
}

void Engine::CompactBehaviours() {
  if (!behaviours_dirty_) return;
  std::erase(behaviours_, nullptr);
  behaviours_dirty_ = false;
}

void Engine::QueueStart(SceneBehaviour& behaviour) {
  if (behaviour.start_queued_ || behaviour.started_) return;
  behaviour.start_queued_ = true;
  start_queue_.emplace_back(&behaviour);
}

// ---- destruction ----

void Engine::Destroy(SceneObject& object) {
  if (object.destroy_requested_) return;
  object.destroy_requested_ = true;
  destroy_queue_.emplace_back(Handle<EngineObject>(&object));
}

void Engine::Destroy(Component& component) { destroy_queue_.emplace_back(Handle<EngineObject>(&component)); }

void Engine::DestroyPending() {
  // Teardown hooks may destroy more; those go in the same step.
  while (!destroy_queue_.empty()) {
    std::vector<Handle<EngineObject>> batch;
    batch.swap(destroy_queue_);
    for (const auto& handle : batch) {
      EngineObject* target = handle.Get();
      if (!target) continue;
      if (auto* object = dynamic_cast<SceneObject*>(target)) {
        TearDownTree(*object);
        FreeObject(*object);
      } else if (auto* component = dynamic_cast<Component*>(target)) {
        SceneObject& owner = component->Owner();
        if (auto* b = dynamic_cast<SceneBehaviour*>(component)) {
          b->TearDown();
        } else {
          component->MarkTornDown();
        }
        std::erase_if(owner.components_, [&](const auto& c) { return c.get() == component; });
      }
    }
  }
}

void Engine::TearDownTree(SceneObject& object) {
  ForEachBehaviourIn(object, [](SceneBehaviour& b) { b.ObjectDeactivated(); });
  ForEachBehaviourIn(object, [](SceneBehaviour& b) { b.TearDown(); });
  auto mark = [](SceneObject& o) {
    for (const auto& c : o.Components()) c->MarkTornDown();
    o.MarkTornDown();
  };
  VisitTree(object, mark);
}

void Engine::FreeObject(SceneObject& object) {
  std::unique_ptr<SceneObject> owned = object.DetachFromParent();
  owned.reset();
}

// ---- services ----

PreferenceStore& Engine::Preferences() {
  if (!preferences_) {
    own_preferences_ = PreferenceStore::OpenInMemory();
    preferences_ = own_preferences_.get();
  }
  return *preferences_;
}

void Engine::SetPreferences(PreferenceStore* store) { preferences_ = store; }

void Engine::PersistPreferences() {
  if (preferences_) preferences_->Flush();
}

void Engine::AddObserver(EngineObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void Engine::RemoveObserver(EngineObserver* observer) { std::erase(observers_, observer); }

void NamedMessage(SceneObject& target, std::string_view method, const MessageArg& arg) {
  for (size_t i = 0; i < target.Components().size(); ++i) {
    if (auto* b = dynamic_cast<SceneBehaviour*>(target.Components()[i].get())) b->CallByName(method, arg);
  }
}

}  // namespace engine
