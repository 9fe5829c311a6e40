/*
 * Defines the control mode, touch screen at first, and registers a process-wide reset that sets
 * touch screen again.
 */
#include "platform/vehicle/VehicleSettings.h"

#include "engine/core/ProcessWideReset.h"

namespace platform {

MobileControlMode VehicleSettings::mode_ = MobileControlMode::TouchScreen;

namespace {
const engine::ProcessWideReset kFreshMode("the vehicle control mode",
                                          [] { VehicleSettings::SetMode(MobileControlMode::TouchScreen); });
}  // namespace

}  // namespace platform
