#pragma once
// A retry of a load by a delayed call of the behaviour's own method, at most one pending:
// a failure while a retry is already on its way schedules nothing, so loads started by show
// requests or closes never add retry chains beside the one that is running.

#include "engine/scene/SceneBehaviour.h"

#include <string_view>

namespace ads {

// True when a retry was scheduled.
inline bool ScheduleSingleRetry(engine::SceneBehaviour& behaviour, std::string_view method, double seconds) {
  if (behaviour.HasDelayedCall(method)) return false;
  behaviour.DelayedCall(method, seconds);
  return true;
}

}  // namespace ads
