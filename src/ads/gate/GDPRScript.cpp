/*
 * Leads the consent request from update to form load to display, where each step starts from the
 * answer to the one before. The SDK's callbacks only post, and the On methods do the work on the
 * main thread. A dismissal without an error loads the next form, and the cycle ends when the
 * status is no longer Required or a step reports an error.
 */
#include "ads/gate/GDPRScript.h"

#include "ads/common/MainThreadTarget.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <string>

namespace ads {

using engine::Log;
using platform::ConsentDialog;
using platform::ConsentError;
using platform::ConsentInfoService;

namespace {
// The hashed identifier of the test device that sees the form as in the region asked about.
// It goes to the consent SDK only and is never logged.
constexpr const char* kTestDeviceHashedId = "5fc631183035782664b47f88e6fd3c77";
}  // namespace

void GDPRScript::Start() {
  platform::ConsentDebugOptions debug;
  debug.debug_geography = platform::DebugGeography::EEA;
  debug.test_device_hashed_ids = {kTestDeviceHashedId};
  platform::ConsentRequest request;
  request.tag_for_under_age_of_consent = false;
  request.debug_options = debug;
  ConsentInfoService::Update(request, [self = MainThreadTarget<GDPRScript>(*this)](std::optional<ConsentError> error) {
    self.Post([error](GDPRScript& prompt) { prompt.OnConsentInfoUpdated(error); });
  });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<ConsentError>& error) {
  if (error) {
    Log::Error("{}", *error);
    return;
  }
  if (ConsentInfoService::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
  ConsentDialog::Load([self = MainThreadTarget<GDPRScript>(*this)](std::shared_ptr<ConsentDialog> form,
                                                                     std::optional<ConsentError> error) {
    self.Post([form = std::move(form), error](GDPRScript& prompt) { prompt.OnLoadConsentForm(form, error); });
  });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<ConsentDialog> form, const std::optional<ConsentError>& error) {
  if (error) {
    Log::Error("{}", *error);
    return;
  }
  // Kept even when consent is not required; the status decides only whether the form is shown.
  _consentForm = std::move(form);
  if (ConsentInfoService::Status() != platform::ConsentStatus::Required) return;
  // A form shown in frame 120 and dismissed in that frame may have its successor loaded in frame
  // 120 too; the successor then waits for frame 121. The initial -1 lets the first form show at
  // once.
  if (engine::GameTime::FrameCount() == lastShowFrame_) {
    StartRoutine(ShowStoredFormNextFrame(), "ShowStoredFormNextFrame");
  } else {
    ShowStoredForm();
  }
}

engine::TimedRoutine GDPRScript::ShowStoredFormNextFrame() {
  co_await engine::RoutineWait::NextFrame();
  // Asked again, because the status may have changed during the wait.
  if (ConsentInfoService::Status() == platform::ConsentStatus::Required) ShowStoredForm();
}

void GDPRScript::ShowStoredForm() {
  if (!_consentForm || formShown_) return;
  // Recorded before Show, so that a dismissal that comes back at once finds formShown_ set and is
  // not ignored by OnShowForm.
  formShown_ = true;
  lastShowFrame_ = engine::GameTime::FrameCount();
  _consentForm->Show([self = MainThreadTarget<GDPRScript>(*this)](std::optional<ConsentError> error) {
    self.Post([error](GDPRScript& prompt) { prompt.OnShowForm(error); });
  });
}

void GDPRScript::OnShowForm(const std::optional<ConsentError>& error) {
  // Only the answer to the form we showed counts; anything else would reload it unasked.
  if (!formShown_) return;
  // Cleared before the error test, so a failed display does not block a later form.
  formShown_ = false;
  if (error) {
    Log::Error("{}", *error);
    return;
  }
  LoadConsentForm();
}

}  // namespace ads
