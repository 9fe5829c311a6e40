/*
 * Keeps the object tree consistent while objects are activated, moved and given components. State
 * flows downwards: a change of the active flag or of the pose is applied to the object, told to
 * its watching components, then passed to its children, and a subtree already in the wanted state
 * is skipped. Hooks run in the middle of these walks and may change the tree, so loops go by index
 * and SetParent refuses moves that would disturb a walk. Ownership travels as a unique_ptr between
 * the parent's child list and the scene's roots, with sibling indices renumbered on the way.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBehaviour.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, then components, while this object is still whole.
  children_.clear();
  // Implicit destruction would run in reverse order of declaration, with transform_ gone before
  // the components and the children last.
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (active == active_self_) return;
  active_self_ = active;
  // A root counts as having an active parent. Below an inactive parent only active_self_ changes,
  // yet observers of a live scene are still notified.
  RefreshActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
  if (scene_->IsLive()) {
    if (Engine* engine = Engine::TryCurrent()) engine->Notify([&](EngineObserver& o) { o.OnActiveChanged(*this); });
  }
}

void SceneObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  TellWatchers(OwnerChange::Layer);
}

void SceneObject::PoseChanged() {
  // A stale transform is expected to have only stale descendants, since Refresh brings the parent
  // up to date before the child. Stopping here makes repeated moves cheap, and watchers hear of
  // the first move only, until somebody reads the pose again.
  if (transform_.stale_) return;
  transform_.stale_ = true;
  TellWatchers(OwnerChange::WorldPose);
  for (const auto& child : children_) child->PoseChanged();
}

void SceneObject::TellWatchers(OwnerChange change) {
  if (watchers_ == 0) return;
  // OnOwnerChanged must not add components to this object: growing the vector would invalidate
  // this loop.
  for (const auto& c : components_) {
    if (c->watches_owner_) c->OnOwnerChanged(change);
  }
}

void SceneObject::RefreshActiveInHierarchy(bool parent_active) {
  const bool now = active_self_ && parent_active;
  // Descendants depend on this object only through this flag, so when it stays the same the whole
  // subtree can be skipped.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  TellWatchers(OwnerChange::ActiveInHierarchy);
  if (Engine* engine = Engine::TryCurrent()) engine->HierarchyChanged();
  if (scene_->IsLive()) {
    // Indices, not iterators: a hook may add components or children.
    for (size_t i = 0; i < components_.size() && active_in_hierarchy_ == now; ++i) {
      if (auto* b = dynamic_cast<SceneBehaviour*>(components_[i].get())) {
        if (now) {
          b->ObjectActivated();
        } else {
          b->ObjectDeactivated();
        }
      }
    }
  }
  ChildWalk walk(*this);
  // Passes the current flag rather than `now`, which a hook may have overturned. Children that
  // already match, such as ones just made by CreateChild, return at once.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(active_in_hierarchy_);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Takes one name per pass and goes into the first child that matches, without trying later
// children of the same name. "Arm/Hand" moves to "Arm", then to "Hand"; an empty path never leaves
// this object and gives nullptr.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->Name() == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<SceneObject*>(current);
}

void SceneObject::NumberSiblings(std::vector<std::unique_ptr<SceneObject>>& list, size_t from) {
  for (size_t i = from; i < list.size(); ++i) list[i]->sibling_index_ = static_cast<int>(i);
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name), *scene_);
  child->parent_ = this;
  // Copied without running hooks, as the new child has no components yet.
  child->active_in_hierarchy_ = active_in_hierarchy_;
  child->sibling_index_ = ChildCount();
  children_.push_back(std::move(child));
  return *children_.back();
}

// The caller receives the only ownership and must store it, or the object and its subtree are
// destroyed. The slot is taken from sibling_index_ unchecked, so that index has to be correct for
// every child.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  if (!parent_) return scene_->ReleaseRoot(*this);
  auto& siblings = parent_->children_;
  const auto at = static_cast<size_t>(sibling_index_);
  std::unique_ptr<SceneObject> owned = std::move(siblings[at]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
  NumberSiblings(siblings, at);
  parent_ = nullptr;
  return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  // Walks up from the new parent; meeting this object on the way means the move would close a
  // loop.
  for (const SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("\"{}\" cannot become a child of its own descendant \"{}\"", Path(), parent->Path());
      return;
    }
  }
  for (const SceneObject* busy : {parent_, parent}) {
    if (busy && busy->child_walks_ > 0) {
      Log::Error("\"{}\" cannot be moved while the children of \"{}\" are being activated or torn down; it stays "
                 "where it is",
                 Path(), busy->Path());
      return;
    }
  }
  // Read before detaching, while the old parent still counts. Reading also leaves the transform
  // fresh, so PoseChanged below cannot return early and does reach the subtree.
  const glm::vec3 world_position = transform_.Position();
  const glm::quat world_rotation = transform_.Rotation();
  const glm::mat4 old_world = transform_.WorldMatrix();
  // The length of each of the first three columns is the scale along that axis.
  const glm::vec3 world_scale(glm::length(glm::vec3(old_world[0])), glm::length(glm::vec3(old_world[1])),
                              glm::length(glm::vec3(old_world[2])));

  std::unique_ptr<SceneObject> owned = DetachFromParent();
  if (parent) {
    sibling_index_ = parent->ChildCount();
    parent->children_.push_back(std::move(owned));
    parent_ = parent;
    if (&parent->GetScene() != scene_) SetSceneRecursive(parent->GetScene());
  } else {
    // With no new parent the object stays in its present scene and becomes the last root.
    scene_->AdoptRoot(std::move(owned));
  }
  if (Engine* engine = Engine::TryCurrent()) engine->HierarchyChanged();
  PoseChanged();

  // These setters convert from world to local through the new parent, so they have to follow the
  // relinking.
  if (keep_world_pose) {
    transform_.SetPosition(world_position);
    transform_.SetRotation(world_rotation);
    if (parent_) {
      const glm::mat4 pw = parent_->GetTransform().WorldMatrix();
      const glm::vec3 parent_scale(glm::length(glm::vec3(pw[0])), glm::length(glm::vec3(pw[1])),
                                   glm::length(glm::vec3(pw[2])));
      // A world scale of 6 under a parent scaled by 2 becomes a local scale of 3.
      transform_.SetLocalScale(world_scale / parent_scale);
    } else {
      transform_.SetLocalScale(world_scale);
    }
  }
  // Comes last, so that hooks see the object in its final place and pose.
  RefreshActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

void SceneObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// The component is owned and stored before anything is told of it, so OnAttached can already use
// its object. On an inactive object or in a scene that is not live no lifecycle hook runs here;
// ObjectActivated comes later.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
  Engine& engine = Engine::Current();
  engine.ComponentAdded(*components_.back());
  components_.back()->OnAttached();
  auto* behaviour = dynamic_cast<SceneBehaviour*>(components_.back().get());
  if (!behaviour) return;
  engine.RegisterBehaviour(*behaviour);
  if (scene_->IsLive() && active_in_hierarchy_) behaviour->ObjectActivated();
}

}  // namespace engine
