/*
 * Asks the engine what covers a control and prefers the covering object's path over the overlay's
 * name.
 */
#include "app/Covering.h"

#include "app/Player.h"
#include "engine/ui/TouchTargets.h"

namespace app {

std::string CoveredBy(Player& player, const engine::SceneObject& control) {
  const engine::TouchHit cover = engine::CoveringTarget(player.Engine(), control);
  if (cover.object) return player.Paths().DisplayPath(*cover.object);
  return cover.overlay;
}

}  // namespace app
