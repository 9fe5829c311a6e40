#include "app/MonkeyReach.h"

#include "app/Monkey.h"
#include "app/Player.h"
#include "app/WorldLookup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/missions/TriggerEnterEvent.h"
#include "platform/character/OnFootCharacter.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A place is given up after this many steps toward it without meeting it, or, in a car, more
// for a far one: one step for every kMetresPerStep of the way.
constexpr int kStepsPerTarget = 30;
constexpr float kMetresPerStep = 15.0f;
// Beside a car, a person can get in; beside a pickup, take it.
constexpr float kBesideCar = 3.5f;
constexpr float kBesidePickup = 2.0f;
// Within this, a person on foot turns the view onto a car or a pickup.
constexpr float kLookWithin = 6.0f;
// The view is on it when it points within this many degrees of it.
constexpr float kOnTarget = 4.0f;
// A drag's pixels per degree of view, as the look pad turns it; a person corrects a drag
// that turned too little or too much on the next one, and so does the monkey.
constexpr float kPixelsPerDegree = 1.0f / 0.15f;
constexpr float kWalkSpeed = 4.0f;
// A car is on course when it points within this many degrees of the place; off course, it
// steers for this long before looking again; it is held up when a drive moved it less.
constexpr float kOnCourse = 20.0f;
// How fast a car turns at full steering: radians a second per unit of speed (its steering
// angle over its wheelbase), counted from a walking pace up.
constexpr float kTurnPerSpeed = 0.23f;
constexpr float kSlowestTurning = 3.0f;
constexpr double kTurnSeconds = 0.4;
constexpr float kStuckWithin = 0.15f;
// A car has met an obstacle when its body is this far from the obstacle's side, or nearer.
constexpr float kBesideObstacle = 1.0f;
// A control has come up when it was not on screen in any of this many looks before; it
// stays just come up for a few looks, and weighs that much more.
constexpr long long kGoneLooks = 10;
constexpr long long kFreshLooks = 3;
// Controls that come up within this many looks of arriving at the place steered to are what
// the place offers.
constexpr long long kOfferLooks = 2;
constexpr long long kFreshWeight = 20;
// How far a place is before its distance halves its weight, on foot and in a car.
constexpr double kFarOnFoot = 40.0;
constexpr double kFarInCar = 150.0;
// How often a finish coming up sends the person anywhere else.
constexpr double kDetourChance = 0.2;
// The weight of a mission's start against any other place, in a car, and of what a person is
// drawn to (on foot a car to get into, in a car an obstacle to drive into).
constexpr double kStartPull = 20.0;
constexpr double kDrawnPull = 5.0;

float Degrees(float radians) { return radians * 180.0f / 3.14159265f; }

float YawOf(const glm::vec3& v) { return Degrees(std::atan2(v.x, v.z)); }

float PitchOf(const glm::vec3& v) { return Degrees(std::atan2(-v.y, std::hypot(v.x, v.z))); }

// An angle in (-180, 180].
float Wrap(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

bool IsWithin(const engine::SceneObject* object, const engine::SceneObject* ancestor) {
  for (; object && ancestor; object = object->Parent()) {
    if (object == ancestor) return true;
  }
  return false;
}

bool IsWithinACar(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = object.Parent(); o; o = o->Parent()) {
    if (o->GetComponent<platform::VehicleController>()) return true;
  }
  return false;
}

std::string Seconds(double seconds) { return fmt::format("{:.2f}", seconds); }

}  // namespace

void MonkeyReach::SeeControls(const std::vector<ScreenControl>& controls) {
  ++looks_;
  for (const ScreenControl& control : controls) {
    const std::string key = MonkeyCoverage::Key(player_, control.path);
    const auto seen = last_seen_.find(key);
    const bool new_here = seen == last_seen_.end() || looks_ - seen->second > kGoneLooks;
    // Only what the place reached offers counts: a way into the car beside the person, a
    // station's refuel, the repair after a crash; not what comes up once the person is taken
    // out of the world (a mission's cut-scene and its pause button).
    if (new_here && moving_ && looks_ - arrived_look_ <= kOfferLooks) came_up_[key] = looks_;
    last_seen_[key] = looks_;
  }
}

