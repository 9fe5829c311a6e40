#pragma once
// The simulated consent SDK as the consent prompt calls it. Main thread; every callback runs
// on the consent SDK's own thread.

#include "platform/consent/ConsentTypes.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ConsentSimulation;

class ConsentInfoService {
 public:
  // Asks for the consent information for this request; `on_done` gets an error or none.
  static void Update(const ConsentRequest& request, std::function<void(std::optional<ConsentError>)> on_done);
  // After a successful update: whether a form can be loaded.
  static bool IsConsentFormAvailable();
  // Unknown until an update has succeeded.
  static ConsentStatus Status();
};

// A consent form: loaded, then shown once until the person accepts or dismisses it.
class ConsentDialog : public std::enable_shared_from_this<ConsentDialog> {
 public:
  using LoadDone = std::function<void(std::shared_ptr<ConsentDialog>, std::optional<ConsentError>)>;
  using Dismissed = std::function<void(std::optional<ConsentError>)>;

  static void Load(LoadDone on_done);
  // Covers the screen until the person answers; `on_dismissed` runs then (or with an error
  // when the form cannot show).
  void Show(Dismissed on_dismissed);

  explicit ConsentDialog(std::weak_ptr<ConsentSimulation> sdk) : sdk_(std::move(sdk)) {}

 private:
  friend class ConsentSimulation;
  std::weak_ptr<ConsentSimulation> sdk_;
  bool used_ = false;
};

}  // namespace platform
