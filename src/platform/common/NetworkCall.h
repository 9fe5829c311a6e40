#pragma once
// A call of a simulated SDK that goes over the network, from the moment it is made until its
// answer arrives. The connection is good only when the network was reachable all along: a
// call made offline, or whose network went away at any moment before its answer (even if it
// came back since), fails with its SDK's network error, as a real connection would.

#include "engine/app/Application.h"

namespace platform {

class NetworkCall {
 public:
  // The call is made now.
  explicit NetworkCall(const engine::AppServices& app)
      : app_(&app), offline_at_call_(Offline(app)), losses_at_call_(app.NetworkLosses()) {}

  // The network was not reachable when the call was made, is not now, or went away between.
  bool Cut() const { return offline_at_call_ || Offline(*app_) || app_->NetworkLosses() != losses_at_call_; }

 private:
  static bool Offline(const engine::AppServices& app) {
    return app.Reachability() == engine::ReachabilityStatus::NotReachable;
  }

  const engine::AppServices* app_;
  bool offline_at_call_;
  unsigned long long losses_at_call_;
};

}  // namespace platform
