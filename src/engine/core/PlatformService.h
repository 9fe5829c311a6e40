#pragma once
// A simulated platform service (the ads SDK, the consent SDK, the cloud services): what the
// device would run beside the game. The engine owns its services and drives them from the
// main thread:
//   - ReleaseDue at the start of each frame's event step, before posted work runs, and at every
//     step of the device's time while the application is paused (no frame runs then); what the
//     service hands to its own threads meanwhile reaches the game at the next event step;
//   - OnSuspendPosted when the application's pause or resume is posted, before the engine
//     queues it, so that a service can report it to its own listeners before or after it;
//   - Shutdown once, when the engine goes: the service joins its threads and from then on
//     delivers nothing. Behaviours torn down afterwards may still call it.

#include <typeinfo>

namespace engine {

class PlatformService {
 public:
  virtual ~PlatformService() = default;
  // Hands over what is due at `real_now` (seconds of the device's real time since the start).
  virtual void ReleaseDue(double real_now) = 0;
  virtual void OnSuspendPosted(bool /*paused*/) {}
  virtual void Shutdown() = 0;
};

}  // namespace engine
