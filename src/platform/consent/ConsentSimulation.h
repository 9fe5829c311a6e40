#pragma once
// The simulated consent SDK behind ConsentInfoService and ConsentDialog. State on the main
// thread, steps on its timeline, callbacks on its own thread; the shown form covers the screen.

#include "engine/core/CallbackList.h"
#include "platform/common/SdkTimeline.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/consent/ConsentSettings.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Engine;
}

namespace platform {

class ConsentSimulation : public std::enable_shared_from_this<ConsentSimulation> {
 public:
  ConsentSimulation(engine::Engine& engine, engine::CallbackList<std::string_view>& events);

  ConsentSettings& Settings() { return settings_; }
  SdkTimeline& Timeline() { return timeline_; }

  void Update(const ConsentRequest& request, std::function<void(std::optional<ConsentError>)> on_done);
  bool IsConsentFormAvailable() const { return updated_ && settings_.form_available; }
  ConsentStatus Status() const { return updated_ ? settings_.status : ConsentStatus::Unknown; }
  void LoadForm(ConsentDialog::LoadDone on_done);
  void ShowForm(ConsentDialog& form, ConsentDialog::Dismissed on_dismissed);

  // The person's answer to the form on screen; false when none shows.
  bool Accept();
  bool Dismiss();

  // The application starts again as a new process: the form on screen goes with the old one
  // (no answer reaches anyone), the consent information must be requested again, and calls
  // in flight never answer. The device's consent status and the settings stay.
  void NewProcess();

  bool FormShowing() const { return showing_ != nullptr; }
  // The last request the game sent, if any.
  const std::optional<ConsentRequest>& LastRequest() const { return last_request_; }
  int UpdateCount() const { return updates_; }

 private:
  void Finish(std::string_view how);

  engine::Engine& engine_;
  engine::CallbackList<std::string_view>& events_;
  ConsentSettings settings_;
  SdkTimeline timeline_;
  bool updated_ = false;
  std::optional<ConsentRequest> last_request_;
  int updates_ = 0;
  std::shared_ptr<ConsentDialog> showing_;
  ConsentDialog::Dismissed on_dismissed_;
  std::uint64_t show_serial_ = 0;
};

}  // namespace platform
