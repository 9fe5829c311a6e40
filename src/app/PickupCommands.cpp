// Checks for the car shop and the on-foot pickups: how often the phone has vibrated, and the
// weight of an animator's layer (the character's carrying pose).
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/render/Animator.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

namespace app {

namespace {

using Args = std::vector<std::string>;

// The weight found is a float and the wanted one a double, so 0.1 on both sides would already
// differ slightly and an exact comparison would fail.
constexpr double kWeightTolerance = 1e-4;

void ExpectVibrations(Player& player, const Args& args) {
  const long long wanted = ParseCount(args[0], "vibrations");
  const int found = player.Engine().App().VibrationCount();
  // The int count widens to long long here, so a wanted number beyond int's range fails the
  // expectation instead of wrapping.
  player.Expect(found == wanted, fmt::format("vibrations {}", wanted), std::to_string(found));
}

void ExpectLayerWeight(Player& player, const Args& args) {
  const engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const long long layer = ParseCount(args[1], "layer");
  const double wanted = ParseNumber(args[2], "weight");
  const engine::Animator* animator = object.GetComponent<engine::Animator>();
  // A missing animator or layer is a mistake in the script, not a failed expectation, so it throws
  // and the run's exit status becomes 2 rather than 1.
  if (!animator) throw ScriptError(fmt::format("{} has no animator", args[0]));
  // Layers count from 0: with 2 layers, 0 and 1 pass and 2 is refused. The test comes before the
  // cast to int below narrows the number.
  if (layer >= animator->LayerCount()) {
    throw ScriptError(fmt::format("{}'s animator has {} layers, no layer {}", args[0], animator->LayerCount(), layer));
  }
  const float found = animator->GetLayerWeight(static_cast<int>(layer));
  player.Expect(std::abs(found - wanted) <= kWeightTolerance, fmt::format("layer-weight {} {} {}", args[0], layer, wanted),
                fmt::format("{}", found));
}

}  // namespace

// The two numbers in each entry are the least and most arguments. Player::RunLine enforces them
// before it calls a handler, which is why the handlers index args without checking its size.
void RegisterPickupCommands(CommandRegistry& commands) {
  commands.Add({"expect vibrations", "expect vibrations N", "the phone has vibrated N times since the start", 1, 1,
                ExpectVibrations});
  commands.Add({"expect layer-weight", "expect layer-weight PATH LAYER WEIGHT",
                "the weight of layer LAYER of the object's animator is WEIGHT (within 1e-4)", 3, 3, ExpectLayerWeight});
}

}  // namespace app
