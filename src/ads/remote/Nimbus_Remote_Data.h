#pragma once
// The remote ad configuration of this run: the per-platform ad switches and ad unit
// identifiers. A static record with no instances and no operations; only RemoteAdsManager
// writes it, and the gate and the ad controllers read it whenever they decide. It lives for
// the process and is never saved: every launch starts with every switch off and every
// identifier empty (a reader treats an empty identifier as none).

#include <string>

namespace ads {

struct Nimbus_Remote_Data {
  Nimbus_Remote_Data() = delete;

  // The master switch of the gate and of every ad controller (Android).
  static inline bool adsFunctionaltyAndroid = false;
  static inline bool adsFunctionaltyIOS = false;
  static inline bool AndroidBannerControl = false;
  static inline bool AndroidInterstitialControl = false;
  static inline bool AndroidAppOpenControl = false;
  static inline bool AndroidRewardedControl = false;
  // No remote key fills the two application ids of the record; the remote ones go to the
  // preference store.
  static inline std::string Android_Admob_App_ID;
  static inline std::string Android_Admob_Banner_ID;
  static inline std::string Android_Admob_Banner2_ID;
  static inline std::string Android_Admob_Banner_Medium_ID;
  static inline std::string Android_Admob_Interstitial_ID;
  static inline std::string Android_Admob_Rewarded_ID;
  static inline std::string Android_Admob_AppOpen_ID;
  static inline bool IOSBannerControl = false;
  static inline bool IOSInterstitialControl = false;
  static inline bool IOSAppOpenControl = false;
  static inline bool IOSRewardedControl = false;
  static inline std::string IOS_Admob_App_ID;
  static inline std::string IOS_Admob_Banner_ID;
  static inline std::string IOS_Admob_Banner2_ID;
  static inline std::string IOS_Admob_Banner_Medium_ID;
  static inline std::string IOS_Admob_Interstitial_ID;
  static inline std::string IOS_Admob_Rewarded_ID;
  static inline std::string IOS_Admob_AppOpen_ID;
};

}  // namespace ads
