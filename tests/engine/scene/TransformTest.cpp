// World poses: cached, and recomputed after a write to the transform or to any ancestor
// (position, rotation, scale, re-parenting); a watching component hears of each change of
// its object's world pose, activity and layer.
#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace engine {
namespace {

// The tolerance absorbs float rounding: a 90 degree turn does not give exact zeros and ones.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Writes each notification down as the owner's name and a word, such as "Arm pose", in a list that
// belongs to the fixture. Tests compare the whole list, so a missing, repeated or misordered
// notice fails.
class Watcher : public Component {
 public:
  explicit Watcher(std::vector<std::string>* heard) : heard_(heard) {}

 protected:
  // A component is told of changes once it has asked for them, which this does as soon as it has
  // an owner.
  void OnAttached() override { WatchOwner(); }
  void OnOwnerChanged(OwnerChange change) override {
    const char* what = change == OwnerChange::WorldPose           ? "pose"
                       : change == OwnerChange::ActiveInHierarchy ? "active"
                                                                  : "layer";
    heard_->push_back(Owner().Name() + " " + what);
  }

 private:
  std::vector<std::string>* heard_;
};

class TransformTest : public ::testing::Test {
 protected:
  // Root holds Arm at (0, 0, 10), which holds Hand at (1, 0, 0); Other stands apart at (100, 0,
  // 0). Only Arm and Hand carry watchers, so changes to Root or Other show up solely through what
  // they do to objects below them.
  TransformTest() {
    engine_.RegisterScene("Tree", [this](Scene& scene) {
      SceneObject& root = scene.CreateObject("Root");
      SceneObject& arm = root.CreateChild("Arm");
      arm.GetTransform().SetLocalPosition(glm::vec3(0, 0, 10));
      arm.CreateChild("Hand").GetTransform().SetLocalPosition(glm::vec3(1, 0, 0));
      arm.AddComponent<Watcher>(&heard_);
      arm.Child(0)->AddComponent<Watcher>(&heard_);
      scene.CreateObject("Other").GetTransform().SetLocalPosition(glm::vec3(100, 0, 0));
    });
    engine_.LoadSceneNow("Tree");
  }
  // The path must exist, as the result is dereferenced unchecked. After a re-parenting the object
  // has to be looked up under its new parent.
  SceneObject& Find(std::string_view path) { return *engine_.ActiveScene()->FindPath(path); }
  glm::vec3 HandAt() { return Find("Root/Arm/Hand").GetTransform().Position(); }

  Engine engine_;
  std::vector<std::string> heard_;
};

TEST_F(TransformTest, AWorldPoseFollowsEveryWriteAboveIt) {
  ExpectNear(HandAt(), glm::vec3(1, 0, 10));
  Transform& root = Find("Root").GetTransform();
  root.SetLocalPosition(glm::vec3(0, 5, 0));
  ExpectNear(HandAt(), glm::vec3(1, 5, 10));
  root.SetLocalEulerAngles(glm::vec3(0, 90, 0));
  // A quarter turn about y sends z to x and x to -z, so Hand's offset (1, 0, 10) from Root becomes
  // (10, 0, -1), with Root's height of 5 added.
  ExpectNear(HandAt(), glm::vec3(10, 5, -1));
  ExpectNear(Find("Root/Arm/Hand").GetTransform().Forward(), glm::vec3(1, 0, 0));
  root.SetLocalScale(glm::vec3(2.0f));
  // Scale doubles the offset from Root but not Root's own position, so y stays 5.
  ExpectNear(HandAt(), glm::vec3(20, 5, -2));
  Find("Root/Arm").GetTransform().SetLocalPosition(glm::vec3(0, 0, 1));
  // The offset is now (1, 0, 1), doubled and turned to (2, 0, -2).
  ExpectNear(HandAt(), glm::vec3(2, 5, -2));
  // A world write on a child of a moved parent lands where it is asked to.
  Find("Root/Arm/Hand").GetTransform().SetPosition(glm::vec3(3, 3, 3));
  ExpectNear(HandAt(), glm::vec3(3, 3, 3));
  const glm::mat4 world = Find("Root/Arm/Hand").GetTransform().WorldMatrix();
  // In a glm matrix the fourth column holds the translation.
  ExpectNear(glm::vec3(world[3]), glm::vec3(3, 3, 3));
}

TEST_F(TransformTest, ReParentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  SceneObject& arm = Find("Root/Arm");
  // Keeping the world pose is the default: Arm's local position becomes (-100, 0, 10) to make up
  // for Other's 100. With false below, that local position is kept, which puts Hand at x = -100 +
  // 1 = -99.
  arm.SetParent(&Find("Other"));
  ExpectNear(Find("Other/Arm/Hand").GetTransform().Position(), glm::vec3(1, 0, 10));
  Find("Other/Arm").SetParent(&Find("Root"), false);
  Find("Root").GetTransform().SetLocalPosition(glm::vec3(0, 1, 0));
  // The local pose it had under Other, now under Root.
  ExpectNear(HandAt(), glm::vec3(-99, 1, 10));
}

TEST_F(TransformTest, AWatcherHearsOfPoseActivityAndLayerChanges) {
  HandAt();  // read: the poses are current
  Find("Root").GetTransform().SetLocalPosition(glm::vec3(0, 1, 0));
  EXPECT_EQ(heard_, (std::vector<std::string>{"Arm pose", "Hand pose"}));
  heard_.clear();
  Find("Root").GetTransform().SetLocalPosition(glm::vec3(0, 2, 0));
  EXPECT_TRUE(heard_.empty()) << "told once until the pose is read again";
  // Reading Hand makes Arm's pose current as well, so both can be told again.
  HandAt();
  Find("Root/Arm").GetTransform().SetLocalRotation(glm::quat(glm::vec3(0, 1, 0)));
  EXPECT_EQ(heard_, (std::vector<std::string>{"Arm pose", "Hand pose"}));
  heard_.clear();
  HandAt();
  Find("Root/Arm").SetParent(&Find("Other"));
  // Reported although the world pose is preserved across the change of parent.
  EXPECT_EQ(heard_, (std::vector<std::string>{"Arm pose", "Hand pose"}));
  heard_.clear();

  Find("Other").SetActive(false);
  EXPECT_EQ(heard_, (std::vector<std::string>{"Arm active", "Hand active"}));
  heard_.clear();
  Find("Other/Arm/Hand").SetLayer(4);
  Find("Other/Arm/Hand").SetLayer(4);
  // Setting the layer it already has is not a change, so the second call adds nothing.
  EXPECT_EQ(heard_, (std::vector<std::string>{"Hand layer"}));
}

}  // namespace
}  // namespace engine
