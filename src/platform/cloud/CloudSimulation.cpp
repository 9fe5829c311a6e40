/*
 * Answers initialization, sign-in and fetch requests after a delay set in the settings. Each
 * request takes its forced failure, if one is left, at the moment of the call, then puts its
 * answer on the timeline, where the network is checked again before state changes and the task
 * ends. Sign-in needs a finished initialization; a fetch checks for neither.
 */
#include "platform/cloud/CloudSimulation.h"

#include "engine/core/Engine.h"
#include "platform/common/NetworkCall.h"

#include <stdexcept>

namespace platform {

namespace {
constexpr const char* kOffline = "Unable to reach the cloud services: the device is offline";
}  // namespace

std::string_view RemoteConfigStatusName(RemoteConfigStatus status) {
  switch (status) {
    case RemoteConfigStatus::None: return "None";
    case RemoteConfigStatus::Failed: return "Failed";
    case RemoteConfigStatus::Success: return "Success";
    case RemoteConfigStatus::Pending: return "Pending";
  }
  return "?";
}

CloudSimulation::CloudSimulation(engine::Engine& engine) : engine_(engine), timeline_(engine, "cloud") {}

// Pending answers must go too, or one from the old process could mark the new one as initialized
// or signed in. Settings and call counts are kept.
void CloudSimulation::NewProcess() {
  timeline_.DropPending();
  initialized_ = false;
  signed_in_ = false;
  fetched_.reset();
}

bool CloudSimulation::Offline() const {
  return engine_.App().Reachability() == engine::ReachabilityStatus::NotReachable;
}

PendingTask CloudSimulation::Initialize() {
  ++initializations_;
  PendingTask task;
  const NetworkCall call(engine_.App());
  std::optional<std::string> failure;
  // A forced failure comes before the offline check and is used up at the request: with a count of
  // 2, the next two calls fail, even when they overlap, and the third is decided by the network.
  if (settings_.initialize_failures > 0) {
    --settings_.initialize_failures;
    failure = settings_.initialize_message;
  } else if (call.Cut()) {
    failure = kOffline;
  }
  timeline_.After(settings_.initialize_latency, [this, task, call, failure]() mutable {
    // Catches a network lost after the request; a failure already chosen keeps its own message.
    if (!failure && call.Cut()) failure = kOffline;
    if (failure) {
      task.Fault(*failure);
      return;
    }
    initialized_ = true;
    task.Complete();
  });
  return task;
}

PendingTask CloudSimulation::SignIn() {
  ++sign_ins_;
  PendingTask task;
  const NetworkCall call(engine_.App());
  std::optional<std::string> failure;
  if (settings_.sign_in_failures > 0) {
    --settings_.sign_in_failures;
    failure = settings_.sign_in_message;
  } else if (!initialized_) {
    // Decided at the request, not at the answer: with both latencies at 0.3, a sign-in asked for
    // 0.1 seconds after the initialization still faults, though the services are ready before it
    // answers.
    failure = "The cloud services are not initialized";
  } else if (call.Cut()) {
    failure = kOffline;
  }
  timeline_.After(settings_.sign_in_latency, [this, task, call, failure]() mutable {
    if (!failure && call.Cut()) failure = kOffline;
    if (failure) {
      task.Fault(*failure);
      return;
    }
    signed_in_ = true;
    task.Complete();
  });
  return task;
}

bool CloudSimulation::CheckConnection() const {
  // Affects this check alone: Fetch goes by the network call, so it can succeed while the setting
  // is No.
  switch (settings_.connectivity) {
    case Connectivity::FollowReachability: return !Offline();
    case Connectivity::Yes: return true;
    case Connectivity::No: return false;
    case Connectivity::Throws: throw std::runtime_error("The connectivity check failed");
  }
  return false;
}

PendingTask CloudSimulation::Fetch() {
  ++fetches_;
  PendingTask task;
  const NetworkCall call(engine_.App());
  std::optional<FetchFailure> failure;
  std::string message = settings_.fetch_message;
  if (settings_.fetch_failures > 0) {
    --settings_.fetch_failures;
    failure = settings_.fetch_failure;
  }
  // The values as the server holds them when it answers.
  timeline_.After(settings_.fetch_latency, [this, task, call, failure, message]() mutable {
    if (!failure && call.Cut()) {
      failure = FetchFailure::Both;
      message = kOffline;
    }
    if (!failure) {
      // Stored before the event, so a handler that reads the configuration finds the new values.
      // The event in turn precedes the end of the task. Failed fetches leave the earlier values in
      // place.
      fetched_ = settings_.server;
      fetch_completed_.Invoke(RemoteConfigResponse{RemoteConfigStatus::Success});
      task.Complete();
      return;
    }
    switch (*failure) {
      case FetchFailure::Status:
        fetch_completed_.Invoke(RemoteConfigResponse{RemoteConfigStatus::Failed});
        task.Complete();
        break;
      case FetchFailure::Task:
        fetch_completed_.Invoke(RemoteConfigResponse{RemoteConfigStatus::None});
        task.Fault(message);
        break;
      case FetchFailure::Both:
        fetch_completed_.Invoke(RemoteConfigResponse{RemoteConfigStatus::Failed});
        task.Fault(message);
        break;
      case FetchFailure::TaskNoEvent: task.Fault(message); break;
    }
  });
  return task;
}

}  // namespace platform
