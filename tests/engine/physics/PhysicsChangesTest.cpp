// What scene code changes reaches the physics world by the next step or ray, however far up
// the hierarchy it was made: a moved parent carries its static child colliders, a
// deactivated parent takes its colliders out, a written transform teleports a sleeping body
// and wakes it. A parked car sleeps and stays asleep until it is driven or hit. Pairs that
// begin and end as bodies move take nothing from the heap once the scene has run a while.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehicleWheels.h"
#include "engine/scene/SceneObject.h"
#include "engine/physics/PhysicsSceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// AheadAt casts through the static Physics call and names no scene, so a test must call Load
// before using it.
class PhysicsChangesTest : public PhysicsSceneFixture {
 protected:
  // The distance to what a ray along +z from (0, 1, 0) meets, if anything.
  static std::optional<float> AheadAt() {
    // The ray runs level, one unit above the ground plane, so the ground cannot answer it and an
    // empty result means nothing stands ahead.
    const auto hit = Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    if (!hit) return std::nullopt;
    return hit->distance;
  }
  static SceneObject& Car(Scene& scene, const glm::vec3& at) {
    SceneObject& car = scene.CreateObject("Car");
    car.GetTransform().SetLocalPosition(at);
    // Sizes are full extents, so the box spans 0.4 to 1.4 above the car's origin. That leaves
    // clearance below it for the wheels to carry the weight.
    car.AddComponent<BoxCollider>(glm::vec3(1.8f, 1.0f, 4.0f)).SetCenter(glm::vec3(0.0f, 0.9f, 0.0f));
    car.AddComponent<PhysicsBody>(1200.0f);
    std::vector<WheelSpec> wheels;
    // The front pair (z = 1.4) comes first and only steers; the rear pair (z = -1.4) only drives.
    for (float z : {1.4f, -1.4f}) {
      for (float x : {-0.85f, 0.85f}) {
        wheels.push_back({.connection = glm::vec3(x, 0.5f, z), .radius = 0.4f, .steered = z > 0, .driven = z < 0});
      }
    }
    car.AddComponent<VehicleWheels>(std::move(wheels));
    return car;
  }

};

TEST_F(PhysicsChangesTest, AMovedAncestorCarriesItsStaticColliders) {
  Load([](Scene& scene) {
    SceneObject& base = scene.CreateObject("Base");
    SceneObject& arm = base.CreateChild("Arm");
    // The offset sits on the middle object, so the wall's place depends on two ancestors. Its near
    // face is at 10 - 0.5 = 9.5.
    arm.GetTransform().SetLocalPosition(glm::vec3(0, 0, 10));
    arm.CreateChild("Wall").AddComponent<BoxCollider>(glm::vec3(4, 4, 1));
    scene.CreateObject("Elsewhere").GetTransform().SetLocalPosition(glm::vec3(0, 0, 30));
  });
  engine_.Step();
  ASSERT_TRUE(AheadAt());
  EXPECT_NEAR(*AheadAt(), 9.5f, 1e-3f);

  Transform& base = Find("Base").GetTransform();
  // No step runs between this write and the next ray: 5 + 10 - 0.5 = 14.5.
  base.SetLocalPosition(glm::vec3(0, 0, 5));
  EXPECT_NEAR(AheadAt().value_or(-1), 14.5f, 1e-3f) << "a ray right after the write sees it";
  engine_.Step();
  // The arm's offset doubles to 20 while the wall keeps its thickness of 1: 5 + 20 - 0.5 = 24.5. A
  // scaled wall would be met at 24.
  base.SetLocalScale(glm::vec3(2.0f));
  engine_.Step();
  EXPECT_NEAR(AheadAt().value_or(-1), 24.5f, 1e-3f) << "the parent's scale places the child, not its size";
  // Half a turn about y puts the wall at z = 5 - 20 = -15.
  base.SetLocalEulerAngles(glm::vec3(0, 180, 0));
  engine_.Step();
  EXPECT_FALSE(AheadAt()) << "turned behind the ray";
  // With false the arm keeps its local offset of 10 instead of its world place, and leaves the old
  // parent's scale and turn behind: 30 + 10 - 0.5 = 39.5.
  Find("Base/Arm").SetParent(&Find("Elsewhere"), false);
  engine_.Step();
  EXPECT_NEAR(AheadAt().value_or(-1), 39.5f, 1e-3f) << "re-parented, it follows its new parent";
}

