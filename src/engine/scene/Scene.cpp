/*
 * Holds a scene's root objects in a vector and its physics world on the side. The sibling index
 * stored in each root has to equal its slot, so the methods here that add or remove a root also
 * renumber. When an object is re-parented, SceneObject hands it over through AdoptRoot and takes
 * it back out through ReleaseRoot. Physics makes the world on demand, whereas StepPhysics leaves a
 * scene without one alone.
 */
#include "engine/scene/Scene.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

PhysicsWorld& Scene::Physics() {
  if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
  return *physics_;
}

void Scene::StepPhysics(double scaled_seconds, const std::function<void()>& before_step) {
  if (physics_) physics_->Advance(scaled_seconds, before_step);
}

SceneObject& Scene::CreateObject(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(std::move(name), *this));
  roots_.back()->sibling_index_ = RootCount() - 1;
  return *roots_.back();
}

SceneObject* Scene::Root(int index) const {
  if (index < 0 || index >= RootCount()) return nullptr;
  return roots_[static_cast<size_t>(index)].get();
}

SceneObject* Scene::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // Roots may share a name, so a failed search below one goes on to the next: with two roots "A",
  // only the second holding "B", "A/B" is still found.
  for (const auto& root : roots_) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
  object->sibling_index_ = RootCount();
  roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& object) {
  const auto at = static_cast<size_t>(object.sibling_index_);
  // The stored index gives the slot directly; an object that has a parent or is not in that slot
  // yields nullptr and nothing changes.
  if (object.parent_ || at >= roots_.size() || roots_[at].get() != &object) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(roots_[at]);
  roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(at));
  // Taking slot 1 out of four moves the old 2 and 3 down to 1 and 2, so numbering restarts at the
  // gap.
  SceneObject::NumberSiblings(roots_, at);
  return owned;
}

}  // namespace engine
