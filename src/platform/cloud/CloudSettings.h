#pragma once
// The controls of the simulated cloud services: latencies, failures of the next N
// initialisations, sign-ins and fetches, absent services, the client's connectivity check,
// and the values the remote-configuration server holds (a production-like set by default).

#include "platform/cloud/RemoteConfigValues.h"

#include <string>

namespace platform {

// How a failed fetch shows itself.
enum class FetchFailure {
  Status,       // the event reports Failed; the task completes
  Task,         // the task faults; the event reports None (no response came)
  Both,         // the task faults and the event reports Failed
  TaskNoEvent,  // the task faults and no event is raised
};

enum class Connectivity { FollowReachability, Yes, No, Throws };

struct CloudSettings {
  double initialize_latency = 0.3;
  double sign_in_latency = 0.3;
  double fetch_latency = 0.5;

  int initialize_failures = 0;
  std::string initialize_message = "Simulated failure of the services initialization";
  int sign_in_failures = 0;
  std::string sign_in_message = "Simulated failure of the anonymous sign-in";
  int fetch_failures = 0;
  FetchFailure fetch_failure = FetchFailure::Status;
  std::string fetch_message = "Simulated failure of the configuration fetch";

  bool auth_present = true;
  bool client_present = true;
  Connectivity connectivity = Connectivity::FollowReachability;

  RemoteConfigValues server = RemoteConfigValues::Production();
};

}  // namespace platform
