// The cloud services' calls, reaching the current device's simulation.
#include "platform/cloud/CloudServices.h"

#include "platform/device/SimulatedDevice.h"

namespace platform {

namespace {
// Looked up at every call, so the static calls follow whichever device is current.
CloudSimulation& Cloud() { return SimulatedDevice::Current().Cloud(); }
}  // namespace

PendingTask CloudServices::InitializeAsync() { return Cloud().Initialize(); }
bool CloudServices::IsInitialized() { return Cloud().Initialized(); }

CloudAuthService* CloudAuthService::Instance() { return Cloud().Auth(); }
bool CloudAuthService::IsSignedIn() const { return sim_.SignedIn(); }
// Wait for InitializeAsync's task to complete first: a sign-in requested before that faults, even
// if the initialization finishes while it is pending.
PendingTask CloudAuthService::SignInAnonymouslyAsync() { return sim_.SignIn(); }

RemoteConfigClient* RemoteConfigClient::Instance() { return Cloud().Client(); }
bool RemoteConfigClient::CheckForInternetConnection() const { return sim_.CheckConnection(); }
// Keep the returned id, since RemoveFetchCompleted needs it to unsubscribe the handler.
engine::ListenerId RemoteConfigClient::AddFetchCompleted(FetchCompletedHandler handler) {
  return sim_.FetchCompleted().Add(std::move(handler));
}
void RemoteConfigClient::RemoveFetchCompleted(engine::ListenerId id) { sim_.FetchCompleted().Remove(id); }
// Reached through FetchConfigsAsync, which passes none of its attributes on, so they have no
// effect on the result.
PendingTask RemoteConfigClient::Fetch() { return sim_.Fetch(); }
const RemoteConfigValues* RemoteConfigClient::AppConfig() const { return sim_.Fetched(); }

}  // namespace platform
