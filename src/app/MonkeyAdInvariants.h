#pragma once
// The ads layer's part of the monkey's invariants:
//   - no full-screen ad controller stays "showing" while no ad is on screen (for longer than
//     the hand-over of the ad's close or failed show takes: kShowingGraceSeconds);
//   - the loads of each format over any kLoadWindowSeconds of unscaled time stay within what
//     its retry rules and the person's doings allow: a full-screen controller keeps at most
//     one retry pending, the soonest 5 s away (kRetryLoads in a window), and each event of
//     the monkey or scene load can start only a few loads more; banners never retry.
// Runaway retry chains (one more per failure) break the second at once.

#include "engine/core/CallbackList.h"

#include <array>
#include <deque>
#include <string>

namespace engine {
class Engine;
struct SceneLoadedEvent;
}  // namespace engine

namespace app {

class MonkeyAdInvariants {
 public:
  static constexpr double kShowingGraceSeconds = 1.0;
  static constexpr double kLoadWindowSeconds = 60.0;
  static constexpr int kRetryLoads = 13;  // a 5 s retry chain in 60 s
  static constexpr int kLoadsPerEvent = 3;
  static constexpr int kBannerLoadsPerEvent = 6;  // two requests of three views

  explicit MonkeyAdInvariants(engine::Engine& engine);
  ~MonkeyAdInvariants();
  MonkeyAdInvariants(const MonkeyAdInvariants&) = delete;
  MonkeyAdInvariants& operator=(const MonkeyAdInvariants&) = delete;

  // Called after each event of the monkey; the first broken invariant, else empty.
  std::string Check();

 private:
  struct Sample {
    double at = 0;
    long long events = 0;
    long long scene_loads = 0;
    std::array<int, 4> loads{};  // by platform::AdFormat
  };
  std::string CheckShowing(double now);
  std::string CheckLoads(const Sample& now);

  engine::Engine& engine_;
  engine::ListenerId scene_loaded_ = 0;
  long long events_ = 0;
  long long scene_loads_ = 0;
  double showing_without_ad_since_ = -1;  // -1: every controller agrees with the screen
  std::deque<Sample> samples_;
};

}  // namespace app
