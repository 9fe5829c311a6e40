#include "engine/core/Engine.h"

#include "engine/core/MainThread.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/TouchTargets.h"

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
  main_thread::Claim();
  persistent_.live_ = true;
  fixed_step_ = [this] {
    const std::vector<SceneBehaviour*>& list = fixed_step_behaviours_.Items();
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
      SceneBehaviour* b = list[i];
      if (b && b->started_ && b->enabled_called_) b->OnFixedStep();
    }
  };
}

Engine::~Engine() {
  Busy busy(*this);
  destroying_ = true;
  // Other threads stop first, so that nothing posts into a half-destroyed engine: the
  // platform services' threads are joined, then whatever else asked to hear of it.
  services_shut_down_ = true;
  for (auto& service : services_) service->Shutdown();
  shutting_down_.Invoke();
  posted_->Close();
  Log::DeliverQueued();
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
  Log::DeliverQueued();
  services_.clear();
  main_thread::Release();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: the engine was used before it was created\n");
    std::abort();
  }
  main_thread::Check("the engine (Engine::Current, GameTime, FindInScene, the preference store)");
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
  if (destroying_) {
    Log::Error("Scene \"{}\" cannot be loaded: the engine is being destroyed", name);
    return false;
  }
  if (busy_ > 0) {
    Log::Error("Scene \"{}\" cannot be loaded at once while a frame, a scene load or a behaviour's code runs; use "
               "SceneLoader::Load, which loads it at the end of the frame",
               name);
    return false;
  }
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
  Busy busy(*this);
  if (active_) {
    std::unique_ptr<Scene> old = std::move(active_);
    // Every object is disabled before any is torn down, as one scene ends. Teardown hooks may
    // create objects in the old scene: they are disabled and torn down in a further pass.
    DisableThenTearDown([&] { return RootsOf(*old); }, [&](SceneObject& r) { return &r.GetScene() == old.get(); });
    for (const auto& root : RootsOf(*old)) {
      if (SceneObject* r = root.Get()) TearDownTree(*r);  // marks what is left
    }
    old->live_ = false;
  }
  auto scene = std::make_unique<Scene>(name);
  loading_ = scene.get();
  builders_.find(name)->second(*scene);
  loading_ = nullptr;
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
  components_.Sweep();
  HierarchyChanged();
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
  HierarchyChanged();
}

// ---- frames ----

void Engine::Step() {
  main_thread::Check("Engine::Step");
  if (Away()) {
    StepWhileSuspended();
    return;
  }
  Busy busy(*this);
  clock_.BeginFrame(settings_.frame_seconds);
  DeliverEvents();
  if (Suspended()) return;  // the pause was delivered: this frame ends at its event step
  RunStarts();
  if (active_) active_->StepPhysics(clock_.FrameSeconds(), fixed_step_);
  persistent_.StepPhysics(clock_.FrameSeconds());
  RunFrames();
  routines_.ResumeDue();
  delayed_calls_.FireDue();
  RunGui();
  routines_.ResumeEndOfFrame();
  DestroyPending();
  LoadPendingScene();
  CompactBehaviours();
}

