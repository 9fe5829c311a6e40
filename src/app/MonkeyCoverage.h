#pragma once
// What the monkey has reached: every control (button, slider) and every place (a zone, that
// is a trigger volume, a car, a pickup, an obstacle) of each scene it has been in, and how often it tapped
// the one or ended an event in or beside the other, on foot and in a car. A scene's controls
// and places are listed as soon as the scene is entered, hidden ones too, so that the
// printout names those never reached. It outlives
// one game: the lives of a --monkey run add to the same coverage.

#include <map>
#include <ostream>
#include <string>

namespace engine {
class SceneObject;
}

namespace app {

// What an object is to a person going about the world, besides a zone (a trigger volume): a
// car to get into, a pickup to take, an obstacle to drive into (a solid box standing up from
// the ground that nothing moves), or none of these.
enum class PlaceKind { kNone, kCar, kPickup, kObstacle };
PlaceKind KindOfPlace(const engine::SceneObject& object);
bool IsZone(const engine::SceneObject& object);

class Player;

class MonkeyCoverage {
 public:
  // The scene's controls and zones, reached or not (once a scene; objects made later come in
  // when they are met).
  void Survey(Player& player);

  void Tapped(const std::string& key);
  int Taps(const std::string& key) const;

  void Met(const std::string& key, bool in_car);
  int TimesMet(const std::string& key, bool in_car) const;

  // The printout: each control and place met and how often, then those never reached.
  void Print(std::ostream& out) const;
  // Only the two totals (controls tapped, places met).
  void PrintTotals(std::ostream& out) const;

  // "Scene: path" for an object of the active scene.
  static std::string Key(Player& player, const std::string& path);

 private:
  struct Zone {
    int on_foot = 0;
    int in_car = 0;
  };
  std::map<std::string, int> controls_;
  std::map<std::string, Zone> zones_;
  std::map<std::string, bool> surveyed_;
};

}  // namespace app
