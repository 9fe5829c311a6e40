#pragma once
// The remote ad configuration of this run: the per-platform ad switches and ad unit
// identifiers. A static record with no instances and no operations; only RemoteAdsManager
// writes it, and the gate and the ad controllers read it whenever they decide. It lives for
// the process and is never saved: every launch starts with every switch off and every
// identifier empty (a reader treats an empty identifier as none); the definitions and the
// reset of a new process are in Nimbus_Remote_Data.cpp.

#include <string>

namespace ads {

struct Nimbus_Remote_Data {
  Nimbus_Remote_Data() = delete;

  // The master switch of the gate and of every ad controller (Android).
  static bool adsFunctionaltyAndroid;
  static bool adsFunctionaltyIOS;
  static bool AndroidBannerControl;
  static bool AndroidInterstitialControl;
  static bool AndroidAppOpenControl;
  static bool AndroidRewardedControl;
  // No remote key fills the two application ids of the record; the remote ones go to the
  // preference store.
  static std::string Android_Admob_App_ID;
  static std::string Android_Admob_Banner_ID;
  static std::string Android_Admob_Banner2_ID;
  static std::string Android_Admob_Banner_Medium_ID;
  static std::string Android_Admob_Interstitial_ID;
  static std::string Android_Admob_Rewarded_ID;
  static std::string Android_Admob_AppOpen_ID;
  static bool IOSBannerControl;
  static bool IOSInterstitialControl;
  static bool IOSAppOpenControl;
  static bool IOSRewardedControl;
  static std::string IOS_Admob_App_ID;
  static std::string IOS_Admob_Banner_ID;
  static std::string IOS_Admob_Banner2_ID;
  static std::string IOS_Admob_Banner_Medium_ID;
  static std::string IOS_Admob_Interstitial_ID;
  static std::string IOS_Admob_Rewarded_ID;
  static std::string IOS_Admob_AppOpen_ID;
};

}  // namespace ads
