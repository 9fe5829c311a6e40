/*
 * Gives each consent status a fixed text, or "?" for a value outside the enumeration.
 */
#include "platform/consent/ConsentTypes.h"

namespace platform {

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not-required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "?";
}

}  // namespace platform
