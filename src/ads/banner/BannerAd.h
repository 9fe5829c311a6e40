#pragma once
// The banner controller: the application's one owner of the three banner views (banner 1 top
// right, banner 2 top left, the medium rectangle bottom right). The first controller persists
// across scene loads and is Instance; a later copy deactivates and destroys itself at once.
// After every scene load at which its gate holds (the ads SDK started, ads and banners
// switched on remotely, the internet reachable) it rebuilds the views: 1 s, release, 0.5 s,
// request (the rectangle hidden), 1 s, show the top banners. The game shows and hides the
// rectangle (ShowRect, HideRect) behind its ads guard. An application pause blocks requests
// until the next scene load. The three unit ids always come together, all remote or all from
// the scene data.

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/ads/AdBannerView.h"

#include <memory>
#include <string>

namespace engine {
struct SceneLoadedEvent;
}

namespace ads {

class BannerAd : public engine::SceneBehaviour {
 public:
  // Scene data: the unit ids used when the remote configuration lacks any of the three.
  std::string Android_banner1_ID;
  std::string Android_banner2_ID;
  std::string Android_banner_Medium_ID;

  // The first controller; never cleared.
  static engine::Handle<BannerAd> Instance;

  void RequestBanner();
  void ShowBanner();
  void ShowRect();
  void HideRect();
  void HideBanner();
  void RefreshAds();

  const std::string& BannerUnitId() const { return _adUnitId; }
  bool IsSceneChanging() const { return isSceneChanging; }

  void OnCreated() override;
  void Start() override;
  void OnSuspend(bool paused) override;
  void OnTeardown() override;
  const engine::MethodTable& ExposedMethods() const override;

 private:
  struct View {
    std::shared_ptr<platform::AdBannerView> view;
    platform::SdkEvent<>::Id loaded = 0;
    platform::SdkEvent<const platform::AdLoadFailure&>::Id failed = 0;
    explicit operator bool() const { return view != nullptr; }
  };

  bool ShouldShowAds() const;
  void SetAdUnitID();
  bool IsRemoteDataAvailable() const;
  void SetFallbackAndroidIDs();
  void DestroyExistingBanners();
  void CreateView(View& slot, const std::string& unitId, platform::AdBannerSize size, platform::AdScreenCorner corner);
  void OnSceneLoaded(const engine::SceneLoadedEvent& loaded);
  engine::TimedRoutine ReinitializeAdsAfterSceneLoad();
  engine::TimedRoutine RefreshAdsRoutine();
  void OnBannerAdLoaded();
  void OnBannerAdFailedToLoad(const platform::AdLoadFailure& error);

  View bannerView;      // banner 1
  View bannerView1;     // banner 2
  View bannerViewRect;  // the medium rectangle
  bool isSceneChanging = false;
  std::string _adUnitId = "unused";
  std::string _adUnitId2 = "unused";
  std::string _adUnitIdMedium = "unused";
  engine::ListenerId sceneLoadedListener = 0;
  // A later copy that is destroying itself: none of its steps runs.
  bool isDuplicate = false;
};

}  // namespace ads
