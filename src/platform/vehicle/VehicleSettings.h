#pragma once
// The vehicle package's process-wide settings: how a person drives on a phone.

namespace platform {

enum class MobileControlMode { TouchScreen = 0, SteeringWheel = 2 };

class VehicleSettings {
 public:
  static MobileControlMode Mode() { return mode_; }
  static void SetMode(MobileControlMode mode) { mode_ = mode; }

 private:
  static MobileControlMode mode_;
};

}  // namespace platform
