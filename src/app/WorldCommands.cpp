// The world: driving the followed car, walking the on-foot character, placing objects and
// the camera for a set-up, checks of positions, engines, parents, tags and bodies, and the
// "world" section of the screen printout.
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "app/WorldLookup.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/FindInScene.h"
#include "platform/character/OnFootCharacter.h"
#include "platform/input/InputAxisRegistry.h"
#include "platform/vehicle/FollowCamera.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Far beyond any scenario; keeps the frame count within range.
constexpr double kLongestHold = 3600.0;
// Used when `expect position` is given no fifth argument.
constexpr double kDefaultTolerance = 0.5;
// walk-to: arrived within this horizontal distance, or given up after this long.
constexpr float kArrivedWithin = 1.0f;
// In game seconds; WalkTo turns it into a number of frames.
constexpr double kWalkToLimit = 120.0;

// Throws when there is none, so callers can use the reference at once.
platform::OnFootCharacter& Character(Player& player) {
  platform::OnFootCharacter* character = FindAnywhere<platform::OnFootCharacter>(player);
  if (!character) throw ScriptError("this scene has no on-foot character");
  return *character;
}

// Both ends are accepted: 0 and 3600 pass, 3601 is refused.
double Seconds(const std::string& text) {
  const double seconds = ParseNonNegative(text, "seconds");
  if (seconds > kLongestHold) throw ScriptError(fmt::format("{} s is too long", text));
  return seconds;
}

// Values outside the range are refused, not clamped. The test is made on the double, since
// 1.00000001 would round to exactly 1 as a float and pass.
float Unit(const std::string& text, std::string_view what) {
  const double value = ParseNumber(text, what);
  if (value < -1.0 || value > 1.0) throw ScriptError(fmt::format("{} must be from -1 to 1, not {}", what, text));
  return static_cast<float>(value);
}

// Reads three words starting at `first`; the caller must know that they exist. With PATH X Y Z,
// `first` is 1.
glm::vec3 Vector(const Args& args, size_t first) {
  return glm::vec3(static_cast<float>(ParseNumber(args[first], "x")), static_cast<float>(ParseNumber(args[first + 1], "y")),
                   static_cast<float>(ParseNumber(args[first + 2], "z")));
}

std::string Format(const glm::vec3& v) { return fmt::format("{:.2f} {:.2f} {:.2f}", v.x, v.y, v.z); }

// The match is exact, so "On" is refused where "on" is expected.
bool YesNo(const std::string& text, const char* yes, const char* no) {
  if (text == yes) return true;
  if (text == no) return false;
  throw ScriptError(fmt::format("expected {} or {}, not {}", yes, no, Quote(text)));
}

// ---- driving and walking ----

void Drive(Player& player, const Args& args) {
  // The numbers are read before the car is touched, so a bad one leaves its inputs as they were.
  const double seconds = Seconds(args[0]);
  const float throttle = Unit(args[1], "throttle");
  const float steering = Unit(args[2], "steering");
  // A handle, not a reference, because the car may be destroyed while the frames run; it is tested
  // again before the release.
  const engine::Handle<platform::VehicleController> car(&FollowedCar(player));
  // Clears the brake first, so that one still held from before does not work against the throttle.
  car->SetBrake(0.0f);
  car->SetThrottle(throttle);
  car->SetSteering(steering);
  player.StepSeconds(seconds);
  if (car) car->ReleaseInputs();
}

// Leaves the steering as it is; the throttle goes to zero so that the engine does not pull against
// the full brake.
void Brake(Player& player, const Args& args) {
  const double seconds = args.empty() ? 3.0 : Seconds(args[0]);
  const engine::Handle<platform::VehicleController> car(&FollowedCar(player));
  car->SetThrottle(0.0f);
  car->SetBrake(1.0f);
  player.StepSeconds(seconds);
  if (car) car->ReleaseInputs();
}

void SetAxes(float horizontal, float vertical) {
  platform::InputAxisRegistry::Register("Horizontal").Update(horizontal);
  platform::InputAxisRegistry::Register("Vertical").Update(vertical);
}

void Walk(Player& player, const Args& args) {
  const double seconds = Seconds(args[0]);
  const float horizontal = Unit(args[1], "horizontal axis");
  const float vertical = Unit(args[2], "vertical axis");
  // Called just for its error: without a character the command stops before any frame runs.
  Character(player);
  // Held before every frame, as a thumb on the stick holds it: the joystick writes the same
  // axes once a frame, after the physics has read them.
  player.StepSeconds(seconds, [&] { SetAxes(horizontal, vertical); });
  // Centres the stick; otherwise the last values would stay on the axes after the command.
  SetAxes(0.0f, 0.0f);
}

// Drops the height: world x becomes the horizontal part and world z the vertical part, in the
// order SetAxes takes them.
glm::vec2 Flat(const glm::vec3& v) { return glm::vec2(v.x, v.z); }

