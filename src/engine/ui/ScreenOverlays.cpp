/*
 * Keeps overlay names in one bottom-to-top list, without duplicates because Show removes a name
 * before appending it.
 */
#include "engine/ui/ScreenOverlays.h"

#include <algorithm>

namespace engine {

void ScreenOverlays::Show(std::string_view name) {
  Hide(name);
  shown_.emplace_back(name);
}

void ScreenOverlays::Hide(std::string_view name) { std::erase(shown_, name); }

bool ScreenOverlays::Shown(std::string_view name) const {
  return std::find(shown_.begin(), shown_.end(), name) != shown_.end();
}

}  // namespace engine
