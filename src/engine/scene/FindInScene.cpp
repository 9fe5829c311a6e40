/*
 * Answers scene lookups in walk order by two routes. Typed lookups pick the earliest findable
 * member of an unordered list by comparing positions in the hierarchy, while lookups by name or
 * tag walk the hierarchy itself.
 */
#include "engine/scene/FindInScene.h"

namespace engine {

namespace {
int Depth(const SceneObject& o) {
  int depth = 0;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}
int ComponentPosition(const SceneObject& o, const Component& c) {
  const auto& components = o.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].get() == &c) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

Component* FindInScene::FirstAmong(const ComponentIndex::Members& members) {
  Component* best = nullptr;
  for (const Handle<Component>& member : members) {
    Component* c = member.Get();
    if (c && Findable(*c) && (!best || ComesFirst(*c, *best))) best = c;
  }
  return best;
}

bool FindInScene::Findable(const Component& c) {
  const SceneObject& o = c.Owner();
  if (!o.IsLive() || !o.ActiveInHierarchy()) return false;
  Engine& engine = Engine::Current();
  const Scene* scene = &o.GetScene();
  return scene == engine.ActiveScene() || scene == &engine.PersistentScene();
}

bool FindInScene::ComesFirst(const Component& a, const Component& b) {
  const SceneObject* oa = &a.Owner();
  const SceneObject* ob = &b.Owner();
  if (oa == ob) return ComponentPosition(*oa, a) < ComponentPosition(*oa, b);
  // Assumes both passed Findable, so one of two different scenes is the active one, and it goes
  // first.
  if (&oa->GetScene() != &ob->GetScene()) return &oa->GetScene() == Engine::Current().ActiveScene();
  // Climb to the same depth; an ancestor comes before its descendants.
  int da = Depth(*oa);
  int db = Depth(*ob);
  for (; da > db; --da) oa = oa->Parent();
  for (; db > da; --db) ob = ob->Parent();
  // Meeting here means one object is the other's ancestor; the original depths are read again
  // because oa and ob have climbed.
  if (oa == ob) return Depth(a.Owner()) < Depth(b.Owner());
  // Stops at siblings, or at two roots, whose parents are both null. For A/B/C against A/D, C
  // first climbs to B, then B and D share A and their sibling indexes decide.
  while (oa->Parent() != ob->Parent()) {
    oa = oa->Parent();
    ob = ob->Parent();
  }
  return oa->SiblingIndex() < ob->SiblingIndex();
}

SceneObject* FindInScene::Named(std::string_view name) {
  SceneObject* found = nullptr;
  Walk([&](SceneObject& o) {
    if (o.Name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> FindInScene::AllWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  Walk([&](SceneObject& o) {
    if (o.CompareTag(tag)) found.push_back(&o);
    return false;
  });
  return found;
}

}  // namespace engine