// Aims straight at the target anew before each frame, so a moving target is followed, but nothing
// steers around obstacles. Running out of time is reported as a result; losing the character or
// the target is an error.
void WalkTo(Player& player, const Args& args) {
  const engine::Handle<engine::SceneObject> target(&player.Paths().Resolve(args[0]));
  const engine::Handle<platform::OnFootCharacter> character(&Character(player));
  // With frames of 0.02 s, for example, 120 s makes 6000 frames.
  const long long limit = std::llround(kWalkToLimit / player.Engine().FrameSecondsSetting());
  float left = 0.0f;
  for (long long frame = 0; frame < limit && !player.Ended(); ++frame) {
    // Either object may have been destroyed by the frame just run, so both handles are tested
    // before they are used again.
    if (!target || !character) break;
    const glm::vec2 offset = Flat(target->GetTransform().Position()) - Flat(character->Owner().GetTransform().Position());
    left = glm::length(offset);
    if (left <= kArrivedWithin) break;
    // `left` is above 1 here, so the division cannot be by zero. It gives a stick of length 1 at
    // any distance: an offset of (3, 4) has length 5 and becomes (0.6, 0.8).
    const glm::vec2 stick = offset / left;
    SetAxes(stick.x, stick.y);
    player.StepFrame();
  }
  // Comes before the throw below, so the stick is centred on that way out too.
  SetAxes(0.0f, 0.0f);
  if (!target || !character) throw ScriptError("walk-to: the character or its target was destroyed on the way");
  if (left > kArrivedWithin) {
    player.Result(fmt::format("walk-to {}: stopped {:.2f} away", args[0], left));
  } else {
    player.Result(fmt::format("walk-to {}: arrived", args[0]));
  }
}

// ---- set-ups ----

