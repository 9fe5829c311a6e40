#pragma once
// The controls of the simulated ads SDK, which tests and the player change: what a load gives
// (per format or per ad unit), how long it takes, whether a show fails, the mediation
// adapters' states, what the person holding the phone does with a full-screen ad, and how a
// full-screen ad affects the application.
//
// A setting for an ad unit wins over one for its format, which wins over one for all formats.

#include "platform/ads/AdTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Which loads a setting applies to: every format, one format, or one ad unit.
struct AdTarget {
  std::optional<AdFormat> format;  // with an empty unit: the format; neither: every format
  std::string unit;
  // "all", a format name ("interstitial"), else an ad unit id.
  static AdTarget Parse(std::string_view text);
  std::string Key() const;
};

struct LoadBehaviour {
  enum class Outcome {
    Fill,                   // an ad
    NoFill,                 // a failure "No fill."
    Failure,                // a failure with `message`
    FailureWithoutMessage,  // a failure object with an empty message
    NoFailureObject,        // neither an ad nor a failure
    AdAndFailure,           // an ad and a failure at once
    Throws,                 // the load call throws
    ThrowsJava,             // the load call throws from the Android runtime bridge
  };
  Outcome outcome = Outcome::Fill;
  std::string message;
};

struct ShowBehaviour {
  enum class Outcome {
    Shows,        // the ad takes the screen
    Fails,        // the failed-to-show event comes from the SDK's thread at the next event step
    FailsAtOnce,  // the failed-to-show event is raised inside the show call
    Throws,       // the show call throws
  };
  Outcome outcome = Outcome::Shows;
  std::string message;  // of the show failure
};

// What showing a full-screen ad does to the application while the ad covers it.
enum class AppEffect {
  None,        // nothing
  Focus,       // the application loses focus, and gains it back at the close
  Pause,       // loses focus and pauses; resumes and gains focus at the close (the default)
  Background,  // as Pause, and the app-visibility notifier reports background and foreground
};
// When the app-visibility notifier reports a trip to the background and back, relative to the
// application's own pause and resume (both reach the game in the same event step).
enum class NotifierTiming {
  Phone,   // background after the pause, foreground before the resume (the default)
  Before,  // both before
  After,   // both after
  Off,     // never
};

// What the person does with a full-screen ad. Automatic (the default): closes an interstitial
// or app-open ad after a few seconds and watches a rewarded ad to its reward; manual: nothing
// until a script closes, clicks or earns the reward.
struct AdViewer {
  bool manual = false;
  double interstitial_close_after = 5.0;
  double app_open_close_after = 4.0;
  double rewarded_reward_after = 10.0;
  double rewarded_close_after = 11.0;
};

class AdsSettings {
 public:
  AdsSettings();

  void SetLoad(const AdTarget& target, LoadBehaviour behaviour) { load_[target.Key()] = std::move(behaviour); }
  void SetLatency(const AdTarget& target, double seconds) { latency_[target.Key()] = seconds; }
  void SetShow(const AdTarget& target, ShowBehaviour behaviour) { show_[target.Key()] = std::move(behaviour); }

  LoadBehaviour LoadFor(AdFormat format, std::string_view unit) const;
  double LatencyFor(AdFormat format, std::string_view unit) const;
  ShowBehaviour ShowFor(AdFormat format, std::string_view unit) const;

  // Adapter name to state, as the initialisation reports them (offline: every one not ready).
  std::map<std::string, AdapterState> adapters;
  double initialization_latency = 0.5;
  AdViewer viewer;
  AppEffect app_effect = AppEffect::Pause;
  NotifierTiming notifier = NotifierTiming::Phone;
  EarnedReward reward{"coins", 10};

 private:
  template <typename T>
  static const T* Find(const std::map<std::string, T>& map, AdFormat format, std::string_view unit);

  std::map<std::string, LoadBehaviour> load_;
  std::map<std::string, double> latency_;
  std::map<std::string, ShowBehaviour> show_;
};

}  // namespace platform
