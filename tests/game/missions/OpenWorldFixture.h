#pragma once
// The open world as the missions' tests use it: the real scene, with a car put in the
// driver's place directly (the followed car) and moved by teleport into the zones.

#include "engine/physics/PhysicsBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "game/GameSceneFixture.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/LevelsManager.h"
#include "game/missions/ScoreCounter.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/WorldLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {

class OpenWorldTest : public GameSceneTest {
 protected:
  explicit OpenWorldTest(double fps = 60.0) : GameSceneTest(fps) { ServeNoAds(); }

  using GameSceneTest::Enter;
  // Loads the open world; its start steps run in the first frame.
  void Enter() { Enter("OpenWorld"); }

  GMOpenWorld& Manager() { return *GMOpenWorld::Instance; }
  LevelsManager& Levels() { return *At("Missions").GetComponent<LevelsManager>(); }
  LevelTimer& Timer() { return *At("Missions").GetComponent<LevelTimer>(); }
  ScoreCounter& Score() { return *At("Canvas/WinPanel").GetComponent<ScoreCounter>(); }
  engine::PreferenceStore& Prefs() { return engine_.Preferences(); }

  engine::SceneObject& CarObject(int i) { return At("Cars/Car" + std::to_string(i)); }
  platform::VehicleController& Car(int i) { return *CarObject(i).GetComponent<platform::VehicleController>(); }
  engine::PhysicsBody& Body(int i) { return *CarObject(i).GetComponent<engine::PhysicsBody>(); }

  // Car i becomes the car being driven (what getting in does for the missions): followed,
  // its camera shown, its engine running.
  void Drive(int i) {
    Manager().vehicleCamera->GetComponent<platform::FollowCamera>()->followedVehicle = Car(i);
    Manager().vehicleCamera->SetActive(true);
    Car(i).StartEngine();
  }
  // Teleports the object's origin to `position`; zones notice it at the next physics step.
  void Put(engine::SceneObject& object, const glm::vec3& position) {
    object.GetTransform().SetPosition(position);
    if (auto* body = object.GetComponent<engine::PhysicsBody>()) body->SetVelocity(glm::vec3(0.0f));
  }
  void PutCar(int i, const glm::vec3& position) { Put(CarObject(i), position); }
  glm::vec3 FinishOf(int level) { return scenes::layout::LevelStart(level) + scenes::layout::kLevelFinishOffset; }
  glm::vec3 WaterOf(int level) { return scenes::layout::LevelStart(level) + scenes::layout::kLevelWaterOffset; }
  glm::vec3 LoseOf(int level) { return scenes::layout::LevelStart(level) + scenes::layout::kLevelLoseOffset; }
  glm::vec3 DangerOf(int level) { return scenes::layout::LevelStart(level) + scenes::layout::kLevelDangerOffset; }

  // Car i driven into level `level`'s trigger, then the 10.1 s of the level start.
  void StartLevel(int level, int car = 0) {
    Drive(car);
    PutCar(car, scenes::layout::LevelZone(level));
    Wait(0.2);
    Wait(10.0);
  }
};

}  // namespace game::testing
