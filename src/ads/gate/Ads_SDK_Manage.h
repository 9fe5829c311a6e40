#pragma once
// The ads start-up gate. Only its process-wide flag exists so far: the game's ad call sites
// read it, and while it stays false the game runs with no ads.

#include "engine/scene/SceneBehaviour.h"

namespace ads {

class Ads_SDK_Manage : public engine::SceneBehaviour {
 public:
  // Set once the gate has started the ads SDK; stays set for the process.
  static inline bool isAdsInitialize = false;
};

}  // namespace ads
