// The physics world: bodies under gravity, trigger and collision contacts, ray casts,
// teleports, time scale 0, kinematic switching and constraints.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/physics/PhysicsSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records the contacts its object receives, as "enter:Other", "stay:Other", ...
class ContactLog : public SceneBehaviour {
 public:
  // The log is borrowed and shared by the objects of a test, so it has to outlive each behaviour
  // that writes to it.
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(const TriggerContact& c) override { Record("enter", c.otherObject); }
  void OnTriggerStay(const TriggerContact& c) override { Record("stay", c.otherObject); }
  void OnTriggerExit(const TriggerContact& c) override { Record("exit", c.otherObject); }
  // Only the first touch of a collision is recorded; no stay or exit is overridden for collisions,
  // so a ball left resting on a wall adds no lines.
  void OnCollisionEnter(const CollisionContact& c) override {
    Record("hit", c.otherObject);
    // Kept outside the log so a test can compare numbers; a later hit overwrites it.
    relative_velocity = c.relativeVelocity;
  }
  // Seen from the owner's side: its own velocity minus the other's. A ball moving at 6 into a
  // still wall reads 6, and the wall reads -6.
  glm::vec3 relative_velocity{0.0f};

 private:
  void Record(const char* what, const SceneObject& other) {
    // The receiver's name comes first. With both sides writing to one log, the lines also show the
    // order in which they were told.
    log_->push_back(Owner().Name() + " " + what + ":" + other.Name());
  }
  std::vector<std::string>* log_;
};

class PhysicsWorldTest : public PhysicsSceneFixture {
 protected:

  // A ball with a body, no gravity, so it stays where it is put.
  static SceneObject& Ball(Scene& scene, std::string name, glm::vec3 at, std::vector<std::string>* log) {
    SceneObject& ball = scene.CreateObject(std::move(name));
    ball.GetTransform().SetLocalPosition(at);
    ball.AddComponent<SphereCollider>(0.5f);
    // The body is dynamic, not kinematic, so it still reports contacts and can be pushed or given
    // a velocity.
    ball.AddComponent<PhysicsBody>(1.0f).SetUsesGravity(false);
    ball.AddComponent<ContactLog>(log);
    return ball;
  }
  static SceneObject& Zone(Scene& scene, std::string name, glm::vec3 at, std::vector<std::string>* log) {
    SceneObject& zone = scene.CreateObject(std::move(name));
    zone.GetTransform().SetLocalPosition(at);
    // A trigger without a body: a static cube reaching 2 units each way, so one centred at y = 2
    // covers heights 0 to 4 and a ball at y = 10 is clear of it.
    zone.AddComponent<BoxCollider>(glm::vec3(4.0f)).SetTrigger(true);
    zone.AddComponent<ContactLog>(log);
    return zone;
  }

  // Destroyed before the base class's engine_, so nothing may record a contact while the engine is
  // shutting down.
  std::vector<std::string> log_;
};

TEST_F(PhysicsWorldTest, ABodyFallsAndRestsOnTheGround) {
  Load([](Scene& scene) {
    SceneObject& box = scene.CreateObject("Box");
    box.GetTransform().SetLocalPosition(glm::vec3(0, 5, 0));
    box.AddComponent<BoxCollider>(glm::vec3(1.0f));
    box.AddComponent<PhysicsBody>(2.0f);
  });
  // An early look while it is still in the air, so that a box that was simply placed on the ground
  // could not pass.
  engine_.StepFrames(30);
  EXPECT_LT(Find("Box").GetTransform().Position().y, 4.0f) << "it falls";
  engine_.StepSeconds(5.0);
  const PhysicsBody& body = *Find("Box").GetComponent<PhysicsBody>();
  EXPECT_NEAR(Find("Box").GetTransform().Position().y, 0.5f, 0.05f);
  // Height alone could be a moment in passing; the low speed shows that it has come to rest.
  EXPECT_LT(body.Speed(), 0.05f);
}

