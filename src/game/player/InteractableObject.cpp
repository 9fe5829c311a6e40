/*
 * Makes Interact bindable by name, beside the base behaviour's methods, through a table built on
 * first use.
 */
#include "game/player/InteractableObject.h"

namespace game {

const engine::MethodTable& InteractableObject::ExposedMethods() const {
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods()).Method("Interact", &InteractableObject::Interact);
  return table;
}

}  // namespace game
