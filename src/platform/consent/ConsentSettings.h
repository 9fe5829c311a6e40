#pragma once
// The controls of the simulated consent SDK: the device's consent status (the person's earlier
// answer), whether a form is available, an error at each step, latencies, and what the person
// does with the form. By default consent is required (a first start in the region the game's
// debug settings ask for) and the person accepts the form after 2 s.

#include "platform/consent/ConsentTypes.h"

#include <optional>
#include <string>

namespace platform {

struct ConsentSettings {
  ConsentStatus status = ConsentStatus::Required;
  bool form_available = true;
  std::optional<std::string> update_error;
  std::optional<std::string> load_error;
  std::optional<std::string> show_error;
  double update_latency = 0.5;
  double load_latency = 0.3;
  bool manual = false;
  double accept_after = 2.0;
};

}  // namespace platform