void Engine::StepWhileSuspended() {
  // No frame: only the device's time goes on, and the platform services with it. What they
  // hand over waits in the queue until the resume is posted.
  clock_.AdvanceRealTime(settings_.frame_seconds);
  ReleaseServices();
  Log::DeliverQueued();
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

long long Engine::FramesFor(double seconds) const {
  if (!(seconds > 0)) return 0;
  return std::max(1LL, std::llround(seconds / settings_.frame_seconds));
}

void Engine::StepSeconds(double seconds) {
  const long long frames = FramesFor(seconds);
  for (long long i = 0; i < frames; ++i) Step();
}

void Engine::ReleaseServices() {
  const double now = clock_.RealNow();
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->ReleaseDue(now);
}

void Engine::DeliverEvents() {
  // Callbacks the services start now run beside this frame; their hand-overs are drained at
  // the next event step.
  const std::uint64_t started_now = posted_->NextSlotNumber();
  ReleaseServices();
  // A pause delivered with no resume behind it ends the event step; the rest waits for that resume.
  posted_->RunPosted(started_now, [this] { return Away(); });
  Log::DeliverQueued();
}

void Engine::Post(std::function<void()> work) { posted_->Post(std::move(work)); }

void Engine::PostPointer(PointerEvent event) {
  // While the application is paused its window is not the one being touched (the ad on top,
  // or the phone's home screen, is): the touch never reaches the game.
  if (Away()) return;
  Post([this, event] { DeliverPointer(event); });
}

void Engine::PostSuspend(bool paused) {
  main_thread::Check("Engine::PostSuspend");
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnSuspendPosted(paused);
  if (!paused) ++resumes_posted_;
  Post([this, paused] {
    if (paused) {
      ++suspensions_;
    } else {
      --resumes_posted_;
      if (suspensions_ > 0) --suspensions_;
    }
    ForEachLiveBehaviour([&](SceneBehaviour& b) { b.OnSuspend(paused); });
    if (paused) PersistPreferences();  // after the behaviours saved what they keep
  });
}

void Engine::EndProcess() {
  main_thread::Check("Engine::EndProcess");
  posted_->DropQueued();
  suspensions_ = 0;
  resumes_posted_ = 0;
}

void Engine::PostFocus(bool has_focus) {
  Post([this, has_focus] { ForEachLiveBehaviour([&](SceneBehaviour& b) { b.OnFocusChanged(has_focus); }); });
  if (!has_focus) Post([this] { PersistPreferences(); });
}

template <typename F>
void Engine::ForEachLiveBehaviour(F&& fn) {
  const std::vector<SceneBehaviour*>& all = behaviours_.Items();
  const size_t count = all.size();
  for (size_t i = 0; i < count; ++i) {
    SceneBehaviour* b = all[i];
    if (b && b->enabled_called_) fn(*b);
  }
}

void Engine::DeliverPointer(const PointerEvent& event) {
  if (event.phase == PointerPhase::Press) pointer_target_ = TopmostTouchTarget(*this, event.x, event.y).object;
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
  // Indices and a count taken first: behaviours added during the step start next frame, and
  // the list may grow (and move) under a hook.
  const std::vector<SceneBehaviour*>& list = frame_behaviours_.Items();
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    SceneBehaviour* b = list[i];
    if (b && b->started_ && b->enabled_called_) b->OnFrame();
  }
}

void Engine::RunGui() {
  const std::vector<SceneBehaviour*>& list = gui_behaviours_.Items();
  for (int event = 0; event < kGuiEventsPerFrame; ++event) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
      SceneBehaviour* b = list[i];
      if (b && b->started_ && b->enabled_called_) b->OnGui();
    }
  }
}

void Engine::RegisterBehaviour(SceneBehaviour& behaviour) {
  behaviours_.Add(behaviour);
  if (behaviour.hooks_ & SceneBehaviour::kHookFrame) frame_behaviours_.Add(behaviour);
  if (behaviour.hooks_ & SceneBehaviour::kHookGui) gui_behaviours_.Add(behaviour);
  if (behaviour.hooks_ & SceneBehaviour::kHookFixedStep) fixed_step_behaviours_.Add(behaviour);
}

void Engine::UnregisterBehaviour(SceneBehaviour& behaviour) {
  behaviours_.Remove(behaviour);
  frame_behaviours_.Remove(behaviour);
  gui_behaviours_.Remove(behaviour);
  fixed_step_behaviours_.Remove(behaviour);
}

void Engine::CompactBehaviours() {
  behaviours_.Compact();
  frame_behaviours_.Compact();
  gui_behaviours_.Compact();
  fixed_step_behaviours_.Compact();
}

void Engine::ComponentAdded(Component& component) {
  components_.Added(component);
  HierarchyChanged();
}

