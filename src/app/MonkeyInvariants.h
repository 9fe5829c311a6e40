#pragma once
// What must hold after every event the monkey makes, whatever it did:
//   - the stored cash ("Cash") is never negative, and every shown cash text shows it;
//   - the time scale is 0 only while a full-screen panel (pause, failure, wasted, blast) is up;
//   - the master volume is in [0, 1];
//   - every scene offers a way out (a control a person could tap, or a platform overlay to
//     close) within kWayOutSeconds of real time;
//   - while the time scale is 0 (and no platform overlay is up), some control that nothing
//     covers can resume the game or leave it (RESUME, RESTART or HOME);
//   - "Cash" changes only by the amounts the game pays or charges, and every showing of a
//     win panel pays the mission cash once (none lost, none twice);
//   - no looping sound plays on a hidden object (a panel's sounds end with the panel);
//   - at most one full-screen ad is on screen; no full-screen ad controller stays "showing"
//     while none is, and the loads of each format stay within its retry rules
//     (MonkeyAdInvariants.h);
//   - no error line in the log, but the ads layer's reports of failed platform calls once the
//     monkey has taken the network away (those the game logs on purpose);
//   - a car is unlocked exactly when its price is taken: a shop car's unlock appears only
//     together with its price off "Cash", and is never taken back;
//   - a paid reward's flag comes with its cash: a visit's flag ("YoutubeSub", "InstaFollow")
//     is set only together with its reward on "Cash";
//   - a full-screen ad the person closes is off the screen once the close is handled, and
//     none stays there past it;
//   - the volume comes back after a pause of the application or a full-screen ad: when the
//     application is back and no ad is on screen, it is what it was before, unless the game
//     moved on meanwhile (another scene, another full-screen panel, another "Sound").
// A usable control that refuses its tap is the monkey's own check (Monkey.cpp).

#include "app/MonkeyAdInvariants.h"
#include "app/MonkeyScreen.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace app {

class Player;

class MonkeyInvariants {
 public:
  // Real seconds a scene may go without a way out (the boot's loading takes under 10).
  static constexpr double kWayOutSeconds = 60;

  explicit MonkeyInvariants(Player& player);

  // The first invariant that does not hold, described; empty when all hold.
  std::string Check(const ScreenView& screen);
  // Around each line the monkey runs (`done`: the command took it): the checks that belong
  // to the line itself (an ad closed by the person).
  void BeforeLine(const std::string& line);
  std::string AfterLine(const std::string& line, bool done);

 private:
  std::string CheckCash(const ScreenView& screen) const;
  std::string CheckTime(const ScreenView& screen) const;
  std::string CheckWayOut(const ScreenView& screen);
  std::string CheckPausedWayOut(const ScreenView& screen) const;
  std::string CheckCashChanges();
  std::string CheckSounds() const;
  std::string CheckAds() const;
  std::string CheckLog();
  std::string CheckUnlocksAndRewardsPaid();
  std::string CheckVolumeBack(const ScreenView& screen);

  // What the volume was when the person last went away (the application paused, an ad up).
  struct Away {
    bool active = false;
    float volume = 0;
    float sound = 0;
    std::string scene;
    // The scene object itself: a restart loads a scene of the same name. A new scene is made
    // while the old one still exists, so the two never share an address.
    const void* scene_object = nullptr;
    std::string panel;
    float time_scale = 1;  // the pause mutes as it stops time, and what leaves it unmutes
    bool scene_started = true;  // a scene sets the volume in its first frame's Starts
  };
  void GoAway(const std::string& panel);

  Player& player_;
  size_t log_checked_ = 0;
  std::string scene_;
  double way_out_at_ = 0;  // unscaled time a way out was last seen
  bool went_offline_ = false;  // the network has been away at some check of this run
  // The balance at the start, and the game's own count of its changes then.
  long long cash_at_start_ = 0;
  long long changes_at_start_ = 0;
  // The win panel: shown at the last check; the mission pays counted when it last showed.
  bool win_panel_shown_ = false;
  int unpaid_showings_ = 0;   // showings whose pay has not been seen yet
  std::string win_scene_;     // the scene of that showing
  long long mission_pays_seen_ = 0;
  MonkeyAdInvariants ads_;
  // The store's cash and purchase and reward flags at the last check; empty before the first.
  std::map<std::string, int> last_paid_;
  std::string closing_ad_;  // the ad the person is closing
  bool app_paused_ = false;
  bool ad_up_ = false;
  const void* seen_scene_ = nullptr;  // the scene of the last check, and its first frame
  long long seen_scene_frame_ = 0;
  std::string panel_;  // the full-screen panel at the last check
  Away away_;
};

}  // namespace app
