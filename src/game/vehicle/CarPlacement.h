#pragma once
// Putting a car somewhere (a level's start, a parking spot, the long drive's start): it takes
// the pose's position, rotation and scale and stands at rest there, whatever speed it had.

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

void PlaceCarAtRest(engine::SceneObject& car, const engine::Transform& pose);

}  // namespace game
