/*
 * Assembles the physical parts of a game world: ground, road slabs, tagged trigger zones, water
 * and cars. Zones are layered: both MakeZone overloads create an object and pass it to ShapeZone,
 * and both MakeWaterZone overloads take a finished zone and add a splash sound. MakeCar works
 * differently, filling in an object the caller has already created, and the order in which it adds
 * children is part of its contract.
 */
#include "scenes/WorldKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/vehicle/CarChassis.h"

namespace scenes {

engine::SceneObject& MakeGround(engine::Scene& scene) {
  engine::SceneObject& ground = scene.CreateObject("Ground");
  ground.AddComponent<engine::GroundCollider>();
  ground.AddComponent<engine::Renderer>(std::vector<engine::Material>{engine::Material("sand")});
  return ground;
}

engine::SceneObject& MakeRoad(engine::Scene& scene, std::string name, const glm::vec3& center, const glm::vec3& size) {
  engine::SceneObject& road = scene.CreateObject(std::move(name));
  // The slab is centred here, so its top lies at center.y + size.y / 2 and the caller must sink
  // the centre by half the thickness: a centre y of -0.1 with a height of 0.2 puts the top at 0.
  road.GetTransform().SetLocalPosition(center);
  road.AddComponent<engine::BoxCollider>(size);
  road.AddComponent<engine::Renderer>(std::vector<engine::Material>{engine::Material("asphalt")});
  return road;
}

namespace {
void ShapeZone(engine::SceneObject& zone, const glm::vec3& position, const glm::vec3& size, const char* tag) {
  zone.SetTag(tag);
  zone.GetTransform().SetPosition(position);
  engine::BoxCollider& box = zone.AddComponent<engine::BoxCollider>(size);
  // Raises the box by half its height so that the zone's position marks its base. With size.y = 4
  // the centre is 2, and the box spans 0 to 4 above the position.
  box.SetCenter(glm::vec3(0.0f, size.y * 0.5f, 0.0f));
  box.SetTrigger(true);
}

engine::SceneObject& AddSplash(engine::SceneObject& water) {
  // The sound sits on the same object as the trigger box, so whoever finds the zone also finds its
  // audio source.
  water.AddComponent<engine::AudioSource>(engine::AudioClip{"splash", 1.5});
  return water;
}
}  // namespace

engine::SceneObject& MakeZone(engine::SceneObject& parent, std::string name, const glm::vec3& position,
                              const glm::vec3& size, const char* tag) {
  engine::SceneObject& zone = parent.CreateChild(std::move(name));
  ShapeZone(zone, position, size, tag);
  return zone;
}

engine::SceneObject& MakeZone(engine::Scene& scene, std::string name, const glm::vec3& position, const glm::vec3& size,
                              const char* tag) {
  engine::SceneObject& zone = scene.CreateObject(std::move(name));
  ShapeZone(zone, position, size, tag);
  return zone;
}

engine::SceneObject& MakeWaterZone(engine::SceneObject& parent, std::string name, const glm::vec3& position,
                                   const glm::vec3& size) {
  return AddSplash(MakeZone(parent, std::move(name), position, size, "Water"));
}

engine::SceneObject& MakeWaterZone(engine::Scene& scene, std::string name, const glm::vec3& position,
                                   const glm::vec3& size) {
  return AddSplash(MakeZone(scene, std::move(name), position, size, "Water"));
}

platform::VehicleController& MakeCar(engine::SceneObject& car, int number, const glm::vec3& position,
                                     float yaw_degrees) {
  car.SetTag("Car");
  car.GetTransform().SetPosition(position);
  car.GetTransform().SetEulerAngles(glm::vec3(0.0f, yaw_degrees, 0.0f));
  // The order of the CreateChild calls fixes the child indices. A new child belongs after "Body";
  // inserting one earlier would shift those that follow.
  car.CreateChild("Entry");
  car.CreateChild(std::to_string(number));
  car.CreateChild("Wheels");
  car.CreateChild("SafetyShield").SetActive(false);
  engine::SceneObject& blast = car.CreateChild("BlastEffect");
  blast.AddComponent<engine::ParticleSystem>(3.0);
  // Hiding the child leaves its particle system attached, ready for when the object is activated.
  blast.SetActive(false);
  car.CreateChild("Body").AddComponent<engine::Renderer>();
  car.AddComponent<platform::MinimapMarker>();
  // The chassis goes on last, when the tag, the placement and the six children are already set.
  // The controller it yields is what callers receive.
  return platform::AddCarChassis(car);
}

}  // namespace scenes
