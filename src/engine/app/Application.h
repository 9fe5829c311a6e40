#pragma once
// The application services the game calls (quit, open a URL, identifier, reachability,
// is-playing, vibrate), the quality level and the global listener volume. On this machine
// they are a simulation: the player and tests set reachability and read what was asked for.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ReachabilityStatus { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// State of the simulated device; one per engine.
class AppServices {
 public:
  const std::string& Identifier() const { return identifier_; }
  void SetIdentifier(std::string id) { identifier_ = std::move(id); }
  ReachabilityStatus Reachability() const { return reachability_; }
  void SetReachability(ReachabilityStatus status) {
    if (status == ReachabilityStatus::NotReachable && reachability_ != status) ++network_losses_;
    reachability_ = status;
  }
  // How many times the network has gone away: a connection open across a change of this
  // count was cut, even when the network is back.
  unsigned long long NetworkLosses() const { return network_losses_; }

  bool QuitRequested() const { return quit_requested_; }
  const std::vector<std::string>& OpenedUrls() const { return opened_urls_; }
  int VibrationCount() const { return vibrations_; }

  float MasterVolume() const { return master_volume_; }
  void SetMasterVolume(float volume) { master_volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }

  int QualityLevel() const { return quality_level_; }
  bool QualityExpensiveChangesApplied() const { return quality_expensive_; }
  static const std::vector<std::string>& QualityLevelNames();

 private:
  friend class Application;
  friend class QualityLevel;
  std::string identifier_ = "com.example.stuntdrive";
  ReachabilityStatus reachability_ = ReachabilityStatus::ReachableViaLocalAreaNetwork;
  unsigned long long network_losses_ = 0;
  bool quit_requested_ = false;
  std::vector<std::string> opened_urls_;
  int vibrations_ = 0;
  float master_volume_ = 1.0f;
  int quality_level_ = 2;
  bool quality_expensive_ = false;
};

// What the game calls, as on the device.
class Application {
 public:
  static void Quit();
  // Opens the link in another application: ours loses focus, as on a phone.
  static void OpenUrl(std::string_view url);
  static const std::string& Identifier();
  static ReachabilityStatus InternetReachability();
  static bool IsPlaying();
  static void Vibrate();
};

// The global listener volume that every sound follows.
class MasterVolume {
 public:
  static float Get();
  static void Set(float volume);
};

// The platform's graphics quality level, a global that stays in force across scene loads.
class QualityLevel {
 public:
  static int Get();
  // Levels outside the project's list are clamped to it.
  static void Set(int level, bool apply_expensive_changes);
};

}  // namespace engine