void Place(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  object.GetTransform().SetPosition(Vector(args, 1));
  // A set-up: the object stands where it is put.
  if (engine::PhysicsBody* body = object.GetComponent<engine::PhysicsBody>()) {
    // Without this a body that was falling or spinning would carry its old motion on from the new
    // place. An object without a body is just moved.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

// Turns the camera once, towards where the target is now; it does not keep following it.
void LookAt(Player& player, const Args& args) {
  const engine::SceneObject& target = player.Paths().Resolve(args[0]);
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) throw ScriptError("there is no main camera");
  camera->LookAt(target.GetTransform().Position());
}

// ---- checks ----

void ExpectPosition(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const glm::vec3 wanted = Vector(args, 1);
  const double tolerance = args.size() > 4 ? ParseNonNegative(args[4], "tolerance") : kDefaultTolerance;
  const glm::vec3 at = object.GetTransform().Position();
  // The distance is taken in all three directions and the limit itself passes: wanted 0 0 0 and
  // found 0 0.5 0 is within 0.5.
  player.Expect(glm::length(at - wanted) <= tolerance,
                fmt::format("position {} {} (within {})", args[0], Format(wanted), tolerance), Format(at));
}

void ExpectNear(Player& player, const Args& args) {
  const engine::SceneObject& a = player.Paths().Resolve(args[0]);
  const engine::SceneObject& b = player.Paths().Resolve(args[1]);
  const double distance = ParseNonNegative(args[2], "distance");
  // Measured between the positions of the objects, not their surfaces, and height counts. After a
  // walk-to that ends 1 away on the flat, a height difference of 1 makes this about 1.41.
  const float apart = glm::length(a.GetTransform().Position() - b.GetTransform().Position());
  player.Expect(apart <= distance, fmt::format("near {} {} {}", args[0], args[1], args[2]),
                fmt::format("{:.2f} apart", apart));
}

void ExpectEngine(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const bool wanted = YesNo(args[1], "on", "off");
  const auto* car = object.GetComponent<platform::VehicleController>();
  // An object that is no car makes the line an error, not a failed expectation.
  if (!car) throw ScriptError(fmt::format("{} has no car controller", player.Paths().DisplayPath(object)));
  player.Expect(car->EngineRunning() == wanted, fmt::format("engine {} {}", args[0], args[1]),
                car->EngineRunning() ? "on" : "off");
}

void ExpectParent(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const engine::SceneObject* parent = object.Parent();
  const std::string found = parent ? player.Paths().DisplayPath(*parent) : "none";
  // "none" is a keyword here and is tested before any path is resolved.
  if (args[1] == "none") {
    player.Expect(parent == nullptr, fmt::format("parent {} none", args[0]), found);
    return;
  }
  const engine::SceneObject& wanted = player.Paths().Resolve(args[1]);
  // Compares with the direct parent by address; an object further up does not match.
  player.Expect(parent == &wanted, fmt::format("parent {} {}", args[0], args[1]), found);
}

void ExpectTag(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  player.Expect(object.CompareTag(args[1]), fmt::format("tag {} {}", args[0], args[1]), object.Tag().Name());
}

void ExpectKinematic(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const bool wanted = YesNo(args[1], "yes", "no");
  const auto* body = object.GetComponent<engine::PhysicsBody>();
  if (!body) throw ScriptError(fmt::format("{} has no physics body", player.Paths().DisplayPath(object)));
  player.Expect(body->IsKinematic() == wanted, fmt::format("kinematic {} {}", args[0], args[1]),
                body->IsKinematic() ? "yes" : "no");
}

// ---- the screen's "world" section ----

std::vector<std::string> WorldLines(Player& player) {
  std::vector<std::string> lines;
  // Unlike Character and FollowedCar, this section leaves out what the scene does not have and
  // goes on, since `screen` must work in any scene.
  if (const auto* character = FindAnywhere<platform::OnFootCharacter>(player)) {
    const engine::SceneObject& o = character->Owner();
    const auto* body = o.GetComponent<engine::PhysicsBody>();
    lines.push_back(fmt::format("character {}: at {}, speed {:.2f}{}", player.Paths().DisplayPath(o),
                                Format(o.GetTransform().Position()), body ? body->Speed() : 0.0f,
                                o.ActiveInHierarchy() ? "" : " (hidden)"));
  }
  const auto* camera = FindAnywhere<platform::FollowCamera>(player);
  // `car` is null both without a follow camera and with one that follows nothing; either way the
  // line is skipped.
  if (const platform::VehicleController* car = camera ? camera->followedVehicle.Get() : nullptr) {
    const engine::SceneObject& o = car->Owner();
    lines.push_back(fmt::format("followed car {}: at {}, speed {:.2f}, engine {}{}", player.Paths().DisplayPath(o),
                                Format(o.GetTransform().Position()), car->Speed(), car->EngineRunning() ? "on" : "off",
                                car->CanControl() ? "" : ", control off"));
  }
  // The returned list lives until the loop ends, so its lines can be moved out instead of copied.
  for (std::string& line : CarEntryLines(player)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

// The two numbers in each entry are the fewest and the most arguments. The handlers index `args`
// on the strength of them: Brake may find it empty, and ExpectPosition looks for a fifth word
// because 5 is allowed.
void RegisterWorldCommands(CommandRegistry& commands, ScreenSections& sections) {
  commands.Add({"drive", "drive SECONDS THROTTLE STEER",
                "drives the followed car for SECONDS: THROTTLE -1 (reverse) to 1, STEER -1 (left) to 1; then lets go", 3,
                3, Drive});
  commands.Add({"brake", "brake [SECONDS]", "brakes the followed car fully for SECONDS (default 3), then lets go", 0,
                1, Brake});
  commands.Add({"walk", "walk SECONDS H V",
                "walks the on-foot character for SECONDS by the axes \"Horizontal\" = H and \"Vertical\" = V (-1 to 1)",
                3, 3, Walk});
  commands.Add({"walk-to", "walk-to PATH",
                "walks the on-foot character by the axes to within 1 of the object (gives up after 120 s)", 1, 1,
                WalkTo});
  commands.Add({"place", "place PATH X Y Z", "puts the object at world X Y Z, at rest (a set-up)", 4, 4, Place});
  commands.Add({"look-at", "look-at PATH", "turns the main camera to face the object", 1, 1, LookAt});
  commands.Add({"expect position", "expect position PATH X Y Z [TOLERANCE]",
                "the object stands within TOLERANCE (default 0.5) of world X Y Z", 4, 5, ExpectPosition});
  commands.Add({"expect near", "expect near PATH PATH DISTANCE", "the two objects are at most DISTANCE apart", 3, 3,
                ExpectNear});
  commands.Add({"expect engine", "expect engine PATH on|off", "the car's engine runs / does not", 2, 2, ExpectEngine});
  commands.Add({"expect parent", "expect parent PATH PARENT|none", "the object's parent is PARENT (none: a root)", 2,
                2, ExpectParent});
  commands.Add({"expect tag", "expect tag PATH TAG", "the object's tag is TAG", 2, 2, ExpectTag});
  commands.Add({"expect kinematic", "expect kinematic PATH yes|no", "the object's physics body is kinematic / not", 2,
                2, ExpectKinematic});
  sections.Add({"world", WorldLines});
}

// The car is the one the follow camera is set to, not just any car in the scene. A missing camera
// and a camera without a car end in the same error.
platform::VehicleController& FollowedCar(Player& player) {
  const platform::FollowCamera* camera = FindAnywhere<platform::FollowCamera>(player);
  platform::VehicleController* car = camera ? camera->followedVehicle.Get() : nullptr;
  if (!car) throw ScriptError("no car is followed in this scene");
  return *car;
}

}  // namespace app
