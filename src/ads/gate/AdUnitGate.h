#pragma once
// What every ad controller asks before it loads, and where its unit ids come from.
//
// FormatMayLoad: the ads SDK has been started, ads are switched on remotely, the format's own
// switch is on, and the internet is reachable; only the reachability read can fail, which is
// logged and answers no. FormatSwitchedOn leaves the network out.
//
// ChooseUnitIds: the remote ids when the remote configuration supplied them (`remote`), else
// the scene's; the log names the source ("Using remote Interstitial Ad Unit ID (Android)"),
// and a failure takes the scene's ids. An id is usable when it is neither empty nor "unused".

#include "engine/log/Log.h"

#include <exception>
#include <string>
#include <string_view>

namespace ads {

bool FormatMayLoad(bool format_switch);
// As FormatMayLoad without the network: what releasing or hiding an ad needs.
bool FormatSwitchedOn(bool format_switch);

inline bool ValidUnitId(std::string_view id) { return !id.empty() && id != "unused"; }

// `what` names the ids in the log lines: "Interstitial Ad Unit ID", "Ad Unit IDs".
template <typename TakeRemote, typename TakeFallback>
void ChooseUnitIds(std::string_view what, bool remote, TakeRemote take_remote, TakeFallback take_fallback) {
  try {
    if (remote) {
      take_remote();
      engine::Log::Info("Using remote {} (Android)", what);
    } else {
      take_fallback();
      engine::Log::Info("Using fallback {} (Android)", what);
    }
  } catch (const std::exception& e) {
    engine::Log::Error("Error setting {}: {}", what, e.what());
    take_fallback();
  }
}

// One id: the remote one when it is not empty, else the scene's.
inline void ChooseUnitId(std::string_view what, std::string& id, const std::string& remote,
                         const std::string& fallback) {
  ChooseUnitIds(what, !remote.empty(), [&] { id = remote; }, [&] { id = fallback; });
}

}  // namespace ads
