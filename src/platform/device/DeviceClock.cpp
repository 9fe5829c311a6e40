/*
 * Computes the device's local time as a fixed start plus the engine's real time and whatever
 * Advance has added.
 */
#include "platform/device/DeviceClock.h"

#include "engine/core/Clock.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

#include <cmath>

namespace platform {

LocalDateTime DeviceClock::Now() { return SimulatedDevice::Current().Clock().LocalNow(); }

LocalDateTime DeviceClock::Start() {
  using namespace std::chrono;
  return local_days{year{2024} / June / 1} + hours{10};
}

LocalDateTime DeviceClock::LocalNow() const {
  // With 1.5 real seconds and 3600 advanced, the result is 2024-06-01 11:00:01.500.
  const double seconds = clock_.RealNow() + advanced_seconds_;
  return Start() + std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

void DeviceClock::Advance(double seconds) {
  // Zero and negative amounts are ignored, so this cannot set the clock back.
  if (seconds > 0) advanced_seconds_ += seconds;
}

std::string DeviceClock::Format(LocalDateTime time) {
  using namespace std::chrono;
  // The whole days give the date, and the rest gives the time of day.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{time - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

}  // namespace platform
