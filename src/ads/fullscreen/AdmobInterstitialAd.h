#pragma once
// The interstitial ad controller. Declared so the game's call sites compile; the ads layer
// fills in the loading and showing.

#include "engine/scene/SceneBehaviour.h"

namespace ads {

class AdmobInterstitialAd : public engine::SceneBehaviour {
 public:
  // Shows the loaded interstitial; when none is ready, starts a load and shows nothing.
  void ShowAd() {}
};

}  // namespace ads
