/*
 * Finds the object a script path names by trying exact lookups first and a search on trailing
 * names last, and gives an object's printed path. The first live hit of an exact lookup wins, so
 * ambiguity can only arise in the final search. Both failures of that search become a ScriptError
 * quoting the path as typed.
 */
#include "app/PathResolver.h"

#include "app/ScriptError.h"

#include <fmt/format.h>

#include <vector>

namespace app {

namespace {

// The views point into the caller's text, which must outlive them. "A//B" gives "A", "" and "B",
// and an empty path gives one empty name, which Resolve rejects.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> segments;
  while (true) {
    const size_t slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

// True when the object's path ends with these names.
bool EndsWith(const engine::SceneObject& object, const std::vector<std::string_view>& segments) {
  const engine::SceneObject* o = &object;
  // Walks the names backwards and the parents upwards together: "Panel/Name" tests the object
  // against "Name", then its parent against "Panel". Running out of parents first is a mismatch.
  for (size_t i = segments.size(); i-- > 0;) {
    if (!o || o->Name() != segments[i]) return false;
    o = o->Parent();
  }
  return true;
}

// An object that is no longer live counts as not found, so the next lookup gets its turn.
engine::SceneObject* Live(engine::SceneObject* object) { return object && object->IsLive() ? object : nullptr; }

}  // namespace

engine::SceneObject& PathResolver::Resolve(std::string_view path) const {
  const std::vector<std::string_view> segments = Segments(path);
  for (const std::string_view s : segments) {
    if (s.empty()) throw ScriptError(fmt::format("bad path \"{}\": empty name between slashes", path));
  }
  engine::Scene* active = engine_.ActiveScene();
  engine::Scene& persistent = engine_.PersistentScene();

  if (segments.size() >= 2) {
    // The extra 1 skips the slash. A miss below falls through, since a root object may share the
    // scene's name.
    const std::string_view rest = path.substr(segments[0].size() + 1);
    if (active && segments[0] == active->Name()) {
      if (engine::SceneObject* o = Live(active->FindPath(rest))) return *o;
    }
    if (segments[0] == kPersistentScene) {
      if (engine::SceneObject* o = Live(persistent.FindPath(rest))) return *o;
    }
  }
  if (active) {
    if (engine::SceneObject* o = Live(active->FindPath(path))) return *o;
  }
  if (engine::SceneObject* o = Live(persistent.FindPath(path))) return *o;

  std::vector<engine::SceneObject*> matches;
  auto collect = [&](engine::SceneObject& o) {
    if (o.IsLive() && EndsWith(o, segments)) matches.push_back(&o);
  };
  if (active) active->ForEachObject(collect);
  persistent.ForEachObject(collect);

  if (matches.size() == 1) return *matches.front();
  if (matches.empty()) {
    throw ScriptError(fmt::format("\"{}\" names nothing in the scene \"{}\" or {}", path,
                                  active ? active->Name() : std::string(), kPersistentScene));
  }
  std::string candidates;
  for (const engine::SceneObject* o : matches) candidates += (candidates.empty() ? "" : ", ") + DisplayPath(*o);
  throw ScriptError(fmt::format("\"{}\" is ambiguous: {}", path, candidates));
}

std::string PathResolver::DisplayPath(const engine::SceneObject& object) const {
  if (&object.GetScene() == &engine_.PersistentScene()) return fmt::format("{}/{}", kPersistentScene, object.Path());
  return object.Path();
}

}  // namespace app
