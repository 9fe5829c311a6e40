/*
 * Hands the shared enter and exit buttons to one car at a time, and parks a car the player has
 * walked away from. CarEnterFunction points the enter button at this car; a click runs the
 * inherited getting-in steps, and FinishGettingIn stores the car's number and points the exit
 * button here. isExit gates the per-frame parking check: while it is set OnFrame measures the
 * distance, and parking or getting in clears it.
 */
#include "game/vehicle/PlayerCarEnterExitHelper.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/modes/GMOpenWorld.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarPlacement.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace game {

namespace {

// The whole text as a decimal int, or nothing.
std::optional<int> DecimalInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes no leading space or plus sign and stops at the first character that is not a
  // digit, so "12" gives 12, while "12a" leaves stop short of the end and gives nothing. A number
  // too large for int comes back as an error.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// The button's run-time listeners replaced by one call of `operation` on `helper`.
void Rebind(const engine::Handle<engine::Button>& button, PlayerCarEnterExitHelper& helper,
            void (PlayerCarEnterExitHelper::*operation)()) {
  engine::Button* b = button.Get();
  if (!b) return;
  // Earlier run-time listeners go first, or one click would also act on each car bound before. The
  // last car to bind owns the button.
  b->OnClick.RemoveAllListeners();
  // The listener holds a handle instead of a pointer, so a click after the helper is gone does
  // nothing.
  b->OnClick.AddListener([target = engine::Handle<PlayerCarEnterExitHelper>(helper), operation] {
    if (PlayerCarEnterExitHelper* h = target.Get()) (h->*operation)();
  });
}

}  // namespace

void PlayerCarEnterExitHelper::CarEnterFunction() { Rebind(carEnterBtn, *this, &PlayerCarEnterExitHelper::AfterEnter); }

void PlayerCarEnterExitHelper::CarExitFunction() { Rebind(carExitBtn, *this, &PlayerCarEnterExitHelper::AfterExit); }

void PlayerCarEnterExitHelper::AfterEnter() { AfterEnterWheelSetup(); }

void PlayerCarEnterExitHelper::AfterExit() { StartGettingOut(); }

void PlayerCarEnterExitHelper::AfterExitWheelSetup() { StartGettingOut(); }

void PlayerCarEnterExitHelper::OnFrame() {
  if (isExit) OnPlayerMoreDistance();
}

void PlayerCarEnterExitHelper::OnPlayerMoreDistance() {
  engine::SceneObject* body = player.Get();
  engine::SceneObject* car = vehicle.Get();
  // isExit stays set here, so the check is tried again next frame.
  if (!body || !car) return;
  if (glm::distance(body->GetTransform().Position(), car->GetTransform().Position()) < kParkingDistance) return;
  const int index = engine::RandomNumbers::Range(0, kParkingSpots);
  engine::SceneObject* spots = carRandomPositions.Get();
  if (engine::SceneObject* spot = spots ? spots->Child(index) : nullptr) {
    PlaceCarAtRest(*car, spot->GetTransform());
  } else {
    engine::Log::Warning("{} has no parking spot {}: the car stays where it was left", car->Name(), index);
  }
  // Cleared even when no spot was found; otherwise the draw and the warning would repeat every
  // frame.
  isExit = false;
}

void PlayerCarEnterExitHelper::CarSelected() {
  const platform::VehicleController* car = Car();
  const engine::SceneObject* number = car ? car->Owner().Child(1) : nullptr;
  if (!number) {
    engine::Log::Warning("The car being entered has no child 1: \"CarSelected\" is left as it was");
    return;
  }
  if (const std::optional<int> value = DecimalInt(number->Name())) {
    PrefsManager::CarSelectedPref(*value);
  } else {
    engine::Log::Warning("The car's child 1 is named \"{}\", not a number: \"CarSelected\" is left as it was",
                         number->Name());
  }
}

GameModeManager* PlayerCarEnterExitHelper::Manager() const { return GMOpenWorld::Instance.Get(); }

glm::vec3 PlayerCarEnterExitHelper::ExitOffset() const { return {2.5f, 0.0f, 0.0f}; }

// The car's child 0 is its body model, hidden while it is driven.
void PlayerCarEnterExitHelper::ShowCarBody(platform::VehicleController& car, bool shown) {
  if (engine::SceneObject* model = car.Owner().Child(0)) model->SetActive(shown);
}

void PlayerCarEnterExitHelper::FinishGettingIn() {
  CarSelected();
  // Cancels a parking check still pending from the last exit, so a car re-entered within 20 units
  // is not moved away while it is driven.
  isExit = false;
  CarExitFunction();
}

const engine::MethodTable& PlayerCarEnterExitHelper::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&CarEnterExitSequence::ExposedMethods())
          .Method("CarEnterFunction", &PlayerCarEnterExitHelper::CarEnterFunction)
          .Method("CarExitFunction", &PlayerCarEnterExitHelper::CarExitFunction)
          .Method("AfterEnter", &PlayerCarEnterExitHelper::AfterEnter)
          .Method("AfterExit", &PlayerCarEnterExitHelper::AfterExit)
          .Method("AfterExitWheelSetup", &PlayerCarEnterExitHelper::AfterExitWheelSetup);
  return table;
}

}  // namespace game
