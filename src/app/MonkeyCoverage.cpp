/*
 * Tallies what the monkey has tapped and met, in sorted maps whose keys join the scene's name and
 * the object's path. Survey enters a scene's controls and places with zero counts, Tapped and Met
 * raise them, and the two print methods count the entries above zero against all of them. Callers
 * must build their keys with Key, or a tap lands on a new entry and the surveyed one stays
 * unreached.
 */
#include "app/MonkeyCoverage.h"

#include "app/Player.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/Widgets.h"
#include "game/player/InteractableObject.h"
#include "game/player/SimplePickupItem.h"
#include "platform/vehicle/VehicleController.h"

#include <fmt/format.h>

#include <vector>

namespace app {

namespace {

// An obstacle stands at least this high: the ground and the road are lower.
constexpr float kObstacleHeight = 1.0f;

}  // namespace

bool IsZone(const engine::SceneObject& object) {
  const auto* collider = object.GetComponent<engine::Collider>();
  return collider && collider->IsTrigger();
}

// The first match wins: a car is a car even if it also carries a pickup component or a tall box.
// An obstacle needs a solid box at least 1.0 high and no physics body, so a box 0.9 high, or one
// with a body, is no place at all.
PlaceKind KindOfPlace(const engine::SceneObject& object) {
  if (object.GetComponent<platform::VehicleController>()) return PlaceKind::kCar;
  if (object.GetComponent<game::SimplePickupItem>() || object.GetComponent<game::InteractableObject>()) {
    return PlaceKind::kPickup;
  }
  const auto* box = object.GetComponent<engine::BoxCollider>();
  if (box && !box->IsTrigger() && !object.GetComponent<engine::PhysicsBody>() && box->Size().y >= kObstacleHeight) {
    return PlaceKind::kObstacle;
  }
  return PlaceKind::kNone;
}

std::string MonkeyCoverage::Key(Player& player, const std::string& path) {
  return fmt::format("{}: {}", player.Engine().ActiveSceneName(), path);
}

void MonkeyCoverage::Survey(Player& player) {
  engine::Scene* scene = player.Engine().ActiveScene();
  const std::string name(player.Engine().ActiveSceneName());
  // The mark is kept by scene name, so a scene entered again, in this game or a later one, is not
  // walked again. With no active scene nothing is marked, and a later call can still survey.
  if (!scene || surveyed_[name]) return;
  surveyed_[name] = true;
  scene->ForEachObject([&](engine::SceneObject& object) {
    if (object.GetComponent<engine::Button>() || object.GetComponent<engine::Slider>()) {
      // An entry that is already there keeps its count; plain assignment would set earlier taps
      // back to 0.
      controls_.try_emplace(Key(player, player.Paths().DisplayPath(object)), 0);
    }
    if (IsZone(object) || KindOfPlace(object) != PlaceKind::kNone) {
      zones_.try_emplace(Key(player, player.Paths().DisplayPath(object)));
    }
  });
}

void MonkeyCoverage::Tapped(const std::string& key) { ++controls_[key]; }

// Looks the key up without adding it, since a mere question must not raise the number of controls
// in the printout.
int MonkeyCoverage::Taps(const std::string& key) const {
  const auto found = controls_.find(key);
  return found == controls_.end() ? 0 : found->second;
}

// A place that the survey did not list gets its entry here, so the total of places can grow during
// a run.
void MonkeyCoverage::Met(const std::string& key, bool in_car) {
  Zone& zone = zones_[key];
  ++(in_car ? zone.in_car : zone.on_foot);
}

int MonkeyCoverage::TimesMet(const std::string& key, bool in_car) const {
  const auto found = zones_.find(key);
  if (found == zones_.end()) return 0;
  return in_car ? found->second.in_car : found->second.on_foot;
}

namespace {

constexpr std::string_view kPlacesHeading = "places met (zones, cars, pickups, obstacles: events ending in or beside them, on foot / in a car)";

}  // namespace

void MonkeyCoverage::PrintTotals(std::ostream& out) const {
  int tapped = 0, met = 0;
  for (const auto& [key, taps] : controls_) tapped += taps > 0 ? 1 : 0;
  // Either way of meeting is enough: 0 on foot and 2 in a car counts as one place met.
  for (const auto& [key, zone] : zones_) met += zone.on_foot + zone.in_car > 0 ? 1 : 0;
  out << fmt::format("coverage: {} of {} controls tapped\n", tapped, controls_.size());
  out << fmt::format("coverage: {} of {} {}\n", met, zones_.size(), kPlacesHeading);
}

void MonkeyCoverage::Print(std::ostream& out) const {
  // Collects the unreached entries while the reached ones are printed, so that they come out
  // together after them.
  std::vector<std::string> never;
  int tapped = 0;
  for (const auto& [key, taps] : controls_) tapped += taps > 0 ? 1 : 0;
  out << fmt::format("coverage: {} of {} controls tapped\n", tapped, controls_.size());
  for (const auto& [key, taps] : controls_) {
    if (taps > 0) out << fmt::format("  tapped {:6}  {}\n", taps, key);
    if (taps == 0) never.push_back(key);
  }
  for (const std::string& key : never) out << fmt::format("  never tapped  {}\n", key);
  // The list is used again for the places; without this the untapped controls would be printed a
  // second time as never met.
  never.clear();
  int met = 0;
  for (const auto& [key, zone] : zones_) met += zone.on_foot + zone.in_car > 0 ? 1 : 0;
  out << fmt::format("coverage: {} of {} {}\n", met, zones_.size(), kPlacesHeading);
  for (const auto& [key, zone] : zones_) {
    if (zone.on_foot + zone.in_car > 0) out << fmt::format("  met {:6} / {:6}  {}\n", zone.on_foot, zone.in_car, key);
    if (zone.on_foot + zone.in_car == 0) never.push_back(key);
  }
  for (const std::string& key : never) out << fmt::format("  never met  {}\n", key);
}

}  // namespace app