bool MonkeyReach::Fresh(const std::string& key) const {
  const auto up = came_up_.find(key);
  return up != came_up_.end() && looks_ - up->second < kFreshLooks;
}

bool MonkeyReach::AnyFresh(const std::vector<ScreenControl>& controls) const {
  return std::any_of(controls.begin(), controls.end(),
                     [&](const ScreenControl& control) { return Fresh(MonkeyCoverage::Key(player_, control.path)); });
}

const ScreenControl& MonkeyReach::PickControl(const std::vector<ScreenControl>& controls) {
  // Weights 1 / (1 + taps)², more for one just come up, in whole units so the choice is the
  // same on every platform.
  std::vector<long long> weights;
  long long total = 0;
  for (const ScreenControl& control : controls) {
    const std::string key = MonkeyCoverage::Key(player_, control.path);
    const long long taps = coverage_.Taps(key);
    weights.push_back(std::max(1LL, 1'000'000 / ((1 + taps) * (1 + taps))) * (Fresh(key) ? kFreshWeight : 1));
    total += weights.back();
  }
  long long pick = static_cast<long long>(random_.Next() % static_cast<std::uint64_t>(total));
  for (size_t i = 0; i < controls.size(); ++i) {
    if (pick < weights[i]) return controls[i];
    pick -= weights[i];
  }
  return controls.back();
}

double MonkeyReach::Novelty(const std::vector<ScreenControl>& controls) {
  int least = -1;
  for (const ScreenControl& control : controls) {
    const int taps = coverage_.Taps(MonkeyCoverage::Key(player_, control.path));
    if (least < 0 || taps < least) least = taps;
  }
  return least < 0 ? 0.0 : 1.0 / (1 + least);
}

MonkeyReach::Mover MonkeyReach::FindMover() {
  Mover mover;
  const auto* character = FindAnywhere<platform::OnFootCharacter>(player_);
  const auto* camera = FindAnywhere<platform::FollowCamera>(player_);
  const platform::VehicleController* car = camera ? camera->followedVehicle.Get() : nullptr;
  const engine::SceneObject* walker = character ? &character->Owner() : nullptr;
  const auto* body = walker ? walker->GetComponent<engine::PhysicsBody>() : nullptr;
  const bool on_foot = walker && walker->ActiveInHierarchy() && !(body && body->IsKinematic()) &&
                       !(car && IsWithin(walker, &car->Owner()));
  if (on_foot) {
    mover.exists = true;
    mover.at = walker->GetTransform().Position();
    mover.forward = walker->GetTransform().Forward();
  } else if (car && car->Owner().ActiveInHierarchy() && camera->Owner().ActiveInHierarchy()) {
    // In the car while the view is the car's: getting out switches to the on-foot view at
    // once, while the person still sits in the car for a moment.
    mover.exists = true;
    mover.in_car = true;
    mover.at = car->Owner().GetTransform().Position();
    mover.forward = car->Owner().GetTransform().Forward();
    mover.speed = car->Speed();
    if (const auto* box = car->Owner().GetComponent<engine::BoxCollider>()) {
      mover.extent = std::max(box->Size().x, box->Size().z) * 0.5f;
    }
  }
  return mover;
}