ComponentIndex::Entry& Engine::ComponentsOfType(int slot, ComponentIndex::Test test) {
  return components_.Of(slot, test, [this](const std::function<void(Component&)>& fn) {
    auto visit = [&](SceneObject& o) {
      for (const auto& c : o.Components()) fn(*c);
    };
    for (Scene* scene : {active_.get(), &persistent_, loading_}) {
      if (!scene) continue;
      for (int i = 0; i < scene->RootCount(); ++i) VisitTree(*scene->Root(i), visit);
    }
  });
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
  // Teardown hooks may destroy more; those go in the same step. Objects are freed together
  // at the end, each parent's children compacted once.
  while (!destroy_queue_.empty()) {
    destroy_batch_.swap(destroy_queue_);
    for (const auto& handle : destroy_batch_) {
      EngineObject* target = handle.Get();
      if (!target) continue;
      if (auto* object = dynamic_cast<SceneObject*>(target)) {
        TearDownTree(*object);
        torn_down_.push_back(object);
      } else if (auto* component = dynamic_cast<Component*>(target)) {
        SceneObject& owner = component->Owner();
        if (auto* b = dynamic_cast<SceneBehaviour*>(component)) {
          b->TearDown();
        } else {
          component->MarkTornDown();
        }
        std::erase_if(owner.components_, [&](const auto& c) { return c.get() == component; });
        components_.Died(1);
        HierarchyChanged();
      }
    }
    destroy_batch_.clear();
  }
  if (!torn_down_.empty()) FreeTornDown(torn_down_);
}

template <typename Roots, typename Keep>
void Engine::DisableThenTearDown(Roots roots, Keep keep) {
  // Every behaviour is disabled before any is torn down; a pass that tore down nothing new
  // ends it (teardown hooks may create objects or components under the roots).
  for (size_t torn = 0, seen = 0;; seen = torn) {
    const std::vector<Handle<SceneObject>> list = roots();
    for (const auto& handle : list) {
      if (SceneObject* r = handle.Get(); r && keep(*r)) {
        ForEachBehaviourIn(*r, [](SceneBehaviour& b) { b.ObjectDeactivated(); });
      }
    }
    for (const auto& handle : list) {
      if (SceneObject* r = handle.Get(); r && keep(*r)) {
        ForEachBehaviourIn(*r, [&](SceneBehaviour& b) {
          if (!b.torn_down_) ++torn;
          b.TearDown();
        });
      }
    }
    if (torn == seen) break;
  }
}

void Engine::TearDownTree(SceneObject& object) {
  // Hooks may add children or components meanwhile.
  const Handle<SceneObject> root(&object);
  DisableThenTearDown([&] { return std::vector<Handle<SceneObject>>{root}; }, [](SceneObject&) { return true; });
  size_t died = 0;
  auto mark = [&died](SceneObject& o) {
    for (const auto& c : o.Components()) c->MarkTornDown();
    died += o.Components().size();
    o.MarkTornDown();
  };
  VisitTree(object, mark);
  components_.Died(died);
  HierarchyChanged();
}

void Engine::FreeTornDown(std::vector<SceneObject*>& objects) {
  // Flag first, then leave each parent (or scene) in one pass: destroying many siblings
  // costs one walk of their parent's children, not one per sibling.
  std::vector<std::unique_ptr<SceneObject>> freed;
  freed.reserve(objects.size());
  for (SceneObject* o : objects) o->free_pending_ = true;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto& child : list) {
      if (child && child->free_pending_) {
        child->free_pending_ = false;  // taken once, even when its parent is listed twice
        freed.push_back(std::move(child));
      }
    }
    std::erase(list, nullptr);
    SceneObject::NumberSiblings(list);
  };
  for (SceneObject* o : objects) {
    if (!o->free_pending_) continue;  // already taken with a sibling
    if (SceneObject* parent = o->parent_) {
      take(parent->children_);
    } else {
      take(o->scene_->roots_);
    }
  }
  objects.clear();
  freed.clear();
}

// ---- services ----

PlatformService& Engine::AddService(std::unique_ptr<PlatformService> service) {
  services_.push_back(std::move(service));
  PlatformService& added = *services_.back();
  if (services_shut_down_) added.Shutdown();
  return added;
}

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
