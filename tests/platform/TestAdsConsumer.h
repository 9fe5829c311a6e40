#pragma once
// A small consumer of the simulated ads SDK for tests: it starts the SDK, keeps an
// interstitial loaded (reloading after each close) and a top banner, and hands every SDK
// callback to the main thread with a handle to itself, so that a callback for a destroyed
// consumer is dropped. It logs what reached it, on the main thread.

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneBehaviour.h"
#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/ads/FullScreenAd.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform::testing {

class TestAdsConsumer : public engine::SceneBehaviour {
 public:
  // Callbacks that reached a consumer already torn down (there must be none).
  static inline std::atomic<int> late_callbacks{0};

  void Start() override {
    AdNetworkSdk::Initialize([self = Me()](const InitializationStatus& status) {
      const size_t adapters = status.adapters.size();
      OnMain(self, [adapters](TestAdsConsumer&) { engine::Log::Info("consumer: sdk ready ({} adapters)", adapters); });
    });
    banner_ = AdBannerView::Create("test-banner", AdBannerSize::Banner, AdScreenCorner::TopLeft);
    banner_->OnBannerAdLoaded.Add(
        [self = Me()] { OnMain(self, [](TestAdsConsumer&) { engine::Log::Info("consumer: banner loaded"); }); });
    banner_->LoadAd(AdLoadRequest{});
    Load();
  }

  void OnTeardown() override {
    if (ad_) ad_->Destroy();
    if (banner_) banner_->Destroy();
  }

  void ShowInterstitial() {
    if (ad_ && ad_->CanShowAd()) {
      engine::Log::Info("consumer: showing");
      ad_->Show();
    } else {
      engine::Log::Info("consumer: nothing to show");
    }
  }

 private:
  // What an SDK callback carries: the engine to post to and the consumer, both taken on the
  // main thread (the SDK's thread calls no engine facade).
  struct Target {
    engine::Engine* engine;
    engine::Handle<TestAdsConsumer> consumer;
  };
  Target Me() { return {&engine::Engine::Current(), engine::Handle<TestAdsConsumer>(this)}; }

  // Runs `work` on the main thread if the consumer still lives then.
  template <typename F>
  static void OnMain(const Target& self, F work) {
    self.engine->Post([self = self.consumer, work] {
      if (TestAdsConsumer* c = self.Get()) {
        work(*c);
      } else {
        ++late_callbacks;
      }
    });
  }

  void Load() {
    LoadedInterstitialAd::Load("test-interstitial", AdLoadRequest{},
                               [self = Me()](std::shared_ptr<LoadedInterstitialAd> ad, std::shared_ptr<AdLoadFailure>) {
                                 OnMain(self, [ad](TestAdsConsumer& c) { c.Loaded(ad); });
                               });
  }

  void Loaded(const std::shared_ptr<LoadedInterstitialAd>& ad) {
    if (!ad) {
      engine::Log::Info("consumer: load failed");
      return;
    }
    engine::Log::Info("consumer: interstitial loaded");
    ad_ = ad;
    ad_->OnAdFullScreenContentClosed.Add([self = Me()] {
      OnMain(self, [](TestAdsConsumer& c) {
        engine::Log::Info("consumer: closed");
        if (c.ad_) c.ad_->Destroy();
        c.ad_.reset();
        c.Load();
      });
    });
  }

  std::shared_ptr<LoadedInterstitialAd> ad_;
  std::shared_ptr<AdBannerView> banner_;
};

}  // namespace platform::testing