std::vector<MonkeyReach::Place> MonkeyReach::FindPlaces(const Mover& mover) {
  std::vector<Place> places;
  engine::Scene* scene = player_.Engine().ActiveScene();
  if (!scene || !mover.exists) return places;
  const auto* character = FindAnywhere<platform::OnFootCharacter>(player_);
  const engine::SceneObject* walker = character ? &character->Owner() : nullptr;
  scene->ForEachObject([&](engine::SceneObject& object) {
    if (!object.ActiveInHierarchy() || !object.IsLive()) return;
    // The person's own zones are not places to go to, nor, from a car, the zones cars carry
    // (their ways in are for a person on foot).
    if (IsWithin(&object, walker) || (mover.in_car && IsWithinACar(object))) return;
    const std::string key = MonkeyCoverage::Key(player_, player_.Paths().DisplayPath(object));
    const engine::Transform& transform = object.GetTransform();
    const size_t first = places.size();
    // A box, about its centre in its own axes, or a ball.
    auto shaped = [&](Kind kind, const engine::Collider& collider) {
      Place place{key, transform.Position() + transform.Rotation() * collider.Center(), kind, 0.0f, glm::vec3(0.0f), glm::mat3_cast(transform.Rotation()), {}, Pull::kAny};
      if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) place.half = box->Size() * 0.5f;
      if (const auto* ball = dynamic_cast<const engine::SphereCollider*>(&collider)) place.reach = ball->Radius();
      if (place.half != glm::vec3(0.0f) || place.reach > 0.0f) places.push_back(place);
    };
    if (IsZone(object)) {
      shaped(Kind::kZone, *object.GetComponent<engine::Collider>());
      if (mover.in_car && !places.empty() && places.size() > first) {
        if (object.CompareTag("WinTrigger")) places.back().pull = Pull::kFinish;
        if (object.GetComponent<game::TriggerEnterEvent>()) places.back().pull = Pull::kStart;
      }
    }
    switch (KindOfPlace(object)) {
      case PlaceKind::kCar:
        if (!mover.in_car) places.push_back({key, transform.Position(), Kind::kCar, kBesideCar, glm::vec3(0.0f), glm::mat3(1.0f), {}, Pull::kDrawn});
        break;
      case PlaceKind::kPickup:
        if (!mover.in_car) places.push_back({key, transform.Position(), Kind::kPickup, kBesidePickup, glm::vec3(0.0f), glm::mat3(1.0f), {}, Pull::kAny});
        break;
      case PlaceKind::kObstacle:
        if (mover.in_car) {
          shaped(Kind::kObstacle, *object.GetComponent<engine::Collider>());
          if (places.size() > first) places.back().pull = Pull::kDrawn;
        }
        break;
      case PlaceKind::kNone:
        break;
    }
    for (size_t i = first; i < places.size(); ++i) {
      if (object.Tag().Name() != "Untagged") places[i].tag = object.Tag().Name();
    }
  });
  return places;
}

bool MonkeyReach::Inside(const Place& place, const Mover& mover) const {
  const glm::vec3 offset = mover.at - place.at;
  // A car is in a zone or at an obstacle as soon as its body is, not only its origin.
  const float margin = mover.extent + (place.kind == Kind::kObstacle ? kBesideObstacle : 0.0f);
  if (place.half == glm::vec3(0.0f)) {
    return glm::length(place.kind == Kind::kZone ? offset : glm::vec3(offset.x, 0, offset.z)) <= place.reach + margin;
  }
  // In the box's own axes; its height is left out, as a car's or a person's centre may stand
  // above a flat zone.
  const glm::vec3 local = glm::transpose(place.axes) * offset;
  return std::abs(local.x) <= place.half.x + margin && std::abs(local.z) <= place.half.z + margin;
}

bool MonkeyReach::InCar() { return FindMover().in_car; }

bool MonkeyReach::Drawn() { return !target_.empty() && target_drawn_; }

bool MonkeyReach::InWorld() {
  return FindAnywhere<platform::OnFootCharacter>(player_) || FindAnywhere<platform::FollowCamera>(player_);
}

bool MonkeyReach::CanSteer() {
  const Mover mover = FindMover();
  return mover.exists && !FindPlaces(mover).empty();
}

void MonkeyReach::Observe() {
  coverage_.Survey(player_);
  const Mover mover = FindMover();
  moving_ = mover.exists;
  if (!mover.exists) return;
  for (const Place& place : FindPlaces(mover)) {
    if (!Inside(place, mover)) continue;
    if (place.key == target_) arrived_look_ = looks_ + 1;
    coverage_.Met(place.key, mover.in_car);
    if (!place.tag.empty()) ++tag_met_[mover.in_car][place.tag];
  }
}

