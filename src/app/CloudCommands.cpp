// The simulated cloud services' controls (the remote configuration's values, failures,
// absent services), the device's clock, and the count of fetches.
#include "app/PlatformCommands.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

#include <climits>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Goes through the player's engine on each call, so no handler has to keep hold of the simulation
// between commands. It returns a reference, which lets the handlers write the settings in place.
platform::CloudSimulation& Cloud(Player& player) { return platform::SimulatedDevice::Of(player.Engine()).Cloud(); }

// Accepts just the two exact words. `what` is used for the error text alone, as in: remote client
// takes present or absent, not "yes".
bool Present(const std::string& word, std::string_view what) {
  if (word == "present") return true;
  if (word == "absent") return false;
  throw ScriptError(fmt::format("{} takes present or absent, not \"{}\"", what, word));
}

// Narrows a count to the int that the failure settings hold. A count above INT_MAX, such as
// 3000000000, is refused here because the cast could not keep its value.
int Times(const std::string& word) {
  const long long n = ParseCount(word, "times");
  if (n > INT_MAX) throw ScriptError(fmt::format("{} times is too many", word));
  return static_cast<int>(n);
}

void Preset(Player& player, const Args& args) {
  // This must stay a reference: both branches below change the simulation's own values, and a copy
  // would leave them as they were.
  platform::RemoteConfigValues& server = Cloud(player).Settings().server;
  if (args[0] == "production") {
    server = platform::RemoteConfigValues::Production();
  } else if (args[0] == "empty") {
    server.Clear();
  } else {
    throw ScriptError(fmt::format("remote preset takes production or empty, not \"{}\"", args[0]));
  }
}

// Checks the words first and writes the settings last, so a mistyped mode or count throws with
// both settings untouched. The mode in args[2] is optional and is read only after the size check.
void FailFetch(Player& player, const Args& args) {
  using platform::FetchFailure;
  if (args[0] != "fetch") throw ScriptError(fmt::format("remote fail takes fetch, not \"{}\"", args[0]));
  static const std::pair<const char*, FetchFailure> modes[] = {{"status", FetchFailure::Status},
                                                               {"task", FetchFailure::Task},
                                                               {"both", FetchFailure::Both},
                                                               {"task-no-event", FetchFailure::TaskNoEvent}};
  platform::CloudSettings& settings = Cloud(player).Settings();
  // Each call starts again from Status: "remote fail fetch 1" after "remote fail fetch 2 both"
  // sets one Status failure and does not keep Both.
  FetchFailure mode = FetchFailure::Status;
  if (args.size() > 2) {
    bool known = false;
    for (const auto& [name, m] : modes) {
      if (args[2] == name) {
        mode = m;
        known = true;
      }
    }
    if (!known) {
      throw ScriptError(fmt::format("remote fail fetch N takes status, task, both or task-no-event, not \"{}\"", args[2]));
    }
  }
  // The count replaces the earlier one: two commands asking for 2 leave 2, not 4. Times can throw,
  // so it runs before either field has changed.
  settings.fetch_failures = Times(args[1]);
  settings.fetch_failure = mode;
}

// Returns at the matching row, so getting past the loop means the word is unknown. A new mode
// needs a row here, and its word in the error text and in the registered usage.
void Connectivity(Player& player, const Args& args) {
  using platform::Connectivity;
  static const std::pair<const char*, Connectivity> modes[] = {{"reachability", Connectivity::FollowReachability},
                                                               {"yes", Connectivity::Yes},
                                                               {"no", Connectivity::No},
                                                               {"throws", Connectivity::Throws}};
  for (const auto& [name, mode] : modes) {
    if (args[0] == name) {
      Cloud(player).Settings().connectivity = mode;
      return;
    }
  }
  throw ScriptError(fmt::format("remote connectivity takes reachability, yes, no or throws, not \"{}\"", args[0]));
}

// Sets the count for one step and leaves the other step's settings alone. Without TEXT the stored
// message is not reset, so one given by an earlier command for the same step stays in force.
void FailCloud(Player& player, const Args& args) {
  platform::CloudSettings& settings = Cloud(player).Settings();
  if (args[0] == "init") {
    settings.initialize_failures = Times(args[1]);
    if (args.size() > 2) settings.initialize_message = args[2];
  } else if (args[0] == "sign-in") {
    settings.sign_in_failures = Times(args[1]);
    if (args.size() > 2) settings.sign_in_message = args[2];
  } else {
    throw ScriptError(fmt::format("cloud fail takes init or sign-in, not \"{}\"", args[0]));
  }
}

