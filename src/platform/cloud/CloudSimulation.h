#pragma once
// The simulated cloud services behind CloudServices, CloudAuthService and RemoteConfigClient.
// Main thread only: its steps run on its timeline at the engine's event step (latency in
// unscaled time), completing tasks and raising the fetch-completed event there. A call whose
// network was away at any moment until its answer fails as offline.

#include "platform/cloud/CloudServices.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/common/SdkTimeline.h"

#include <optional>

namespace engine {
class Engine;
}

namespace platform {

class CloudSimulation {
 public:
  explicit CloudSimulation(engine::Engine& engine);

  CloudSettings& Settings() { return settings_; }
  SdkTimeline& Timeline() { return timeline_; }

  PendingTask Initialize();
  bool Initialized() const { return initialized_; }
  CloudAuthService* Auth() { return settings_.auth_present ? &auth_ : nullptr; }
  bool SignedIn() const { return signed_in_; }
  PendingTask SignIn();
  RemoteConfigClient* Client() { return settings_.client_present ? &client_ : nullptr; }
  bool CheckConnection() const;
  engine::CallbackList<const RemoteConfigResponse&>& FetchCompleted() { return fetch_completed_; }
  PendingTask Fetch();
  const RemoteConfigValues* Fetched() const { return fetched_ ? &*fetched_ : nullptr; }

  // The application starts again as a new process: the services are not initialised, nobody
  // is signed in, the client holds no configuration, and the old process's calls never
  // answer. The settings and counts stay.
  void NewProcess();

  int FetchCount() const { return fetches_; }
  int InitializeCount() const { return initializations_; }
  int SignInCount() const { return sign_ins_; }

 private:
  bool Offline() const;

  engine::Engine& engine_;
  CloudSettings settings_;
  SdkTimeline timeline_;
  CloudAuthService auth_{*this};
  RemoteConfigClient client_{*this};
  engine::CallbackList<const RemoteConfigResponse&> fetch_completed_;
  bool initialized_ = false;
  bool signed_in_ = false;
  std::optional<RemoteConfigValues> fetched_;
  int fetches_ = 0;
  int initializations_ = 0;
  int sign_ins_ = 0;
};

}  // namespace platform
