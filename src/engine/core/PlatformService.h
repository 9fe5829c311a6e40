#pragma once
// A simulated platform service (the ads SDK, the consent SDK, the cloud services): what the
// device would run beside the game. The engine owns its services and drives them from the
// main thread:
//   - ReleaseDue at the start of each frame's event step, before posted work runs, so that
//     what the service hands over (callbacks it delivers on its own threads, which post their
//     work to the engine) reaches the game in that same event step;
//   - OnSuspendPosted when the application's pause or resume is posted, before the engine
//     queues it, so that a service can report it to its own listeners before or after it;
//   - Shutdown once, when the engine goes: the service joins its threads and from then on
//     delivers nothing. Behaviours torn down afterwards may still call it.

#include <typeinfo>

namespace engine {

class PlatformService {
 public:
  virtual ~PlatformService() = default;
  // Hands over what is due at `unscaled_now` (seconds of unscaled time since the start).
  virtual void ReleaseDue(double unscaled_now) = 0;
  virtual void OnSuspendPosted(bool /*paused*/) {}
  virtual void Shutdown() = 0;
};

}  // namespace engine
