#pragma once
// The ads layer's process-wide state (the remote record and whether it was applied, the gate's
// flag and Instance, the
// app-open controller's Instance, the full-screen state) back
// at its start values, as a fresh process of the game has it. For runs of the game that
// share one process: the player's tests and the ads tests.

#include "ads/fullscreen/AppOpenAdController.h"
#include "ads/fullscreen/FullScreenAdState.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "ads/remote/RemoteAdsManager.h"

namespace ads {

inline void ResetProcessWideState() {
  using R = Nimbus_Remote_Data;
  R::adsFunctionaltyAndroid = R::adsFunctionaltyIOS = false;
  R::AndroidBannerControl = R::AndroidInterstitialControl = R::AndroidAppOpenControl = R::AndroidRewardedControl = false;
  R::IOSBannerControl = R::IOSInterstitialControl = R::IOSAppOpenControl = R::IOSRewardedControl = false;
  for (std::string* id : {&R::Android_Admob_App_ID, &R::Android_Admob_Banner_ID, &R::Android_Admob_Banner2_ID,
                          &R::Android_Admob_Banner_Medium_ID, &R::Android_Admob_Interstitial_ID,
                          &R::Android_Admob_Rewarded_ID, &R::Android_Admob_AppOpen_ID, &R::IOS_Admob_App_ID,
                          &R::IOS_Admob_Banner_ID, &R::IOS_Admob_Banner2_ID, &R::IOS_Admob_Banner_Medium_ID,
                          &R::IOS_Admob_Interstitial_ID, &R::IOS_Admob_Rewarded_ID, &R::IOS_Admob_AppOpen_ID}) {
    id->clear();
  }
  RemoteAdsManager::configAppliedInProcess = false;
  Ads_SDK_Manage::isAdsInitialize = false;
  Ads_SDK_Manage::Instance.Reset();
  AppOpenAdController::Instance.Reset();
  FullScreenAdState::Reset();
}

}  // namespace ads
