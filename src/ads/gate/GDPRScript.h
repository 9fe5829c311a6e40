#pragma once
// The consent prompt. When it starts it asks the consent SDK for an update (with the debug
// geography of the region the game asks about, on every start), loads the consent form when
// one is available, and shows it while the consent status is Required; after each dismissal
// it loads the form again, so the form comes back for as long as consent is still required.
// It runs beside the ads gate: ads may start before consent is gathered.
//
// The SDK's callbacks arrive on its own thread and are handed to the main thread; those for
// a destroyed prompt are dropped. A form is shown again only after the person's dismissal of
// the one on screen, and never twice in one frame, so a dismissal that comes back at once
// cannot spin the form.

#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/consent/ConsentSdk.h"

#include <memory>
#include <optional>

namespace ads {

class GDPRScript : public engine::SceneBehaviour {
 public:
  void Start() override;

 private:
  void OnConsentInfoUpdated(const std::optional<platform::ConsentError>& error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<platform::ConsentDialog> form, const std::optional<platform::ConsentError>& error);
  void OnShowForm(const std::optional<platform::ConsentError>& error);
  void ShowStoredForm();
  engine::TimedRoutine ShowStoredFormNextFrame();

  std::shared_ptr<platform::ConsentDialog> _consentForm;
  // A form of ours is on screen: only its dismissal reloads the form.
  bool formShown_ = false;
  long long lastShowFrame_ = -1;
};

}  // namespace ads
