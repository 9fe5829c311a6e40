#pragma once
// Runs one step of the ads layer and logs, as an error, the context and the message of any
// failure it raises, so that no failure of the ads layer reaches the game.

#include "engine/log/Log.h"

#include <exception>
#include <string_view>

namespace ads {

template <typename F>
void Guarded(std::string_view context, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    engine::Log::Error("{}{}", context, e.what());
  }
}

}  // namespace ads
