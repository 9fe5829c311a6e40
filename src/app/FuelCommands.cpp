// The long drive's fuel and damage, as a script sets them up and checks them: a collision of
// the driven car at an exact speed, a saved value written before a scene reads it, and the
// checks of a gauge's value and of a colour.
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScreenPrinter.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "app/WorldLookup.h"
#include "engine/core/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Widgets.h"
#include "platform/vehicle/VehicleController.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <vector>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Slack for `expect slider` when the script names no tolerance. The wanted value is parsed as a
// double while `slide` stores a float, and the two seldom match exactly: 0.1 as a float is off by
// about 1.5e-9, and near 1000 floats lie about 6e-5 apart.
constexpr double kSliderTolerance = 1e-4;
// Far beyond anything a car reaches; keeps a typo from passing for a crash.
constexpr double kFastestCollision = 1000.0;


// The driven car meets the obstacle (default: the ground) head on at `speed`, as the physics
// reports a collision: to every enabled behaviour of the car, then of the obstacle.
void Collide(Player& player, const Args& args) {
  // Zero is accepted and gives a collision with no velocity; only negative speeds and those above
  // the limit are turned away.
  const double speed = ParseNonNegative(args[0], "speed");
  if (speed > kFastestCollision) throw ScriptError(fmt::format("{} is faster than any car", args[0]));
  engine::SceneObject& car = FollowedCar(player).Owner();
  engine::Collider* obstacle = nullptr;
  if (args.size() > 1) {
    engine::SceneObject& object = player.Paths().Resolve(args[1]);
    obstacle = object.GetComponent<engine::Collider>();
    // The objects and their colliders are all looked up before any behaviour is called, so a
    // refused command has delivered nothing.
    if (!obstacle) throw ScriptError(fmt::format("{} has no collider", player.Paths().DisplayPath(object)));
  } else {
    obstacle = FindAnywhere<engine::GroundCollider>(player);
    if (!obstacle) throw ScriptError("this scene has no ground to collide with");
  }
  // The obstacle's behaviours are told of this collider as the thing that hit them, so a car
  // without one cannot report a collision.
  engine::Collider* body = car.GetComponent<engine::Collider>();
  if (!body) throw ScriptError(fmt::format("{} has no collider", player.Paths().DisplayPath(car)));
  // The car's own heading gives the direction, wherever the obstacle lies: facing (0, 0, 1) at
  // speed 20 the velocity is (0, 0, 20). Neither object is moved, and the contact point is simply
  // the car's position.
  const glm::vec3 velocity = car.GetTransform().Forward() * static_cast<float>(speed);
  const glm::vec3 point = car.GetTransform().Position();
  engine::SceneObject& other = obstacle->Owner();
  std::vector<engine::SceneBehaviour*> behaviours;
  car.GetComponents(behaviours);
  for (engine::SceneBehaviour* b : behaviours) {
    // The enabled state is read just before each call, so a behaviour that an earlier handler
    // switched off is skipped. The list was filled beforehand, so one added by a handler gets no
    // call in this pass. The obstacle's body is given as null on this side.
    if (b->IsActiveAndEnabled()) b->OnCollisionEnter(engine::CollisionContact{*obstacle, other, nullptr, velocity, point});
  }
  // Emptied before reuse so that the car's behaviours cannot get a second call in the obstacle's
  // pass, whether the lookup appends or replaces.
  behaviours.clear();
  other.GetComponents(behaviours);
  for (engine::SceneBehaviour* b : behaviours) {
    if (b->IsActiveAndEnabled()) {
      // The same contact seen from the other side: the car is now the other object, with its body,
      // and the velocity is turned round, so (0, 0, 20) becomes (0, 0, -20).
      b->OnCollisionEnter(engine::CollisionContact{*body, car, car.GetComponent<engine::PhysicsBody>(), -velocity, point});
    }
  }
  player.StepFrame();
}