TEST_F(PhysicsChangesTest, ADeactivatedAncestorTakesItsCollidersAndBodiesOut) {
  Load([](Scene& scene) {
    SceneObject& group = scene.CreateObject("Group");
    SceneObject& wall = group.CreateChild("Wall");
    wall.GetTransform().SetLocalPosition(glm::vec3(0, 1, 10));
    wall.AddComponent<BoxCollider>(glm::vec3(4, 4, 1));
    SceneObject& ball = group.CreateChild("Holder").CreateChild("Ball");
    // The ball hangs well off the ray's line at x = 5, so AheadAt answers for the wall alone.
    ball.GetTransform().SetLocalPosition(glm::vec3(5, 3, 0));
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<PhysicsBody>(1.0f).SetUsesGravity(false);
  });
  engine_.Step();
  PhysicsBody& ball = *Find("Group/Holder/Ball").GetComponent<PhysicsBody>();
  ASSERT_TRUE(AheadAt());
  ASSERT_TRUE(ball.InWorld());

  Find("Group").SetActive(false);
  // The ray sees the change before any step, while the body's InWorld is only checked after one.
  EXPECT_FALSE(AheadAt());
  engine_.Step();
  EXPECT_FALSE(ball.InWorld());
  Find("Group").SetActive(true);
  engine_.Step();
  EXPECT_NEAR(AheadAt().value_or(-1), 9.5f, 1e-3f);
  EXPECT_TRUE(ball.InWorld());
  // The parent of the body only: the body goes, the wall stays.
  Find("Group/Holder").SetActive(false);
  engine_.Step();
  EXPECT_FALSE(ball.InWorld());
  EXPECT_TRUE(AheadAt());
}

TEST_F(PhysicsChangesTest, AWriteTeleportsASleepingBodyAndWakesIt) {
  Load([](Scene& scene) {
    SceneObject& shelf = scene.CreateObject("Shelf");
    SceneObject& box = shelf.CreateChild("Box");
    box.GetTransform().SetLocalPosition(glm::vec3(0, 2, 0));
    box.AddComponent<BoxCollider>(glm::vec3(1.0f));
    box.AddComponent<PhysicsBody>(2.0f);
  });
  PhysicsBody& box = *Find("Shelf/Box").GetComponent<PhysicsBody>();
  // Long enough to fall, settle with its centre half a box above the ground, and go to sleep.
  engine_.StepSeconds(5.0);
  ASSERT_TRUE(box.Sleeping());
  ASSERT_NEAR(box.Owner().GetTransform().Position().y, 0.5f, 0.05f);

  // The write is a world position on the child. One step later x must be 3, which shows the
  // simulation took the new place instead of writing its old one back.
  box.Owner().GetTransform().SetPosition(glm::vec3(3, 4, 0));
  engine_.Step();
  EXPECT_FALSE(box.Sleeping());
  EXPECT_NEAR(box.Owner().GetTransform().Position().x, 3.0f, 1e-4f);
  engine_.StepSeconds(0.5);
  // Half a second of falling must cost more than 0.5 from the height of 4; a body still asleep
  // would hang there.
  EXPECT_LT(box.Owner().GetTransform().Position().y, 3.5f) << "awake, it falls";
  engine_.StepSeconds(5.0);
  ASSERT_TRUE(box.Sleeping());

  // Its parent's write moves it as well.
  Find("Shelf").GetTransform().SetLocalPosition(glm::vec3(0, 6, 0));
  engine_.Step();
  EXPECT_FALSE(box.Sleeping());
  // The box rested at 0.5 under a shelf at 0, so raising the shelf by 6 puts it near 6.5. The
  // bound leaves room for the fall of one step.
  EXPECT_GT(box.Owner().GetTransform().Position().y, 6.0f);
}

