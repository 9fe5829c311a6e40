/*
 * Publishes PickupItem by name in a table built on first use and chained to the base behaviour's
 * table.
 */
#include "game/player/SimplePickupItem.h"

namespace game {

const engine::MethodTable& SimplePickupItem::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Method("PickupItem", &SimplePickupItem::PickupItem);
  return table;
}

}  // namespace game