std::optional<MonkeyReach::Place> MonkeyReach::ChooseTarget(const Mover& mover, const std::vector<Place>& places) {
  // A finish on the scene (a mission runs) is where a person in a car drives, the nearest
  // one, whatever else there is and however often it was met; now and then, at a finish's
  // coming up, the careless driver goes anywhere else instead (the course's other zones,
  // another mission), keeping to it as to any place.
  const Place* finish = nullptr;
  for (const Place& place : places) {
    if (place.pull != Pull::kFinish) continue;
    if (!finish || glm::length(Flat(place.at - mover.at)) < glm::length(Flat(finish->at - mover.at))) finish = &place;
  }
  if (!finish) finish_seen_.clear();
  if (finish && finish->key != finish_seen_) {
    finish_seen_ = finish->key;
    finish_detour_ = random_.Chance(kDetourChance);
  }
  if (finish && !finish_detour_) {
    target_ = finish->key;
    target_drawn_ = true;
    target_met_ = coverage_.TimesMet(target_, mover.in_car);
    target_steps_ = 1;
    return *finish;
  }
  for (const Place& place : places) {
    if (place.key != target_) continue;
    if (coverage_.TimesMet(place.key, mover.in_car) == target_met_ && target_steps_ < target_step_limit_) {
      ++target_steps_;
      return place;
    }
    break;
  }
  // The least met places weigh most, the near ones a little more than the far.
  std::vector<double> weights;
  double total = 0;
  for (const Place& place : places) {
    const double met = coverage_.TimesMet(place.key, mover.in_car);
    const auto& by_tag = tag_met_[mover.in_car];
    const auto tagged = place.tag.empty() ? by_tag.end() : by_tag.find(place.tag);
    const double kind_met = tagged == by_tag.end() ? 0 : tagged->second;
    const double distance = glm::length(Flat(place.at - mover.at));
    const double far = mover.in_car ? kFarInCar : kFarOnFoot;
    // What draws a person stays drawing however often it was met: its weight falls with its
    // meets, not with their cube.
    const double novelty = place.pull == Pull::kAny ? 1 / ((1 + met) * (1 + met) * (1 + met)) : 1 / (1 + met);
    const double pull = place.pull == Pull::kStart ? kStartPull : place.pull == Pull::kDrawn ? kDrawnPull : 1.0;
    weights.push_back(pull * novelty / (1 + kind_met) / (1 + distance / far));
    total += weights.back();
  }
  double pick = random_.Between(0, total);
  size_t chosen = places.size() - 1;
  for (size_t i = 0; i < places.size(); ++i) {
    if (pick < weights[i]) {
      chosen = i;
      break;
    }
    pick -= weights[i];
  }
  target_ = places[chosen].key;
  target_drawn_ = places[chosen].pull != Pull::kAny;
  target_met_ = coverage_.TimesMet(target_, mover.in_car);
  target_steps_ = 1;
  target_step_limit_ = kStepsPerTarget;
  if (mover.in_car) {
    target_step_limit_ = std::max(kStepsPerTarget, static_cast<int>(glm::length(Flat(places[chosen].at - mover.at)) / kMetresPerStep));
  }
  return places[chosen];
}

std::vector<std::string> MonkeyReach::Steer(const ScreenView& screen) {
  const Mover mover = FindMover();
  const std::vector<Place> places = FindPlaces(mover);
  if (!mover.exists || places.empty()) return {};
  if (!mover.in_car && random_.Chance(0.5)) {
    if (std::vector<std::string> look = Aim(screen, mover, places); !look.empty()) return look;
  }
  const std::optional<Place> target = ChooseTarget(mover, places);
  if (!target) return {};
  return mover.in_car ? Drive(mover, *target) : Walk(mover, *target);
}

std::vector<std::string> MonkeyReach::Walk(const Mover& mover, const Place& target) {
  drove_last_ = false;
  const glm::vec2 offset = Flat(target.at - mover.at);
  const float distance = glm::length(offset);
  if (distance < 0.05f) return {"walk 0.20 0.00 1.00"};
  // A thumb is not exact: a little off the line, corrected on the next step.
  const float turn = static_cast<float>(random_.Between(-0.15, 0.15));
  const glm::vec2 way = offset / distance;
  const glm::vec2 stick(way.x * std::cos(turn) - way.y * std::sin(turn), way.x * std::sin(turn) + way.y * std::cos(turn));
  const double seconds = std::clamp(distance / kWalkSpeed, 0.1f, 3.0f);
  return {fmt::format("walk {} {:.2f} {:.2f}", Seconds(seconds), stick.x, stick.y)};
}

