#pragma once
// What the editor does when it lays out a game scene's world: the ground, roads, trigger
// zones and drivable cars.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

#include <string>

namespace scenes {

// "Ground": an endless flat ground at y = 0.
engine::SceneObject& MakeGround(engine::Scene& scene);
// A road slab whose top is at y = 0 (a static box), centred at `center`.
engine::SceneObject& MakeRoad(engine::Scene& scene, std::string name, const glm::vec3& center, const glm::vec3& size);
// A trigger zone (a box standing on the ground at `position`), tagged.
engine::SceneObject& MakeZone(engine::SceneObject& parent, std::string name, const glm::vec3& position,
                              const glm::vec3& size, const char* tag = "Untagged");
engine::SceneObject& MakeZone(engine::Scene& scene, std::string name, const glm::vec3& position, const glm::vec3& size,
                              const char* tag = "Untagged");
// A zone tagged "Water" with its splash: whatever falls in (a car, the player on foot) plays
// the zone's audio source.
engine::SceneObject& MakeWaterZone(engine::SceneObject& parent, std::string name, const glm::vec3& position,
                                   const glm::vec3& size);
engine::SceneObject& MakeWaterZone(engine::Scene& scene, std::string name, const glm::vec3& position,
                                   const glm::vec3& size);
// A drivable car tagged "Car" with the package's chassis and a minimap marker. Its children
// follow the cars' layout: 0 "Entry" (what lets a person get in: an open-world car's enter
// zone, which a locked car keeps hidden until it is bought and a driven car hides), 1 named
// with the car's number, 2 "Wheels", 3 "SafetyShield" (hidden), 4 "BlastEffect" (hidden,
// with a particle system), 5 "Body".
platform::VehicleController& MakeCar(engine::SceneObject& car, int number, const glm::vec3& position,
                                     float yaw_degrees = 0.0f);

}  // namespace scenes
