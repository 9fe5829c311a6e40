#pragma once
// The banner controller. Declared so the game's call sites compile; the ads layer fills in
// the banner views.

#include "engine/scene/SceneBehaviour.h"

namespace ads {

class BannerAd : public engine::SceneBehaviour {
 public:
  // Shows and hides the medium rectangle.
  void ShowRect() {}
  void HideRect() {}
};

}  // namespace ads
