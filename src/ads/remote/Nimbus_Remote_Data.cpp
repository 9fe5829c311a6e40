/*
 * Holds the storage of the remote ad switches and ids, and registers a reset that returns each of
 * them to its starting value. The reset reaches the members through two lists of pointers, so a
 * member added to the record has to be defined here and entered in the matching list.
 */
#include "ads/remote/Nimbus_Remote_Data.h"

#include "engine/core/ProcessWideReset.h"

namespace ads {

using R = Nimbus_Remote_Data;

// Off until a configuration or the offline fallback is applied; until then both the gate and
// FormatSwitchedOn answer no.
bool R::adsFunctionaltyAndroid = false;
bool R::adsFunctionaltyIOS = false;
bool R::AndroidBannerControl = false;
bool R::AndroidInterstitialControl = false;
bool R::AndroidAppOpenControl = false;
bool R::AndroidRewardedControl = false;
bool R::IOSBannerControl = false;
bool R::IOSInterstitialControl = false;
bool R::IOSAppOpenControl = false;
bool R::IOSRewardedControl = false;
std::string R::Android_Admob_App_ID;
// While a unit id is empty, ChooseUnitId takes the scene's id in its place.
std::string R::Android_Admob_Banner_ID;
std::string R::Android_Admob_Banner2_ID;
std::string R::Android_Admob_Banner_Medium_ID;
std::string R::Android_Admob_Interstitial_ID;
std::string R::Android_Admob_Rewarded_ID;
std::string R::Android_Admob_AppOpen_ID;
std::string R::IOS_Admob_App_ID;
std::string R::IOS_Admob_Banner_ID;
std::string R::IOS_Admob_Banner2_ID;
std::string R::IOS_Admob_Banner_Medium_ID;
std::string R::IOS_Admob_Interstitial_ID;
std::string R::IOS_Admob_Rewarded_ID;
std::string R::IOS_Admob_AppOpen_ID;

namespace {
const engine::ProcessWideReset kFreshRecord("the remote ad configuration's record", [] {
  // A switch left out of this list would keep its earlier value through a reset and could allow
  // ads before any configuration had been applied.
  for (bool* flag : {&R::adsFunctionaltyAndroid, &R::adsFunctionaltyIOS, &R::AndroidBannerControl,
                     &R::AndroidInterstitialControl, &R::AndroidAppOpenControl, &R::AndroidRewardedControl,
                     &R::IOSBannerControl, &R::IOSInterstitialControl, &R::IOSAppOpenControl, &R::IOSRewardedControl}) {
    *flag = false;
  }
  for (std::string* id : {&R::Android_Admob_App_ID, &R::Android_Admob_Banner_ID, &R::Android_Admob_Banner2_ID,
                          &R::Android_Admob_Banner_Medium_ID, &R::Android_Admob_Interstitial_ID,
                          &R::Android_Admob_Rewarded_ID, &R::Android_Admob_AppOpen_ID, &R::IOS_Admob_App_ID,
                          &R::IOS_Admob_Banner_ID, &R::IOS_Admob_Banner2_ID, &R::IOS_Admob_Banner_Medium_ID,
                          &R::IOS_Admob_Interstitial_ID, &R::IOS_Admob_Rewarded_ID, &R::IOS_Admob_AppOpen_ID}) {
    id->clear();
  }
});
}  // namespace

}  // namespace ads
