#include "game/state/ControllerSetting.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/state/PrefsManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {

namespace {

constexpr int kStoredTouch = 0;
constexpr int kStoredSteering = 1;

int StoredController() { return engine::Preferences().GetInt(keys::kController, kStoredTouch); }

// Shows or hides the mark (child 0) of control button `button`, when there is one.
void ShowMark(engine::SceneObject* controllerBtns, int button, bool shown) {
  if (!controllerBtns) return;
  engine::SceneObject* btn = controllerBtns->Child(button);
  if (!btn) return;
  if (engine::SceneObject* mark = btn->Child(0)) mark->SetActive(shown);
}

}  // namespace

void ApplyStoredController(engine::SceneObject* controllerBtns) {
  if (StoredController() == kStoredTouch) {
    ShowMark(controllerBtns, 0, true);
    platform::VehicleSettings::SetMode(platform::MobileControlMode::TouchScreen);
    ShowMark(controllerBtns, 1, false);
  }
  // Each step reads the store on its own; a value other than 0 and 1 matches neither.
  if (StoredController() == kStoredSteering) {
    platform::VehicleSettings::SetMode(platform::MobileControlMode::SteeringWheel);
    ShowMark(controllerBtns, 0, false);
    ShowMark(controllerBtns, 1, true);
  }
}

void SetTouchControl() {
  platform::VehicleSettings::SetMode(platform::MobileControlMode::TouchScreen);
  engine::Preferences().SetInt(keys::kController, kStoredTouch);
}

void SetSteeringControl() {
  platform::VehicleSettings::SetMode(platform::MobileControlMode::SteeringWheel);
  engine::Preferences().SetInt(keys::kController, kStoredSteering);
}

}  // namespace game