void SetPref(Player& player, const Args& args) {
  const std::string& key = args[0];
  const std::string& type = args[1];
  const std::string& value = args[2];
  if (key.empty()) throw ScriptError("a key cannot be empty");
  engine::PreferenceStore& store = player.Engine().Preferences();
  if (type == "int") {
    const double number = ParseNumber(value, "value");
    // The range is tested while the number is still a double, because converting one that an int
    // cannot hold is undefined. 2147483647 and -2147483648 pass; 2147483648 and 3.5 are refused.
    if (number != std::trunc(number) || number < -2147483648.0 || number > 2147483647.0) {
      throw ScriptError(fmt::format("{} is not a whole number that an int holds", Quote(value)));
    }
    store.SetInt(key, static_cast<int>(number));
  } else if (type == "float") {
    const double number = ParseNumber(value, "value");
    // Only the size is checked, since a double such as 1e39 has no finite float. Lost precision is
    // accepted: 0.1 is stored as the nearest float.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
      throw ScriptError(fmt::format("{} is beyond what a float holds (at most {} either way)", Quote(value),
                                    std::numeric_limits<float>::max()));
    }
    store.SetFloat(key, static_cast<float>(number));
  } else if (type == "string") {
    // A text needs no check, so an empty value is stored as it is.
    store.SetString(key, value);
  } else {
    throw ScriptError(fmt::format("the type is int, float or string, not {}", Quote(type)));
  }
  // Reached only after a write, and shows the value as the script spelled it rather than the
  // converted number.
  player.Result(fmt::format("pref {} = {} ({})", key, value, type));
}

void ExpectSlider(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const auto* slider = object.GetComponent<engine::Slider>();
  // A missing slider is an error in the script and throws; a slider with the wrong value is a
  // failed check and goes through Expect.
  if (!slider) throw ScriptError(fmt::format("{} has no slider", player.Paths().DisplayPath(object)));
  const double wanted = ParseNumber(args[1], "value");
  const double tolerance = args.size() > 2 ? ParseNonNegative(args[2], "tolerance") : kSliderTolerance;
  // The bound is inclusive, so a tolerance of 0 asks for exact equality. With the default, 0.50005
  // passes for a wanted 0.5 and 0.5002 does not.
  player.Expect(std::fabs(slider->Value() - wanted) <= tolerance, fmt::format("slider {} {}", args[0], args[1]),
                fmt::format("{}", slider->Value()));
}

int Channel(const std::string& text) {
  const double value = ParseNumber(text, "colour channel");
  // Fractions are refused rather than rounded, so 127.5 is an error; both ends, 0 and 255, are
  // allowed.
  if (value != std::trunc(value) || value < 0 || value > 255) {
    throw ScriptError(fmt::format("a colour channel is a whole number from 0 to 255, not {}", text));
  }
  return static_cast<int>(value);
}

// The colour a person sees on the object: its text's, else its image's, else its slider's fill.
const engine::Color& ColourOf(Player& player, const engine::SceneObject& object) {
  if (const auto* text = object.GetComponent<engine::Text>()) return text->GetColor();
  if (const auto* image = object.GetComponent<engine::Image>()) return image->GetColor();
  // A slider without a fill image has no colour to give, so it falls through to the error below.
  if (const auto* slider = object.GetComponent<engine::Slider>(); slider && slider->FillImage()) {
    return slider->FillImage()->GetColor();
  }
  throw ScriptError(fmt::format("{} has no text, image or slider fill", player.Paths().DisplayPath(object)));
}

void ExpectColour(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const engine::Color& colour = ColourOf(player, object);
  const int r = Channel(args[1]);
  const int g = Channel(args[2]);
  const int b = Channel(args[3]);
  // Both sides are compared on the 0 to 255 scale, the only one a script can write, so small
  // differences in the stored channels that vanish there do not count. Alpha takes no part.
  const bool same = engine::Color::To255(colour.r) == r && engine::Color::To255(colour.g) == g &&
                    engine::Color::To255(colour.b) == b;
  player.Expect(same, fmt::format("color {} {} {} {}", args[0], r, g, b), DescribeColor(colour));
}

}  // namespace

// The two numbers before each handler are the fewest and the most arguments it takes. The handlers
// index up to the fewest without looking at the size, so lowering that number means adding a check
// to the handler.
void RegisterFuelCommands(CommandRegistry& commands) {
  commands.Add({"collide", "collide SPEED [PATH]",
                "the followed car hits the object (default: the ground) head on at SPEED units a second, as the "
                "physics would report it; then steps one frame",
                1, 2, Collide});
  commands.Add({"set-pref", "set-pref KEY int|float|string VALUE",
                "writes VALUE under KEY in the store now, as an earlier run would have (a set-up for a scene "
                "still to load)",
                3, 3, SetPref});
  // The name is two words, and both are cut off before the handler runs, so args[0] is the path.
  commands.Add({"expect slider", "expect slider PATH VALUE [TOLERANCE]",
                "the slider's value is VALUE (within TOLERANCE, default 1e-4)", 2, 3, ExpectSlider});
  commands.Add({"expect color", "expect color PATH R G B",
                "the object's text (else image, else slider fill) has the colour R G B (0 to 255)", 4, 4,
                ExpectColour});
}

}  // namespace app