TEST_F(PhysicsWorldTest, TriggerEnterStayAndExitReachBothSidesOnce) {
  Load([this](Scene& scene) {
    Ball(scene, "Ball", glm::vec3(0, 10, 0), &log_);
    Zone(scene, "Zone", glm::vec3(0, 2, 0), &log_);
  });
  // Two frames, since the first runs at time 0 and makes no step.
  engine_.StepFrames(2);
  // The zone's lower face lies on the ground at y = 0, so an empty log also shows that these two
  // static shapes report nothing to each other.
  EXPECT_TRUE(log_.empty());
  Find("Ball").GetTransform().SetPosition(glm::vec3(0, 2, 0));
  engine_.Step();
  // The ball was created before the zone and is told first. The whole list is compared, so a
  // doubled or missing call fails as well as a wrong order.
  EXPECT_EQ(log_, (std::vector<std::string>{"Ball enter:Zone", "Zone enter:Ball"}));
  log_.clear();
  // Nothing has moved, yet the overlap is reported again on the next step, now as a stay.
  engine_.Step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Ball stay:Zone", "Zone stay:Ball"}));
  log_.clear();
  Find("Ball").GetTransform().SetPosition(glm::vec3(0, 10, 0));
  engine_.Step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Ball exit:Zone", "Zone exit:Ball"}));
  log_.clear();
  // After the exit the pair is forgotten: no second exit and no late stay.
  engine_.StepFrames(3);
  EXPECT_TRUE(log_.empty());
}

TEST_F(PhysicsWorldTest, NoStepAndNoContactAtTimeScaleZero) {
  Load([this](Scene& scene) {
    Ball(scene, "Ball", glm::vec3(0, 10, 0), &log_);
    Zone(scene, "Zone", glm::vec3(0, 2, 0), &log_);
  });
  engine_.Step();
  // The count is compared with its own earlier value, so the test does not depend on how many
  // steps the first frame made.
  const long long steps = engine_.ActiveScene()->Physics().StepCount();
  engine_.GetClock().SetTimeScale(0);
  // The ball is put inside the zone during the pause, so a contact is waiting but no step runs to
  // find it.
  Find("Ball").GetTransform().SetPosition(glm::vec3(0, 2, 0));
  engine_.StepFrames(10);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(engine_.ActiveScene()->Physics().StepCount(), steps);
  engine_.GetClock().SetTimeScale(1);
  engine_.Step();
  // Two lines are one enter for each side; ten paused frames have not piled up more.
  EXPECT_EQ(log_.size(), 2u) << "the enter comes at the first step after";
}

TEST_F(PhysicsWorldTest, ADestroyedOrDisabledTargetGetsNothingTheOtherSideStillDoes) {
  Load([this](Scene& scene) {
    Ball(scene, "Ball", glm::vec3(0, 10, 0), &log_);
    Zone(scene, "Zone", glm::vec3(0, 2, 0), &log_);
  });
  engine_.Step();
  Find("Ball").GetTransform().SetPosition(glm::vec3(0, 2, 0));
  // Only the zone's behaviour is switched off. Its collider stays in the world, so the overlap
  // still happens and the ball is still told.
  Find("Zone").GetComponent<ContactLog>()->SetEnabled(false);
  engine_.Step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Ball enter:Zone"}));
  log_.clear();
  // Destroyed: the zone goes at the end of the frame (its stay still comes in it); after
  // that neither side hears of it again, not even an exit.
  Destroy(Find("Zone"));
  engine_.Step();
  // The zone's own log is still disabled, which is why its stay is missing here too.
  EXPECT_EQ(log_, (std::vector<std::string>{"Ball stay:Zone"}));
  log_.clear();
  engine_.StepFrames(3);
  // The ball has not moved, so the overlap ended only because the zone went away.
  EXPECT_TRUE(log_.empty());
}

