#pragma once
// The device's local time. It starts at a fixed moment (so runs repeat exactly), runs with
// the engine's unscaled time, and can be moved forward without stepping frames (as when the
// phone sleeps, or its owner changes the clock).

#include <chrono>
#include <string>

namespace engine {
class Clock;
}

namespace platform {

using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

class DeviceClock {
 public:
  explicit DeviceClock(const engine::Clock& clock) : clock_(clock) {}

  // The current device's local time.
  static LocalDateTime Now();

  LocalDateTime LocalNow() const;
  void Advance(double seconds);
  double AdvancedSeconds() const { return advanced_seconds_; }

  // 2024-06-01 10:00:00 local time.
  static LocalDateTime Start();
  // "2024-06-01 10:00:00.000".
  static std::string Format(LocalDateTime time);

 private:
  const engine::Clock& clock_;
  double advanced_seconds_ = 0;
};

}  // namespace platform
