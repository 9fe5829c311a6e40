#pragma once
// The monkey's reach: what steers it toward what it has not yet done. Among the controls on
// screen it taps the rarely tapped ones more often, and a control that has just come up as it
// reached the place it went to (the way into the car beside it, a station's refuel, a repair
// after a crash) much more often: what a place offers is what a person went there for. In the world it picks a place it has met least (a
// zone, a car to get into, a pickup, in a car an obstacle to drive into; a place whose kind,
// its tag, it has met elsewhere counts as less new), keeps to it for a while and goes there
// as a person would: on foot by the joystick's axes, in a car by throttle and steering
// toward it, and, near a car or a pickup, by dragging the view onto it where a look pad
// turns the view. In a car, a finish on the scene (a zone tagged "WinTrigger": a mission
// runs) is where it drives, before anything else (but now and then, when one comes up), and
// the zones that start something for a car (a mission's trigger) weigh more than others.
// After every event it notes the places the person is in or beside (MonkeyCoverage).

#include "app/MonkeyCoverage.h"
#include "app/MonkeyScreen.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class MonkeyRandom;
class Player;

class MonkeyReach {
 public:
  MonkeyReach(Player& player, MonkeyRandom& random, MonkeyCoverage& coverage)
      : player_(player), random_(random), coverage_(coverage) {}

  // Before each event: the controls on screen now, so that those just come up are known.
  void SeeControls(const std::vector<ScreenControl>& controls);
  // Whether one of these controls has just come up on screen.
  bool AnyFresh(const std::vector<ScreenControl>& controls) const;
  // A control to tap, the rarely tapped ones and those just come up more likely; `controls`
  // is not empty.
  const ScreenControl& PickControl(const std::vector<ScreenControl>& controls);
  // Whether there is a place to go to in this scene now.
  bool CanSteer();
  // Whether the person sits in a car, its view on screen (so its pedals are at hand).
  bool InCar();
  // Whether the scene is a world the person walks or drives in (a menu is not).
  bool InWorld();
  // Whether the place steered to is one that draws a person (see Pull).
  bool Drawn();
  // How new the least tapped of these controls is: 1 / (1 + its taps).
  double Novelty(const std::vector<ScreenControl>& controls);
  // The lines of one step toward the place chosen (a walk, a drive, a drag of the view).
  std::vector<std::string> Steer(const ScreenView& screen);
  // After an event: the scene surveyed, the places the person is in or beside met.
  void Observe();

 private:
  enum class Kind { kZone, kCar, kPickup, kObstacle };
  // How much a person wants to be there: in a car, a finish most, then a mission's start,
  // then something to drive into; on foot, a car to drive.
  enum class Pull { kAny, kDrawn, kStart, kFinish };
  struct Place {
    std::string key;
    glm::vec3 at{0.0f};
    Kind kind = Kind::kZone;
    float reach = 0.0f;          // cars and pickups: met within this distance; spheres: the radius
    glm::vec3 half{0.0f};        // boxes: half their size, about `at` along `axes`
    glm::mat3 axes{1.0f};
    std::string tag;             // places of one tag (all water, all finishes) count together too
    Pull pull = Pull::kAny;
  };
  struct Mover {
    bool exists = false;
    bool in_car = false;
    glm::vec3 at{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float speed = 0.0f;
    float extent = 0.0f;  // a car: how far its body reaches out from its origin
  };

  Mover FindMover();
  std::vector<Place> FindPlaces(const Mover& mover);
  bool Inside(const Place& place, const Mover& mover) const;
  std::optional<Place> ChooseTarget(const Mover& mover, const std::vector<Place>& places);
  std::vector<std::string> Walk(const Mover& mover, const Place& target);
  std::vector<std::string> Drive(const Mover& mover, const Place& target);
  std::vector<std::string> Aim(const ScreenView& screen, const Mover& mover, const std::vector<Place>& places);

  bool Fresh(const std::string& key) const;

  Player& player_;
  MonkeyRandom& random_;
  MonkeyCoverage& coverage_;
  std::string target_;         // the key of the place steered to
  bool target_drawn_ = false;  // and whether it draws the person
  std::string finish_seen_;    // the finish on the scene, and whether the person passes it by
  bool finish_detour_ = false;
  int target_met_ = 0;         // its count when it was chosen
  int target_steps_ = 0;       // steps toward it so far
  int target_step_limit_ = 0;  // and how many it is given
  // Meets of the places of each tag, on foot [0] and in a car [1].
  std::map<std::string, int> tag_met_[2];
  glm::vec3 last_drive_at_{0.0f};
  bool drove_last_ = false;
  // Controls by key: the look at which each was last on screen, and at which it came up.
  long long looks_ = 0;
  bool moving_ = false;             // whether the person walked or drove at the last look
  long long arrived_look_ = -1000;  // the look at which the person was last at the place steered to
  std::map<std::string, long long> last_seen_;
  std::map<std::string, long long> came_up_;
};

}  // namespace app
