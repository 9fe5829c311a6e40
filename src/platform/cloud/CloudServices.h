#pragma once
// The simulated cloud services as the remote-configuration manager calls them: initialisation,
// anonymous authentication and the remote-configuration client. Everything here runs on the
// main thread: tasks complete, and the fetch-completed event is raised, at the engine's event
// step.

#include "engine/core/CallbackList.h"
#include "platform/cloud/PendingTask.h"
#include "platform/cloud/RemoteConfigValues.h"

#include <functional>
#include <string_view>

namespace platform {

class CloudSimulation;

class CloudServices {
 public:
  static PendingTask InitializeAsync();
  static bool IsInitialized();
};

class CloudAuthService {
 public:
  // The service, or nullptr when the device has none.
  static CloudAuthService* Instance();
  bool IsSignedIn() const;
  PendingTask SignInAnonymouslyAsync();

  explicit CloudAuthService(CloudSimulation& sim) : sim_(sim) {}

 private:
  CloudSimulation& sim_;
};

enum class RemoteConfigStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };

// "None", "Failed", "Success", "Pending".
std::string_view RemoteConfigStatusName(RemoteConfigStatus status);

struct RemoteConfigResponse {
  RemoteConfigStatus status = RemoteConfigStatus::None;
};

class RemoteConfigClient {
 public:
  using FetchCompletedHandler = std::function<void(const RemoteConfigResponse&)>;

  // The client, or nullptr when the device has none.
  static RemoteConfigClient* Instance();

  // Whether the service can be reached; may throw (a setting of the simulation).
  bool CheckForInternetConnection() const;
  engine::ListenerId AddFetchCompleted(FetchCompletedHandler handler);
  void RemoveFetchCompleted(engine::ListenerId id);
  // Fetches the configuration; the attributes are sent with the request (the game sends
  // empty ones). One fetch-completed event follows each fetch (unless a setting drops it).
  template <typename UserAttributes, typename AppAttributes>
  PendingTask FetchConfigsAsync(const UserAttributes&, const AppAttributes&) {
    return Fetch();
  }
  // The values of the last successful fetch; nullptr until one has succeeded.
  const RemoteConfigValues* AppConfig() const;

  explicit RemoteConfigClient(CloudSimulation& sim) : sim_(sim) {}

 private:
  PendingTask Fetch();
  CloudSimulation& sim_;
};

}  // namespace platform