TEST_F(PhysicsWorldTest, DeactivatingInsideAZoneRaisesNoExitAndComingBackRaisesAnEnter) {
  Load([this](Scene& scene) {
    // Ball and zone overlap from the start; the first real step reports that as an enter on each
    // side.
    Ball(scene, "Ball", glm::vec3(0, 2, 0), &log_);
    Zone(scene, "Zone", glm::vec3(0, 2, 0), &log_);
  });
  engine_.StepFrames(2);  // frame 0 runs at time 0: no step
  EXPECT_EQ(log_.size(), 2u);
  log_.clear();
  // From here on the ball is never moved, so the changes in the log come from its active state
  // alone.
  Find("Ball").SetActive(false);
  engine_.StepFrames(3);
  EXPECT_TRUE(log_.empty());
  log_.clear();
  Find("Ball").SetActive(true);
  engine_.Step();
  // An enter, not a stay: the old pair was dropped on leaving and is not picked up again.
  EXPECT_EQ(log_, (std::vector<std::string>{"Ball enter:Zone", "Zone enter:Ball"}));
}

// An inactive object takes no part in the physics: it does not move, rays pass through it,
// and it comes back at rest where it was left.
TEST_F(PhysicsWorldTest, AnInactiveBodyStandsOutAndComesBackAtRest) {
  Load([this](Scene& scene) { Ball(scene, "Ball", glm::vec3(0, 2, 0), &log_); });
  engine_.Step();
  PhysicsBody& body = *Find("Ball").GetComponent<PhysicsBody>();
  body.SetVelocity(glm::vec3(3, 0, 0));
  engine_.StepSeconds(0.5);
  // Shows that the body really was moving, so the zero speed below means something.
  ASSERT_GT(body.Speed(), 2.9f);
  Find("Ball").SetActive(false);
  // The position is read after this step, once the deactivation has reached the world; whatever it
  // reads then must hold for the next second.
  engine_.Step();
  const float left_at = Find("Ball").GetTransform().Position().x;
  engine_.StepSeconds(1.0);
  EXPECT_FALSE(body.InWorld());
  EXPECT_FLOAT_EQ(Find("Ball").GetTransform().Position().x, left_at);
  EXPECT_EQ(body.Speed(), 0.0f);
  // Straight down through the place where the ball was left. Had it still been in the world, its
  // top at 2.5 would stop the ray before the ground.
  const auto hit = engine_.ActiveScene()->Physics().Raycast(glm::vec3(left_at, 10, 0), glm::vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->Name(), "Ground") << "the ray passes through it";
  Find("Ball").SetActive(true);
  engine_.StepSeconds(1.0);
  EXPECT_TRUE(body.InWorld());
  // The old velocity of 3 would carry it 3 units in this second, so staying within 1e-4 shows that
  // it was dropped.
  EXPECT_NEAR(Find("Ball").GetTransform().Position().x, left_at, 1e-4f);
  EXPECT_LT(body.Speed(), 1e-4f);
}

TEST_F(PhysicsWorldTest, ATeleportDoesNotCrossTheZonesOnTheWay) {
  Load([this](Scene& scene) {
    Ball(scene, "Ball", glm::vec3(-20, 2, 0), &log_);
    Zone(scene, "Zone", glm::vec3(0, 2, 0), &log_);
  });
  engine_.Step();
  // The straight line from -20 to 20 runs through the middle of the zone, so a write treated as a
  // movement would log an enter.
  Find("Ball").GetTransform().SetPosition(glm::vec3(20, 2, 0));
  engine_.StepFrames(3);
  EXPECT_TRUE(log_.empty());
  // Still exactly 20 after three frames: the jump left no velocity behind.
  EXPECT_FLOAT_EQ(Find("Ball").GetTransform().Position().x, 20.0f);
}

