#pragma once
// The ads objects of a scene, as the editor lays them out; each builder that needs them
// calls AddAdsObjects once.
//
// Every scene gets its gate ("Ads_SDK_Manage") and the inactive ads object ("AdsSDK", with
// the AdsInitializer) that the gate activates; behaviours that are to start with the SDK and
// live and die with their scene go under "AdsSDK". Each of these is a root of its own.
// PersistAcrossScenes moves a whole root, so the persistent ad controllers (interstitial,
// banner, app-open) each take a root of their own as well, and never sit under "AdsSDK", the
// gate or one another: marking one persistent must carry nothing else along.

#include "engine/scene/Scene.h"

namespace scenes {

struct AdsSceneOptions {
  // The remote-configuration manager ("RemoteAdsManager"): the boot scene fetches.
  bool remote_config = false;
  // The consent prompt ("GDPRScript").
  bool consent = false;
};

void AddAdsObjects(engine::Scene& scene, AdsSceneOptions options = {});

}  // namespace scenes