std::vector<std::string> MonkeyReach::Drive(const Mover& mover, const Place& target) {
  const glm::vec2 offset = Flat(target.at - mover.at);
  const float distance = glm::length(offset);
  const float off_course = Wrap(YawOf(glm::vec3(offset.x, 0, offset.y)) - YawOf(mover.forward));
  const bool stuck = drove_last_ && glm::length(Flat(mover.at - last_drive_at_)) < kStuckWithin;
  drove_last_ = true;
  last_drive_at_ = mover.at;
  // A car turns fast, the more so the faster it goes: a person steering onto the place holds
  // the wheel over only briefly and looks again, and on course steers just enough to stay on
  // it for the stretch driven before the next look.
  const bool on_course = std::abs(off_course) < kOnCourse;
  const double seconds = on_course ? std::clamp(distance / std::max(mover.speed, 8.0f), 0.3f, 2.0f) : kTurnSeconds;
  const float turn_rate = std::max(mover.speed, kSlowestTurning) * kTurnPerSpeed;
  const float steer = std::clamp(off_course / Degrees(turn_rate * static_cast<float>(seconds)), -1.0f, 1.0f);
  // Held up by something, or the place close behind: back off, turning the other way.
  if (stuck || (std::abs(off_course) > 110.0f && distance < 20.0f)) {
    return {fmt::format("drive {} -0.80 {:.2f}", Seconds(random_.Between(0.8, 1.6)), -steer)};
  }
  std::vector<std::string> lines;
  if (mover.speed > 14.0f && distance < 30.0f) lines.push_back("brake 0.50");
  const float throttle = distance < 15.0f || std::abs(off_course) > 45.0f ? 0.5f : 1.0f;
  lines.push_back(fmt::format("drive {} {:.2f} {:.2f}", Seconds(seconds), throttle, steer));
  return lines;
}

std::vector<std::string> MonkeyReach::Aim(const ScreenView& screen, const Mover& mover, const std::vector<Place>& places) {
  engine::Camera* camera = engine::Camera::Main();
  // The look pad: the largest touch pad, the one beneath the controls.
  const TouchPad* pad = nullptr;
  for (const TouchPad& p : screen.pads) {
    if (!pad || p.width * p.height > pad->width * pad->height) pad = &p;
  }
  if (!camera || !pad || pad->width * pad->height < engine::Screen::Width() * engine::Screen::Height() / 4) return {};
  const Place* near = nullptr;
  for (const Place& place : places) {
    if (place.kind == Kind::kZone) continue;
    const float distance = glm::length(Flat(place.at - mover.at));
    if (distance <= kLookWithin && (!near || distance < glm::length(Flat(near->at - mover.at)))) near = &place;
  }
  if (!near) return {};
  const engine::Transform& eye = camera->Owner().GetTransform();
  const glm::vec3 to = near->at - eye.Position();
  const float yaw = Wrap(YawOf(to) - YawOf(eye.Forward()));
  const float pitch = PitchOf(to) - PitchOf(eye.Forward());
  if (std::abs(yaw) < kOnTarget && std::abs(pitch) < kOnTarget) return {};
  const double cx = pad->x + pad->width / 2, cy = pad->y + pad->height / 2;
  const double dx = yaw * kPixelsPerDegree, dy = pitch * kPixelsPerDegree;
  return {fmt::format("pointer press {:.0f} {:.0f}", cx, cy),
          fmt::format("pointer drag {:.0f} {:.0f}", std::clamp(cx + dx / 2, 0.0, double(engine::Screen::Width())),
                      std::clamp(cy + dy / 2, 0.0, double(engine::Screen::Height()))),
          fmt::format("pointer drag {:.0f} {:.0f}", std::clamp(cx + dx, 0.0, double(engine::Screen::Width())),
                      std::clamp(cy + dy, 0.0, double(engine::Screen::Height()))),
          fmt::format("pointer release {:.0f} {:.0f}", std::clamp(cx + dx, 0.0, double(engine::Screen::Width())),
                      std::clamp(cy + dy, 0.0, double(engine::Screen::Height())))};
}

}  // namespace app
