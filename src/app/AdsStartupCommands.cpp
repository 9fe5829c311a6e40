// The player's commands and screen section for the start of the advertising layer: a new
// start of the application, the gate's flag and the remote ad configuration's record.
#include "app/AdsStartupCommands.h"

#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/remote/Nimbus_Remote_Data.h"
#include "app/PlatformCommands.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

#include <string>
#include <variant>
#include <vector>

namespace app {

namespace {

using Args = std::vector<std::string>;
using R = ads::Nimbus_Remote_Data;
using Field = std::variant<bool*, std::string*>;

// Where the application is between two starts; nothing runs there.
constexpr const char* kClosedScene = "(application closed)";

struct RecordField {
  const char* name;
  Field field;
};

const std::vector<RecordField>& RecordFields() {
  static const std::vector<RecordField> fields = {
      {"adsFunctionaltyAndroid", &R::adsFunctionaltyAndroid},
      {"adsFunctionaltyIOS", &R::adsFunctionaltyIOS},
      {"AndroidBannerControl", &R::AndroidBannerControl},
      {"AndroidInterstitialControl", &R::AndroidInterstitialControl},
      {"AndroidAppOpenControl", &R::AndroidAppOpenControl},
      {"AndroidRewardedControl", &R::AndroidRewardedControl},
      {"Android_Admob_App_ID", &R::Android_Admob_App_ID},
      {"Android_Admob_Banner_ID", &R::Android_Admob_Banner_ID},
      {"Android_Admob_Banner2_ID", &R::Android_Admob_Banner2_ID},
      {"Android_Admob_Banner_Medium_ID", &R::Android_Admob_Banner_Medium_ID},
      {"Android_Admob_Interstitial_ID", &R::Android_Admob_Interstitial_ID},
      {"Android_Admob_Rewarded_ID", &R::Android_Admob_Rewarded_ID},
      {"Android_Admob_AppOpen_ID", &R::Android_Admob_AppOpen_ID},
      {"IOSBannerControl", &R::IOSBannerControl},
      {"IOSInterstitialControl", &R::IOSInterstitialControl},
      {"IOSAppOpenControl", &R::IOSAppOpenControl},
      {"IOSRewardedControl", &R::IOSRewardedControl},
      {"IOS_Admob_App_ID", &R::IOS_Admob_App_ID},
      {"IOS_Admob_Banner_ID", &R::IOS_Admob_Banner_ID},
      {"IOS_Admob_Banner2_ID", &R::IOS_Admob_Banner2_ID},
      {"IOS_Admob_Banner_Medium_ID", &R::IOS_Admob_Banner_Medium_ID},
      {"IOS_Admob_Interstitial_ID", &R::IOS_Admob_Interstitial_ID},
      {"IOS_Admob_Rewarded_ID", &R::IOS_Admob_Rewarded_ID},
      {"IOS_Admob_AppOpen_ID", &R::IOS_Admob_AppOpen_ID},
  };
  return fields;
}

// The application is closed and started again as a new process on the same phone.
void Relaunch(Player& player) {
  engine::Engine& engine = player.Engine();
  if (!engine.HasScene(kClosedScene)) engine.RegisterScene(kClosedScene, [](engine::Scene&) {});
  platform::SimulatedDevice& device = platform::SimulatedDevice::Of(engine);
  // Closing: the SDKs forget the old process, so none of their callbacks runs beside its
  // closing frame; nothing more posted reaches it, nor does its pause (if it was away) hold
  // frames; then one frame runs in which everything goes, the persistent objects too.
  device.NewProcess();
  engine.EndProcess();
  engine::Scene& persistent = engine.PersistentScene();
  for (int i = 0; i < persistent.RootCount(); ++i) engine.Destroy(*persistent.Root(i));
  engine.RequestSceneLoad(kClosedScene);
  player.StepFrame();
  // Nothing of the old process is left: what its teardown set going in the SDKs or posted,
  // and every layer's process-wide state.
  device.NewProcess();
  engine.EndProcess();
  engine::ProcessWideReset::NewProcess();
  engine.GetClock().SetTimeScale(1);
  if (!engine.LoadSceneNow(player.Options().first_scene)) {
    throw ScriptError(fmt::format("the first scene \"{}\" could not be loaded", player.Options().first_scene));
  }
}

std::string Printed(const Field& field) {
  if (const auto* b = std::get_if<bool*>(&field)) return **b ? "true" : "false";
  return "\"" + Printable(*std::get<std::string*>(field)) + "\"";
}

void ExpectRemoteData(Player& player, const Args& args) {
  for (const RecordField& f : RecordFields()) {
    if (args[0] != f.name) continue;
    bool passed = false;
    if (const auto* b = std::get_if<bool*>(&f.field)) {
      if (args[1] != "true" && args[1] != "false") {
        throw ScriptError(fmt::format("{} is a switch: expect true or false, not \"{}\"", f.name, args[1]));
      }
      passed = **b == (args[1] == "true");
    } else {
      passed = *std::get<std::string*>(f.field) == args[1];
    }
    player.Expect(passed, fmt::format("remote-data {} {}", f.name, args[1]), Printed(f.field));
    return;
  }
  throw ScriptError(fmt::format("the remote record has no field \"{}\"", args[0]));
}

void ExpectAdsSdk(Player& player, const Args& args) {
  if (args[0] != "started" && args[0] != "not-started") {
    throw ScriptError(fmt::format("expect ads-sdk takes started or not-started, not \"{}\"", args[0]));
  }
  const bool started = ads::Ads_SDK_Manage::isAdsInitialize;
  player.Expect(started == (args[0] == "started"), "ads-sdk " + args[0], started ? "started" : "not-started");
}

std::vector<std::string> StartUpLines(Player&) {
  std::vector<std::string> lines;
  lines.push_back(fmt::format("ads SDK {}", ads::Ads_SDK_Manage::isAdsInitialize ? "started" : "not started"));
  std::string switches = "switches (Android):";
  for (const auto& [label, on] : {std::pair{"ads", R::adsFunctionaltyAndroid}, std::pair{"banner", R::AndroidBannerControl},
                                  std::pair{"interstitial", R::AndroidInterstitialControl},
                                  std::pair{"rewarded", R::AndroidRewardedControl},
                                  std::pair{"app-open", R::AndroidAppOpenControl}}) {
    switches += fmt::format(" {} {}", label, on ? "on" : "off");
  }
  lines.push_back(switches);
  return lines;
}

}  // namespace

void RegisterAdsStartupCommands(CommandRegistry& commands, ScreenSections& sections) {
  commands.Add({"app relaunch", "app relaunch",
                "the application is closed and started again as a new process: its forms, ads, sign-ins and SDK "
                "calls in flight go with the old one, and only the store and the device's settings stay; the "
                "first scene opens as at the start",
                0, 0, [](Player& p, const Args&) { Relaunch(p); }});
  commands.Add({"expect ads-sdk", "expect ads-sdk started|not-started",
                "the ads start-up gate has started the ads SDK (the game's ad calls are open) / has not", 1, 1,
                ExpectAdsSdk});
  commands.Add({"expect remote-data", "expect remote-data FIELD VALUE",
                "a field of the remote ad configuration's record: a switch true|false, an id exactly (\"\" for none)",
                2, 2, ExpectRemoteData});
  sections.Add({"ads start-up", StartUpLines});
}

}  // namespace app
