// The consent SDK's calls, reaching the current device's simulation.
#include "platform/consent/ConsentSdk.h"

#include "platform/device/SimulatedDevice.h"

namespace platform {

// The device is looked up at each call, so a request goes to whichever simulation is current then.
void ConsentInfoService::Update(const ConsentRequest& request,
                                std::function<void(std::optional<ConsentError>)> on_done) {
  SimulatedDevice::Current().Consent().Update(request, std::move(on_done));
}

bool ConsentInfoService::IsConsentFormAvailable() {
  return SimulatedDevice::Current().Consent().IsConsentFormAvailable();
}

ConsentStatus ConsentInfoService::Status() { return SimulatedDevice::Current().Consent().Status(); }

void ConsentDialog::Load(LoadDone on_done) { SimulatedDevice::Current().Consent().LoadForm(std::move(on_done)); }

void ConsentDialog::Show(Dismissed on_dismissed) {
  // The form goes back to the simulation it was made with, not to the current device's. If that
  // simulation is gone, nothing shows and `on_dismissed` never runs.
  if (auto sdk = sdk_.lock()) sdk->ShowForm(*this, std::move(on_dismissed));
}

}  // namespace platform
