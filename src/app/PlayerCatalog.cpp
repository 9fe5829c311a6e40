/*
 * Builds the catalog by filling one object in two steps, built-in commands before the extensions.
 */
#include "app/PlayerCatalog.h"

#include "app/BuiltinCommands.h"
#include "app/PlayerExtensions.h"

namespace app {

PlayerCatalog MakePlayerCatalog() {
  PlayerCatalog catalog;
  RegisterBuiltinCommands(catalog.commands);
  RegisterPlayerExtensions(catalog.commands, catalog.sections);
  return catalog;
}

}  // namespace app
