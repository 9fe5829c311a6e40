/*
 * Simulates requesting consent information, loading a form and showing it, each carried out by a
 * later step on the timeline that hands results to the SDK's thread. Until an Update succeeds, the
 * status reads unknown and LoadForm fails. The form on screen is held in showing_ and ends through
 * Accept or Dismiss, which share Finish, or without an answer in NewProcess.
 */
#include "platform/consent/ConsentSimulation.h"

#include "engine/core/Engine.h"
#include "platform/common/NetworkCall.h"

#include <fmt/format.h>

namespace platform {

namespace {
// Zero is a real error code here, so a failure is told by the optional being set, not by its code.
constexpr int kCodeInternal = 0;
constexpr int kCodeNetwork = 1;
constexpr int kCodeNoForm = 2;
constexpr int kCodeShow = 3;
constexpr const char* kFormOverlay = "the consent form";

constexpr const char* kInfoUnreachable = "Network error: the consent information could not be requested.";
constexpr const char* kFormUnreachable = "Network error: the consent form could not be loaded.";
}  // namespace

ConsentSimulation::ConsentSimulation(engine::Engine& engine, engine::CallbackList<std::string_view>& events)
    : engine_(engine), events_(events), timeline_(engine, "consent") {}

void ConsentSimulation::Update(const ConsentRequest& request,
                               std::function<void(std::optional<ConsentError>)> on_done) {
  ++updates_;
  last_request_ = request;
  const NetworkCall call(engine_.App());
  std::optional<ConsentError> error;
  // The configured error is read when the call is made, the network again when the answer is due;
  // a configured error wins. A failed update leaves updated_ as it was.
  if (settings_.update_error) error = ConsentError{kCodeInternal, *settings_.update_error};
  timeline_.After(settings_.update_latency, [this, call, error, on_done = std::move(on_done)]() mutable {
    if (!error && call.Cut()) error = ConsentError{kCodeNetwork, kInfoUnreachable};
    if (!error) updated_ = true;
    if (on_done) timeline_.Deliver([error, on_done] { on_done(error); });
  });
}

void ConsentSimulation::LoadForm(ConsentDialog::LoadDone on_done) {
  // The form is downloaded: it needs the network as the information does.
  const NetworkCall call(engine_.App());
  std::optional<ConsentError> error;
  if (settings_.load_error) {
    error = ConsentError{kCodeInternal, *settings_.load_error};
  } else if (!IsConsentFormAvailable()) {
    error = ConsentError{kCodeNoForm, "No consent form is available."};
  }
  timeline_.After(settings_.load_latency, [this, call, error, on_done = std::move(on_done)]() mutable {
    if (!error && call.Cut()) error = ConsentError{kCodeNetwork, kFormUnreachable};
    std::shared_ptr<ConsentDialog> form = error ? nullptr : std::make_shared<ConsentDialog>(weak_from_this());
    if (on_done) timeline_.Deliver([form, error, on_done] { on_done(form, error); });
  });
}

void ConsentSimulation::ShowForm(ConsentDialog& form, ConsentDialog::Dismissed on_dismissed) {
  std::shared_ptr<ConsentDialog> self = form.shared_from_this();
  // A delay of 0 moves the work to a release on the main thread, and self keeps the form alive
  // until then.
  timeline_.After(0, [this, self, on_dismissed = std::move(on_dismissed)] {
    std::optional<ConsentError> error;
    if (settings_.show_error) {
      error = ConsentError{kCodeShow, *settings_.show_error};
    } else if (self->used_) {
      error = ConsentError{kCodeShow, "The consent form has already been shown."};
    } else if (showing_) {
      error = ConsentError{kCodeShow, "Another consent form is already showing."};
    }
    if (error) {
      if (on_dismissed) timeline_.Deliver([error, on_dismissed] { on_dismissed(error); });
      return;
    }
    // Marked only once the form really shows, so one refused because another was showing can be
    // tried again.
    self->used_ = true;
    showing_ = self;
    on_dismissed_ = on_dismissed;
    engine_.Overlays().Show(kFormOverlay);
    events_.Invoke("consent form shown");
    if (settings_.manual) return;
    // If this form gets serial 1, Finish raises it to 2, so a timer left from a form already
    // answered cannot accept a later one.
    const std::uint64_t serial = ++show_serial_;
    timeline_.After(settings_.accept_after, [this, serial] {
      if (showing_ && show_serial_ == serial) Accept();
    });
  });
}

void ConsentSimulation::NewProcess() {
  timeline_.DropPending();
  updated_ = false;
  if (showing_) engine_.Overlays().Hide(kFormOverlay);
  showing_.reset();
  on_dismissed_ = nullptr;
  ++show_serial_;
}

bool ConsentSimulation::Accept() {
  if (!showing_) return false;
  // Set before Finish, so the callback can already read the new status. Dismiss leaves the status
  // alone, and neither answer gives the callback an error.
  settings_.status = ConsentStatus::Obtained;
  Finish("accepted");
  return true;
}

bool ConsentSimulation::Dismiss() {
  if (!showing_) return false;
  Finish("dismissed");
  return true;
}

void ConsentSimulation::Finish(std::string_view how) {
  // Cleared before the event, so a listener that answers again gets false.
  showing_.reset();
  ++show_serial_;
  engine_.Overlays().Hide(kFormOverlay);
  events_.Invoke(fmt::format("consent form {}", how));
  if (auto on_dismissed = std::move(on_dismissed_)) {
    on_dismissed_ = nullptr;
    timeline_.Deliver([on_dismissed] { on_dismissed(std::nullopt); });
  }
}

}  // namespace platform
