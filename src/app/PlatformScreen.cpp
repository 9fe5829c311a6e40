// What the platform shows over the game, as sections of `screen`: the banner views, the
// full-screen ad and the consent form.
#include "app/PlatformCommands.h"
#include "app/Player.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

namespace app {

namespace {

platform::SimulatedDevice& Device(Player& player) { return platform::SimulatedDevice::Of(player.Engine()); }

// Loading and visibility are separate facts and are printed separately, so a view can read
// "loaded, hidden". The unit and the status go through Printable.
std::string ViewLine(const platform::AdBannerView& view) {
  using Status = platform::AdBannerView::Status;
  std::string status;
  switch (view.GetStatus()) {
    case Status::Created: status = "not loaded"; break;
    case Status::Loading: status = "loading"; break;
    case Status::Loaded: status = "loaded"; break;
    case Status::Failed:
      // An empty message is replaced, so that the line does not break off after "failed: ".
      status = "failed: " + (view.FailureMessage().empty() ? std::string("(no message)") : view.FailureMessage());
      break;
  }
  return fmt::format("{} {} (unit {}): {}, {}", platform::CornerName(view.Corner()), platform::SizeName(view.Size()),
                     Printable(view.UnitId()), view.IsShown() ? "shown" : "hidden", Printable(status));
}

// One line per view, hidden ones included; with no views the list is empty.
std::vector<std::string> Banners(Player& player) {
  std::vector<std::string> lines;
  for (const auto& view : Device(player).Ads().Banners()) lines.push_back(ViewLine(*view));
  return lines;
}

std::vector<std::string> FullScreenAd(Player& player) {
  platform::AdsSimulation& ads = Device(player).Ads();
  const platform::FullScreenAd* ad = ads.Showing();
  // An ad can be the one showing without being on screen; the section then stays empty, as it does
  // with no ad at all.
  if (!ad || !ads.OnScreen()) return {};
  const platform::AdViewer& viewer = ads.Settings().viewer;
  // This text stands only when the viewer is manual; otherwise the switch replaces it with the
  // configured times for the ad's format.
  std::string person = "the script closes it";
  if (!viewer.manual) {
    switch (ad->Format()) {
      case platform::AdFormat::Rewarded:
        person = fmt::format("the person earns the reward at {} s and closes it at {} s",
                             viewer.rewarded_reward_after, viewer.rewarded_close_after);
        break;
      case platform::AdFormat::AppOpen:
        person = fmt::format("the person closes it at {} s", viewer.app_open_close_after);
        break;
      // Formats other than Rewarded and AppOpen share the interstitial's closing time.
      default: person = fmt::format("the person closes it at {} s", viewer.interstitial_close_after); break;
    }
  }
  // Both times come from the ads simulation, so they can be subtracted: shown since 10 and now at
  // 12.5 prints "2.50 s".
  const double shown_for = ads.Timeline().Now() - ads.ShowingSince();
  return {fmt::format("{} ad (unit {}), on screen for {:.2f} s; {}", platform::FormatName(ad->Format()),
                      Printable(ad->UnitId()), shown_for, person)};
}

std::vector<std::string> ConsentForm(Player& player) {
  platform::ConsentSimulation& consent = Device(player).Consent();
  // No form up means no lines; otherwise there is exactly one, naming the consent status and who
  // answers.
  if (!consent.FormShowing()) return {};
  const platform::ConsentSettings& settings = consent.Settings();
  return {fmt::format("shown (consent {}); {}", platform::ConsentStatusName(settings.status),
                      settings.manual ? "the script answers it"
                                      : fmt::format("the person accepts it after {} s", settings.accept_after))};
}

}  // namespace

// The three functions keep nothing between calls: each reads the device afresh from the player it
// is given.
void RegisterPlatformScreenSections(ScreenSections& sections) {
  sections.Add({"banners", Banners});
  sections.Add({"full-screen ad", FullScreenAd});
  sections.Add({"consent form", ConsentForm});
}

}  // namespace app
