// The on-foot character walks by the registry's axes and stops riding when kinematic.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "platform/character/OnFootCharacter.h"
#include "platform/input/InputAxisRegistry.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class OnFootCharacterTest : public ::testing::Test {
 protected:
  // The capsule is 1.8 high and centred at 0.9, so its lower end lies at the object's origin and a
  // standing player has y near 0. It starts one unit up, and the second stepped at the end lets it
  // land before a test begins.
  void SetUp() override {
    engine_.RegisterScene("Field", [](engine::Scene& scene) {
      scene.CreateObject("Ground").AddComponent<engine::GroundCollider>();
      engine::SceneObject& player = scene.CreateObject("Player");
      player.GetTransform().SetLocalPosition(glm::vec3(0, 1, 0));
      player.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f).SetCenter(glm::vec3(0, 0.9f, 0));
      // Without frozen rotation the capsule could tip over as it moves.
      player.AddComponent<engine::PhysicsBody>(70.0f).SetConstraints(engine::BodyConstraints::FreezeRotation);
      player.AddComponent<OnFootCharacter>();
    });
    engine_.LoadSceneNow("Field");
    engine_.StepSeconds(1.0);
  }
  // The axes are reached through static calls and not through `engine_`, so a value left set could
  // make the next test's player walk.
  void TearDown() override { SetAxes(0, 0); }
  // `Register` returns the existing axis for a known name, so repeated calls update the same one.
  static void SetAxes(float h, float v) {
    InputAxisRegistry::Register("Horizontal").Update(h);
    InputAxisRegistry::Register("Vertical").Update(v);
  }
  engine::SceneObject& Player() { return *engine_.ActiveScene()->FindPath("Player"); }

  engine::Engine engine_;
};

TEST_F(OnFootCharacterTest, WalksByTheAxesAndStopsWhenTheyAreLetGo) {
  EXPECT_NEAR(Player().GetTransform().Position().y, 0.0f, 0.05f) << "stands on the ground";
  SetAxes(0.0f, 1.0f);
  engine_.StepSeconds(2.0);
  // Eight units in two seconds is a speed of 4 at full axis; the tolerance leaves room for getting
  // up to speed.
  EXPECT_NEAR(Player().GetTransform().Position().z, 8.0f, 0.2f);
  EXPECT_NEAR(Player().GetTransform().Position().x, 0.0f, 0.01f);
  SetAxes(0.0f, 0.0f);
  engine_.StepSeconds(1.0);
  EXPECT_NEAR(Player().GetTransform().Position().z, 8.0f, 0.2f);
  EXPECT_TRUE(InputAxisRegistry::Has("Vertical"));
  EXPECT_EQ(&InputAxisRegistry::Register("Vertical"), InputAxisRegistry::Get("Vertical")) << "one axis per name";
}

TEST_F(OnFootCharacterTest, DoesNotWalkWhileKinematic) {
  Player().GetComponent<engine::PhysicsBody>()->SetKinematic(true);
  // At the speed of 4 seen above, a walking player would be far outside the tolerance after this
  // second.
  SetAxes(1.0f, 0.0f);
  engine_.StepSeconds(1.0);
  EXPECT_NEAR(Player().GetTransform().Position().x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace platform
