// The car on its raycast wheels: it rests, drives the same road at any frame rate, turns
// the way it is steered, starts its engine when the pedal is pressed, and does not drive
// with its control switch off, an empty tank or a killed engine.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "platform/vehicle/CarChassis.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A car on flat ground in an engine of its own, so nothing carries over from one `Road` to the
// next. The frame length is 1/fps, about 0.033 s at 30 fps.
struct Road {
  explicit Road(double fps) : engine(engine::Engine::Settings{.frame_seconds = 1.0 / fps}) {
    engine.RegisterScene("Road", [](engine::Scene& scene) {
      scene.CreateObject("Ground").AddComponent<engine::GroundCollider>();
      engine::SceneObject& car = scene.CreateObject("Car");
      car.GetTransform().SetLocalPosition(glm::vec3(0, 0.5f, 0));
      AddCarChassis(car).engineRunningAtStart = true;
    });
    engine.LoadSceneNow("Road");
    engine.StepSeconds(2.0);  // settles on its springs
  }
  // Looks the car up on each call and dereferences unchecked, so the scene must be loaded.
  VehicleController& Car() { return *engine.ActiveScene()->FindPath("Car")->GetComponent<VehicleController>(); }
  glm::vec3 Position() { return Car().Owner().GetTransform().Position(); }
  // Sets the inputs once and holds them for the whole time. The position is taken right after
  // their release, when the car may still be rolling.
  glm::vec3 Drive(float throttle, float steering, double seconds) {
    Car().SetThrottle(throttle);
    Car().SetSteering(steering);
    engine.StepSeconds(seconds);
    Car().ReleaseInputs();
    return Position();
  }
  engine::Engine engine;
};

TEST(VehicleController, RestsOnItsWheelsAndSleeps) {
  Road road(60);
  EXPECT_NEAR(road.Position().y, 0.12f, 0.05f);
  EXPECT_NEAR(road.Position().x, 0.0f, 1e-3f);
  road.engine.StepSeconds(3.0);
  EXPECT_LT(road.Car().Speed(), 0.01f);
  EXPECT_TRUE(road.Car().Body()->Sleeping());
}

TEST(VehicleController, DrivesTheSameDistanceAtAnyFrameRate) {
  // Steering is part of the drive so that a difference in heading between frame rates shows in the
  // end position too.
  auto drive = [](double fps) {
    Road road(fps);
    return road.Drive(1.0f, 0.3f, 6.0);
  };
  const glm::vec3 at60 = drive(60);
  // Using the end's own y cancels the height, leaving the straight distance over the ground from
  // the start at x = z = 0.
  const float distance = glm::length(at60 - glm::vec3(0, at60.y, 0));
  EXPECT_GT(distance, 30.0f);
  for (double fps : {30.0, 144.0}) {
    // One percent of the distance: for a drive of 40 units, the ends may lie 0.4 apart.
    const glm::vec3 end = drive(fps);
    EXPECT_LT(glm::length(end - at60), 0.01f * distance) << fps << " fps ends at " << end.x << ", " << end.z;
  }
}

TEST(VehicleController, SteersRightForPositiveSteeringAndBrakesToAStop) {
  Road road(60);
  const glm::vec3 end = road.Drive(1.0f, 0.5f, 2.5);
  EXPECT_GT(end.z, 3.0f) << "forward is +z";
  EXPECT_GT(end.x, 1.0f) << "right is +x";
  road.Car().SetBrake(1.0f);
  road.engine.StepSeconds(4.0);
  EXPECT_LT(road.Car().Speed(), 0.1f);
}

TEST(VehicleController, DoesNotDriveWithoutEngineControlOrFuel) {
  struct Case {
    const char* what;
    void (*set_up)(VehicleController&);
  };
  // The engine is switched off together with control because, with control on, pressing the pedal
  // would start it again. In the last row, starting does not undo a kill; that takes a repair.
  const Case cases[] = {
      {"engine off, control off", [](VehicleController& c) { c.StopEngine(); c.SetCanControl(false); }},
      {"control off", [](VehicleController& c) { c.SetCanControl(false); }},
      {"disabled", [](VehicleController& c) { c.SetEnabled(false); }},
      {"empty tank", [](VehicleController& c) { c.SetUseFuel(true); c.SetFuel(0.0f); }},
      {"killed, then started", [](VehicleController& c) { c.KillEngine(); c.StartEngine(); }},
  };
  for (const Case& c : cases) {
    Road road(60);
    SCOPED_TRACE(c.what);
    const glm::vec3 start = road.Position();
    c.set_up(road.Car());
    // Checked before any throttle, then confirmed by distance: full throttle for two seconds must
    // leave the car within 0.05 of its start.
    EXPECT_FALSE(road.Car().Drives()) << c.what;
    EXPECT_LT(glm::length(road.Drive(1.0f, 0.0f, 2.0) - start), 0.05f) << c.what;
  }
}

TEST(VehicleController, ThePedalStartsAnEngineThatIsOffOnlyWhenTheCarCouldRun) {
  Road road(60);
  road.Car().SetUseFuel(true);
  road.Car().SetFuel(0.0f);
  road.Car().StopEngine();
  road.Car().SetThrottle(1.0f);
  EXPECT_FALSE(road.Car().EngineRunning()) << "an empty tank does not start";
  // The pedal has to come up first: only a fresh press starts the engine, and `Drive` makes that
  // press.
  road.Car().ReleaseInputs();
  road.Car().SetFuel(20.0f);  // refilled: control was never lost here, the engine is still off
  const glm::vec3 start = road.Position();
  EXPECT_GT(glm::length(road.Drive(1.0f, 0.0f, 2.0) - start), 3.0f) << "the press starts it and it drives";
  EXPECT_TRUE(road.Car().EngineRunning());

  // Pressed while the engine runs, so the stop that follows happens under a held pedal with fuel
  // in the tank.
  road.Car().SetThrottle(1.0f);
  road.Car().StopEngine();
  road.engine.StepSeconds(0.5);
  EXPECT_FALSE(road.Car().EngineRunning()) << "a held pedal does not restart an engine stopped under it";
}

TEST(VehicleController, ARepairedCarStartsAndTheTankHoldsItsCapacity) {
  Road road(60);
  road.Car().KillEngine();
  // Must come between the kill and the start, since a killed engine does not start.
  road.Car().Repair();
  road.Car().StartEngine();
  EXPECT_TRUE(road.Car().EngineRunning());
  road.Car().SetUseFuel(true);
  road.Car().SetFuelCapacity(100.0f);
  // More than the tank takes: 150 is cut to the capacity of 100 set just before.
  road.Car().SetFuel(150.0f);
  EXPECT_FLOAT_EQ(road.Car().Fuel(), 100.0f);
  const glm::vec3 start = road.Position();
  EXPECT_GT(glm::length(road.Drive(1.0f, 0.0f, 2.0) - start), 3.0f) << "repaired, started and fuelled";
}

}  // namespace
}  // namespace platform