TEST_F(PhysicsWorldTest, ACollisionReportsTheRelativeVelocityToBothSides) {
  Load([this](Scene& scene) {
    SceneObject& wall = scene.CreateObject("Wall");
    wall.GetTransform().SetLocalPosition(glm::vec3(5, 2, 0));
    // The wall's near face is at 5 - 0.5 = 4.5, so the ball touches it with its centre at x = 4.
    wall.AddComponent<BoxCollider>(glm::vec3(1, 4, 4));
    wall.AddComponent<ContactLog>(&log_);
    // The velocity is set while the scene is being built, before the first step, and has to last
    // until the body is simulated.
    Ball(scene, "Ball", glm::vec3(0, 2, 0), &log_).GetComponent<PhysicsBody>()->SetVelocity(glm::vec3(6, 0, 0));
  });
  // The 4 units to the wall take about 0.67 s at speed 6. The rest of the time would show a second
  // hit in the log if there were one.
  engine_.StepSeconds(1.5);
  ASSERT_EQ(log_, (std::vector<std::string>{"Wall hit:Ball", "Ball hit:Wall"})) << "the earlier collider first";
  EXPECT_NEAR(Find("Ball").GetComponent<ContactLog>()->relative_velocity.x, 6.0f, 0.01f);
  EXPECT_NEAR(Find("Wall").GetComponent<ContactLog>()->relative_velocity.x, -6.0f, 0.01f);
  EXPECT_LT(Find("Ball").GetTransform().Position().x, 4.6f) << "the wall stops it";
}

TEST_F(PhysicsWorldTest, ARayIgnoresTriggersAndHonoursTheLayerMask) {
  Load([this](Scene& scene) {
    // Along the ray the zone spans z = 3 to 7 and comes first, then Near's face at 9.5, then Far's
    // at 19.5.
    Zone(scene, "Zone", glm::vec3(0, 2, 5), &log_);
    SceneObject& near = scene.CreateObject("Near");
    near.GetTransform().SetLocalPosition(glm::vec3(0, 2, 10));
    near.AddComponent<BoxCollider>(glm::vec3(1.0f));
    // Outside layer 0, so the default ray passes through it.
    near.SetLayer(3);
    SceneObject& far = scene.CreateObject("Far");
    far.GetTransform().SetLocalPosition(glm::vec3(0, 2, 20));
    far.AddComponent<BoxCollider>(glm::vec3(1.0f));
  });
  const glm::vec3 origin(0, 2, 0);
  const glm::vec3 ahead(0, 0, 1);
  auto hit = Physics::Raycast(origin, ahead);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Far") << "layer 0 only by default; the zone is a trigger";
  EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 19.5f, 1e-3f);

  // With each layer let in the nearest solid box wins; the zone in front of it is still skipped
  // because it is a trigger.
  hit = Physics::Raycast(origin, ahead, Physics::kUnlimited, LayerFilter::Everything());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Near");
  // Near would be within 15 but is on layer 3; Far is on layer 0 but starts at 19.5.
  EXPECT_FALSE(Physics::Raycast(origin, ahead, 15.0f, LayerFilter::Only(0))) << "too short to reach Far";
  EXPECT_FALSE(Physics::Raycast(origin, ahead, Physics::kUnlimited, LayerFilter::Nothing()));
  // Straight down meets the ground.
  hit = Physics::Raycast(glm::vec3(3, 7, 3), glm::vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Ground");
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);

  // A disabled collider is not seen; a moved one is seen where it is now.
  Find("Far").GetComponent<BoxCollider>()->SetEnabled(false);
  // No step runs in this test, so each ray has to pick up the changes made just before it. Near
  // stays hidden by its layer, so nothing is left to hit.
  EXPECT_FALSE(Physics::Raycast(origin, ahead));
  Find("Far").GetComponent<BoxCollider>()->SetEnabled(true);
  Find("Far").GetTransform().SetPosition(glm::vec3(0, 2, 30));
  hit = Physics::Raycast(origin, ahead);
  ASSERT_TRUE(hit);
  // Far's new face: 30 - 0.5.
  EXPECT_NEAR(hit->distance, 29.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, KinematicBodiesFollowTheirTransformAndStillMeetZones) {
  Load([this](Scene& scene) {
    SceneObject& carrier = scene.CreateObject("Carrier");
    carrier.GetTransform().SetLocalPosition(glm::vec3(-20, 2, 0));
    SceneObject& rider = carrier.CreateChild("Rider");
    // Radius 0.4 and a full height of 1.8, caps included, so it stands with its centre at 0.9.
    rider.AddComponent<CapsuleCollider>(0.4f, 1.8f);
    rider.AddComponent<PhysicsBody>(70.0f).SetKinematic(true);
    rider.AddComponent<ContactLog>(&log_);
    Zone(scene, "Zone", glm::vec3(0, 2, 0), &log_);
  });
  engine_.StepFrames(10);
  EXPECT_FLOAT_EQ(Find("Carrier/Rider").GetTransform().Position().y, 2.0f) << "no gravity on a kinematic body";
  // The parent is moved, not the body's own object. The rider must follow it into the zone and
  // report the overlap although neither side is dynamic.
  Find("Carrier").GetTransform().SetPosition(glm::vec3(0, 2, 0));
  engine_.Step();
  EXPECT_EQ(log_, (std::vector<std::string>{"Rider enter:Zone", "Zone enter:Rider"}));

  // Made dynamic it falls, from where it is.
  PhysicsBody& body = *Find("Carrier/Rider").GetComponent<PhysicsBody>();
  body.SetKinematic(false);
  // Without this the capsule could tip over and lie with its centre at 0.4 instead of standing at
  // 0.9.
  body.SetConstraints(BodyConstraints::FreezeRotation);
  engine_.StepSeconds(3.0);
  EXPECT_NEAR(Find("Carrier/Rider").GetTransform().Position().y, 0.9f, 0.05f);
  // The jump of 20 units made while kinematic must not turn into sideways speed once the body is
  // dynamic.
  EXPECT_NEAR(Find("Carrier/Rider").GetTransform().Position().x, 0.0f, 0.01f);
  EXPECT_FALSE(body.IsKinematic());
}

