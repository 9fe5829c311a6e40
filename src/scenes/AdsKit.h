#pragma once
// The ads objects of a scene, as the editor lays them out; each builder that needs them
// calls AddAdsObjects once.
//
// Every scene gets its remote-configuration manager ("RemoteAdsManager"), its gate
// ("Ads_SDK_Manage") and the inactive ads object ("AdsSDK", with the AdsInitializer) that the
// gate activates; behaviours that are to start with the SDK and live and die with their scene
// go under "AdsSDK". A manager's retries (5 s apart) outlast the boot scene (2.5 s) and the
// splash (7 s), so each scene fetches with a chain of its own: a failed fetch at the boot is
// fetched again by the splash, and one that keeps failing ends in the fallback in the first
// scene that lasts long enough. Each of these is a root of its own.
// PersistAcrossScenes moves a whole root, so the persistent ad controllers (interstitial,
// banner, app-open) each take a root of their own as well, and never sit under "AdsSDK", the
// gate or one another: marking one persistent must carry nothing else along.

#include "engine/scene/Scene.h"

namespace scenes {

struct AdsSceneOptions {
  // The consent prompt ("GDPRScript").
  bool consent = false;
};

void AddAdsObjects(engine::Scene& scene, AdsSceneOptions options = {});

}  // namespace scenes
