#pragma once
// A component a scene may carry for rewarded interstitials: it has no fields and does nothing.

#include "engine/scene/SceneBehaviour.h"

namespace ads {

class AdmobRewardedInterstitialAd : public engine::SceneBehaviour {};

}  // namespace ads
