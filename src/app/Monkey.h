#pragma once
// The monkey: a seeded random walker in place of a careless person. Before each event it reads
// what is on screen (MonkeyScreen.h), then picks something a person could do: tap a control,
// move a slider, press and drag on a touch pad (the joystick), tap anywhere, wait, drive and
// brake (in a car), walk, leave the application and come back, lose and regain focus, go
// offline or online, and, when the platform shows one, close, click or earn the reward of a
// full-screen ad, or accept or dismiss the consent form. It acts through the player's own script commands, so
// its printout reads as a script ("> tap PlayButton"), and after every event it checks the
// invariants (MonkeyInvariants.h). The same seed, frame rate and game seed give the same run.
//
// The first failure stops the run: it is reported as a failed expectation with the seed, the
// event's number, the command line that replays it and the events that led to it.

#include "app/MonkeyCoverage.h"
#include "app/MonkeyInvariants.h"
#include "app/MonkeyReach.h"
#include "app/PlayerOptions.h"

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace app {

class Player;

// The walker's own random numbers, apart from the game's, so that the game draws the same
// numbers for the same seed whatever the monkey does.
class MonkeyRandom {
 public:
  explicit MonkeyRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // From 0 up to `count` - 1; `count` > 0.
  int Below(int count);
  // In [min, max].
  double Between(double min, double max);
  bool Chance(double probability) { return Between(0, 1) < probability; }

 private:
  std::uint64_t state_;
};

struct MonkeyReport {
  long long events = 0;  // events made
  bool failed = false;
  bool quit = false;  // the game quit before the last event
};

class Monkey {
 public:
  // `first_event`: the number of the first event (runs of several games count on);
  // `replay`: how to run it again, for a failure's report ("stuntdrive --monkey 7 --events");
  // `coverage`: what it reaches is added there.
  Monkey(Player& player, std::uint32_t seed, long long first_event, std::string replay, MonkeyCoverage& coverage);

  MonkeyReport Run(long long events);

 private:
  // One event: the lines it is made of.
  std::vector<std::string> Choose(const ScreenView& screen);
  // Runs one line through the player's commands; the command's refusal, or empty.
  std::string Act(const std::string& line);
  void Fail(long long event, const std::string& what);

  Player& player_;
  std::uint32_t seed_;
  MonkeyRandom random_;
  long long first_event_;
  std::string replay_;
  MonkeyInvariants invariants_;
  MonkeyCoverage& coverage_;
  MonkeyReach reach_;
  bool offline_ = false;
  std::deque<std::string> recent_;  // the last lines made, numbered by event
};

// The --monkey option: `events` events from `seed` on a new game, and whenever the game quits
// (a person confirming Quit) on a new game again, as a person would start it again, until
// every event is made or one fails. With `set_up` (--from FILE), the first game runs that
// script first and the monkey starts where it leaves the game; a script error there ends the
// run before the monkey. Prints as a script run does, then the coverage; the exit status.
int RunMonkey(const PlayerOptions& options, std::uint32_t seed, long long events, std::ostream& out,
              const std::string* set_up = nullptr);

}  // namespace app