// The number is parsed before the step's name is checked, and just the matching branch writes, so
// a refused line changes none of the three latencies.
void Latency(Player& player, const Args& args) {
  platform::CloudSettings& settings = Cloud(player).Settings();
  const double seconds = ParseNonNegative(args[1], "seconds");
  if (args[0] == "init") {
    settings.initialize_latency = seconds;
  } else if (args[0] == "sign-in") {
    settings.sign_in_latency = seconds;
  } else if (args[0] == "fetch") {
    settings.fetch_latency = seconds;
  } else {
    throw ScriptError(fmt::format("cloud latency takes init, sign-in or fetch, not \"{}\"", args[0]));
  }
}

void ClockAdvance(Player& player, const Args& args) {
  const double seconds = ParseNonNegative(args[0], "seconds");
  // Limits a single jump to 1e9 seconds, about 31.7 years; exactly 1e9 still passes. The check has
  // to come before Advance so that a refused jump leaves the clock alone.
  if (seconds > 1e9) throw ScriptError(fmt::format("clock advance {} s is too far", args[0]));
  platform::SimulatedDevice::Of(player.Engine()).Clock().Advance(seconds);
}

// N stays a long long and the int count is widened for the comparison, so an N above INT_MAX is a
// plain mismatch and needs no limit like the one in Times.
void ExpectFetches(Player& player, const Args& args) {
  const long long wanted = ParseCount(args[0], "fetches");
  const int fetches = Cloud(player).FetchCount();
  player.Expect(fetches == wanted, "fetches " + args[0], std::to_string(fetches));
}

}  // namespace

// The two numbers in each entry are the fewest and most arguments. The handlers index args
// directly, so the minimum must cover each index read without a size check: FailFetch reads
// args[0] and args[1] unchecked, hence 2, and tests for args[2], hence 3.
void RegisterCloudCommands(CommandRegistry& commands) {
  commands.Add({"remote set", "remote set KEY \"VALUE\"",
                "the remote configuration holds VALUE under KEY from the next fetch (\"\" for an empty value)", 2, 2,
                [](Player& p, const Args& a) { Cloud(p).Settings().server.Set(a[0], a[1]); }});
  commands.Add({"remote unset", "remote unset KEY", "the remote configuration has no KEY from the next fetch", 1, 1,
                [](Player& p, const Args& a) { Cloud(p).Settings().server.Unset(a[0]); }});
  commands.Add({"remote preset", "remote preset production|empty",
                "the remote configuration's values: every ad format on with test ad units (the default), or none",
                1, 1, Preset});
  commands.Add({"remote fail", "remote fail fetch N [status|task|both|task-no-event]",
                "the next N fetches fail: the event reports Failed (default), the task faults and the event reports "
                "None, both, or the task faults and no event comes",
                2, 3, FailFetch});
  commands.Add({"remote client", "remote client present|absent", "whether the remote-configuration client exists",
                1, 1, [](Player& p, const Args& a) { Cloud(p).Settings().client_present = Present(a[0], "remote client"); }});
  commands.Add({"remote connectivity", "remote connectivity reachability|yes|no|throws",
                "what the client's internet check answers (default: the device's reachability)", 1, 1, Connectivity});
  commands.Add({"cloud fail", "cloud fail init|sign-in N [\"TEXT\"]",
                "the next N services initialisations or anonymous sign-ins fault (with TEXT)", 2, 3, FailCloud});
  commands.Add({"cloud auth", "cloud auth present|absent", "whether the authentication service exists", 1, 1,
                [](Player& p, const Args& a) { Cloud(p).Settings().auth_present = Present(a[0], "cloud auth"); }});
  commands.Add({"cloud latency", "cloud latency init|sign-in|fetch SECONDS",
                "how long that call of the cloud services takes (real time)", 2, 2, Latency});
  commands.Add({"clock advance", "clock advance SECONDS",
                "moves the device's local clock forward without stepping frames", 1, 1, ClockAdvance});
  commands.Add({"expect fetches", "expect fetches N",
                "the game has fetched the remote configuration N times since the start", 1, 1, ExpectFetches});
}

}  // namespace app