TEST_F(PhysicsWorldTest, FrozenBodiesStandStillAndADisabledColliderTakesTheBodyOut) {
  Load([](Scene& scene) {
    SceneObject& box = scene.CreateObject("Box");
    box.GetTransform().SetLocalPosition(glm::vec3(0, 5, 0));
    box.AddComponent<BoxCollider>(glm::vec3(1.0f));
    box.AddComponent<PhysicsBody>(1.0f).SetConstraints(BodyConstraints::FreezePositionAndRotation);
  });
  engine_.StepSeconds(1.0);
  // Gravity is still on for this body, so only the constraint holds it at exactly 5.
  EXPECT_FLOAT_EQ(Find("Box").GetTransform().Position().y, 5.0f);
  PhysicsBody& body = *Find("Box").GetComponent<PhysicsBody>();
  EXPECT_TRUE(body.InWorld());
  // The constraint is lifted first, so that from here only the missing collider can explain why
  // the box stays up.
  body.SetConstraints(BodyConstraints::None);
  Find("Box").GetComponent<BoxCollider>()->SetEnabled(false);
  engine_.StepSeconds(1.0);
  EXPECT_FALSE(body.InWorld());
  EXPECT_FLOAT_EQ(Find("Box").GetTransform().Position().y, 5.0f) << "out of the world nothing moves it";
}

// A body destroyed while its object keeps its collider: the collider stays in the world as a
// static shape where the body left it.
TEST_F(PhysicsWorldTest, ACollidersBodyDestroyedLeavesTheColliderStatic) {
  Load([](Scene& scene) {
    SceneObject& box = scene.CreateObject("Box");
    box.GetTransform().SetLocalPosition(glm::vec3(0, 5, 0));
    box.AddComponent<BoxCollider>(glm::vec3(1.0f));
    box.AddComponent<PhysicsBody>(1.0f).SetConstraints(BodyConstraints::FreezePositionAndRotation);
  });
  engine_.StepSeconds(0.5);
  // Only the body component is destroyed; the object and its collider remain.
  engine::Destroy(*Find("Box").GetComponent<PhysicsBody>());
  engine_.StepSeconds(1.0);
  // The frozen body held this height before; now it holds because a collider without a body is not
  // simulated.
  EXPECT_FLOAT_EQ(Find("Box").GetTransform().Position().y, 5.0f);
  const auto hit = engine_.ActiveScene()->Physics().Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  // Compared by address, so the collider must still lead back to the same object. Its top is at 5
  // + 0.5 = 5.5.
  EXPECT_EQ(hit->object, &Find("Box"));
  EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
