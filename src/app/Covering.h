#pragma once
// What covers a control so that a person's touch cannot reach it, as the player names it: the
// covering object's path, or the platform overlay's name.

#include <string>

namespace engine {
class SceneObject;
}

namespace app {

class Player;

// Empty when nothing covers the control.
std::string CoveredBy(Player& player, const engine::SceneObject& control);

}  // namespace app
