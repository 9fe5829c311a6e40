// Getting in and out of cars: checks of the car being driven and of the isExit flags, and
// their lines in the screen's "world" section; turning a car over for the flip, and a check
// of how an object is turned.
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/physics/PhysicsBody.h"
#include "game/vehicle/CarEnterExitController.h"
#include "game/vehicle/CarEnterExitSequence.h"
#include "game/vehicle/PlayerCarEnterExitHelper.h"
#include "platform/vehicle/FollowCamera.h"

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace app {

namespace {

using Args = std::vector<std::string>;

constexpr double kDefaultDegrees = 2.0;
constexpr float kParkedWithin = 0.5f;

// Every component of the type in the active scene, shown or hidden, in scene order.
template <typename T>
std::vector<T*> AllInScene(Player& player) {
  std::vector<T*> found;
  if (engine::Scene* scene = player.Engine().ActiveScene()) {
    scene->ForEachObject([&](engine::SceneObject& o) {
      if (T* t = o.GetComponent<T>()) found.push_back(t);
    });
  }
  return found;
}

const platform::VehicleController* Followed(Player& player) {
  const std::vector<platform::FollowCamera*> cameras = AllInScene<platform::FollowCamera>(player);
  return cameras.empty() ? nullptr : cameras.front()->followedVehicle.Get();
}

void ExpectFollowed(Player& player, const Args& args) {
  const platform::VehicleController* car = Followed(player);
  const std::string found = car ? player.Paths().DisplayPath(car->Owner()) : "none";
  if (args[0] == "none") {
    player.Expect(car == nullptr, "followed none", found);
    return;
  }
  const engine::SceneObject& wanted = player.Paths().Resolve(args[0]);
  player.Expect(car && &car->Owner() == &wanted, fmt::format("followed {}", args[0]), found);
}

void ExpectIsExit(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  bool wanted = false;
  if (args[1] == "true") {
    wanted = true;
  } else if (args[1] != "false") {
    throw ScriptError(fmt::format("expected true or false, not {}", Quote(args[1])));
  }
  const auto* sequence = object.GetComponent<game::CarEnterExitSequence>();
  if (!sequence) {
    throw ScriptError(fmt::format("{} has no getting-in-and-out behaviour", player.Paths().DisplayPath(object)));
  }
  player.Expect(sequence->isExit == wanted, fmt::format("isExit {} {}", args[0], args[1]),
                sequence->isExit ? "true" : "false");
}

glm::vec3 Degrees(const Args& args, size_t first) {
  return glm::vec3(static_cast<float>(ParseNumber(args[first], "x angle")),
                   static_cast<float>(ParseNumber(args[first + 1], "y angle")),
                   static_cast<float>(ParseNumber(args[first + 2], "z angle")));
}

// A set-up: the object turned to world Euler angles, at rest (a car laid on its roof).
void Rotate(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  object.GetTransform().SetEulerAngles(Degrees(args, 1));
  if (engine::PhysicsBody* body = object.GetComponent<engine::PhysicsBody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

// The angle between the object's world rotation and the one the Euler angles make, so that
// equal rotations written with different angles compare equal.
void ExpectRotation(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const glm::vec3 wanted = Degrees(args, 1);
  const double tolerance = args.size() > 4 ? ParseNonNegative(args[4], "tolerance") : kDefaultDegrees;
  const glm::quat at = object.GetTransform().Rotation();
  const float cosine = std::min(1.0f, std::abs(glm::dot(at, glm::quat(glm::radians(wanted)))));
  const float apart = glm::degrees(2.0f * std::acos(cosine));
  const glm::vec3 euler = object.GetTransform().EulerAngles();
  player.Expect(apart <= tolerance,
                fmt::format("rotation {} {:.1f} {:.1f} {:.1f} (within {} degrees)", args[0], wanted.x, wanted.y,
                            wanted.z, tolerance),
                fmt::format("{:.1f} {:.1f} {:.1f}, {:.1f} degrees apart", euler.x, euler.y, euler.z, apart));
}

// The car stands at one of the parking spots of its helper (within 0.5); which one the draw
// chose is printed, since it follows the random numbers drawn before it.
void ExpectParked(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const auto* helper = object.GetComponent<game::PlayerCarEnterExitHelper>();
  if (!helper) throw ScriptError(fmt::format("{} is not an open-world car", player.Paths().DisplayPath(object)));
  const engine::SceneObject* spots = helper->carRandomPositions.Get();
  const glm::vec3 at = object.GetTransform().Position();
  const engine::SceneObject* spot = nullptr;
  for (int i = 0; spots && i < spots->ChildCount() && !spot; ++i) {
    if (glm::distance(at, spots->Child(i)->GetTransform().Position()) <= kParkedWithin) spot = spots->Child(i);
  }
  if (spot) player.Result(fmt::format("{} is parked at {}", args[0], player.Paths().DisplayPath(*spot)));
  player.Expect(spot != nullptr, fmt::format("parked {}", args[0]),
                fmt::format("at {:.2f} {:.2f} {:.2f}, at no parking spot", at.x, at.y, at.z));
}

}  // namespace

// The long-drive car's flag, and the open-world cars left behind that wait to be parked.
std::vector<std::string> CarEntryLines(Player& player) {
  std::vector<std::string> lines;
  for (const game::CarEnterExitController* car : AllInScene<game::CarEnterExitController>(player)) {
    lines.push_back(fmt::format("long-drive car {}: isExit {}", player.Paths().DisplayPath(car->Owner()),
                                car->isExit ? "true (on foot)" : "false (driving)"));
  }
  const std::vector<game::PlayerCarEnterExitHelper*> helpers = AllInScene<game::PlayerCarEnterExitHelper>(player);
  if (helpers.empty()) return lines;
  std::string waiting;
  for (const game::PlayerCarEnterExitHelper* helper : helpers) {
    if (!helper->isExit) continue;
    if (!waiting.empty()) waiting += ", ";
    waiting += player.Paths().DisplayPath(helper->Owner());
  }
  lines.push_back(fmt::format("cars left to park (isExit true): {}", waiting.empty() ? "none" : waiting));
  return lines;
}

void RegisterCarCommands(CommandRegistry& commands) {
  commands.Add({"rotate", "rotate PATH X Y Z",
                "turns the object to world Euler angles X Y Z in degrees, at rest (a set-up: a car on its roof)", 4,
                4, Rotate});
  commands.Add({"expect rotation", "expect rotation PATH X Y Z [TOLERANCE]",
                "the object's world rotation is within TOLERANCE degrees (default 2) of Euler angles X Y Z", 4, 5,
                ExpectRotation});
  commands.Add({"expect followed", "expect followed PATH|none",
                "the car being driven (the vehicle camera's followed car) is PATH's / there is none", 1, 1,
                ExpectFollowed});
  commands.Add({"expect isExit", "expect isExit PATH true|false",
                "the car's isExit flag (long drive: the player is on foot; open world: left behind, not yet parked)",
                2, 2, ExpectIsExit});
  commands.Add({"expect parked", "expect parked PATH",
                "the open-world car stands at one of its parking spots (within 0.5); prints which", 1, 1,
                ExpectParked});
}

}  // namespace app