TEST_F(PhysicsChangesTest, AParkedCarSleepsAndStaysAsleepUntilDrivenOrHit) {
  Load([](Scene& scene) {
    Car(scene, glm::vec3(0, 0.5f, 0));
    SceneObject& ball = scene.CreateObject("Ball");
    // Weightless and 20 units to the side, the ball stays clear of the car until the last part of
    // the test.
    ball.GetTransform().SetLocalPosition(glm::vec3(20, 1.5f, 0));
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<PhysicsBody>(200.0f).SetUsesGravity(false);
  });
  PhysicsBody& car = *Find("Car").GetComponent<PhysicsBody>();
  VehicleWheels& wheels = *Find("Car").GetComponent<VehicleWheels>();
  engine_.StepSeconds(5.0);
  ASSERT_TRUE(car.Sleeping()) << "settled on its springs";
  const glm::vec3 parked = Find("Car").GetTransform().Position();
  // Checked every second, because a single look at the end would miss a car that woke and settled
  // again.
  for (int minute = 0; minute < 60; ++minute) {
    engine_.StepSeconds(1.0);
    ASSERT_TRUE(car.Sleeping()) << "woke after " << minute + 1 << " s";
  }
  // Exact equality: a sleeping car may not creep even by a rounding error.
  EXPECT_EQ(Find("Car").GetTransform().Position(), parked);
  EXPECT_EQ(wheels.WheelsOnGround(), 4);

  wheels.SetEngineForce(3000.0f);
  engine_.Step();
  EXPECT_FALSE(car.Sleeping()) << "driven";
  engine_.StepSeconds(2.0);
  // Even counted once for the whole car, 3000 on a mass of 1200 gives 2.5 units/s², some 5 units/s
  // after two seconds, so 1.0 is a loose bound.
  EXPECT_GT(wheels.ForwardSpeed(), 1.0f);
  wheels.SetEngineForce(0.0f);
  wheels.SetBrake(8000.0f);
  engine_.StepSeconds(6.0);
  ASSERT_TRUE(car.Sleeping()) << "stopped, it sleeps again";

  // Read again here because the car has driven away from where it was parked.
  const glm::vec3 at = Find("Car").GetTransform().Position();
  SceneObject& ball = Find("Ball");
  // One unit up is within the box's 0.4 to 1.4. The gap is 6 - 0.9 - 0.5 = 4.6, closed at speed 10
  // in about half a second, so the car is hit and still awake when checked.
  ball.GetTransform().SetPosition(at + glm::vec3(6, 1.0f, 0));
  ball.GetComponent<PhysicsBody>()->SetVelocity(glm::vec3(-10, 0, 0));
  engine_.StepSeconds(1.0);
  EXPECT_FALSE(car.Sleeping()) << "hit";
  EXPECT_GT(glm::length(Find("Car").GetTransform().Position() - at), 0.01f);
}

TEST_F(PhysicsChangesTest, PairsThatComeAndGoTakeNothingFromTheHeapOnceWarm) {
  Load([](Scene& scene) {
    for (int i = 0; i < 4; ++i) {
      SceneObject& zone = scene.CreateObject("Zone" + std::to_string(i));
      // Zones stand at z = 0, 8, 16 and 24. Being 2 wide, they leave gaps in which the shuttle, 1
      // wide, touches none of them.
      zone.GetTransform().SetLocalPosition(glm::vec3(0, 2, 8.0f * static_cast<float>(i)));
      zone.AddComponent<BoxCollider>(glm::vec3(2.0f)).SetTrigger(true);
    }
    SceneObject& shuttle = scene.CreateObject("Shuttle");
    shuttle.GetTransform().SetLocalPosition(glm::vec3(0, 2, -8));
    shuttle.AddComponent<BoxCollider>(glm::vec3(1.0f));
    shuttle.AddComponent<PhysicsBody>(1.0f).SetUsesGravity(false);
  });
  PhysicsBody& shuttle = *Find("Shuttle").GetComponent<PhysicsBody>();
  // Back and forth through the zones: each pass makes and ends a pair with each zone.
  auto pass = [&](float speed) {
    shuttle.SetVelocity(glm::vec3(0, 0, speed));
    // Four seconds at 10 cover about 40 units, from -8 to 32, past the last zone; the opposite
    // pass brings the shuttle back to its start.
    engine_.StepSeconds(4.0);
  };
  // One round trip first, so that whatever the backend grows for these pairs is already counted in
  // the starting value.
  pass(10.0f);
  pass(-10.0f);
  const long long before = PhysicsWorld::BackendAllocations();
  // Forty passes over four zones begin and end 160 pairs, so even one allocation per pair, or one
  // in many, shows in the difference.
  for (int i = 0; i < 20; ++i) {
    pass(10.0f);
    pass(-10.0f);
  }
  EXPECT_EQ(PhysicsWorld::BackendAllocations() - before, 0);
}

}  // namespace
}  // namespace engine
