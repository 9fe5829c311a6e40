// Rect transforms and the conversion of a screen point into a rectangle's own space, for the
// three kinds of canvas, with the cases in which there is no answer.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Each test gets its own fixture and engine, so a render mode or transform changed in one does not
// reach the next. SetUp builds one overlay canvas holding a rectangle and a nested handle, a
// rectangle outside it, and a camera; the tests then change the canvas or camera in place.
class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.RegisterScene("Ui", [](Scene& scene) {
      SceneObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      SceneObject& base = canvas.CreateChild("Base");
      // The size of 240 does not enter the expected points: they are measured from the centre,
      // which this offset from the middle of the canvas places.
      base.AddComponent<RectTransform>(glm::vec2(-760.0f, -340.0f), glm::vec2(240.0f));
      // An object without a rectangle between them adds no offset.
      base.CreateChild("Group").CreateChild("Handle").AddComponent<RectTransform>(glm::vec2(10.0f, 20.0f));
      // It has a rectangle but no canvas among its parents, which is the case that can give no
      // answer.
      scene.CreateObject("Loose").AddComponent<RectTransform>();
      SceneObject& eye = scene.CreateObject("Eye");
      eye.AddComponent<Camera>();
    });
    ASSERT_TRUE(engine_.LoadSceneNow("Ui"));
  }

  // The result is dereferenced at once, so a path must name an object that SetUp built and that
  // has not been destroyed. The helpers below also need the component they ask for to be on it.
  SceneObject& Find(const char* path) { return *engine_.ActiveScene()->FindPath(path); }
  RectTransform& Rect(const char* path) { return *Find(path).GetComponent<RectTransform>(); }
  Canvas& TheCanvas() { return *Find("Canvas").GetComponent<Canvas>(); }
  Camera& Eye() { return *Find("Eye").GetComponent<Camera>(); }

  Engine engine_;
};

TEST_F(RectTransformTest, OverlayPointsCountUpFromTheRectanglesCentre) {
  EXPECT_EQ(Rect("Canvas/Base/Group/Handle").ParentRect(), &Rect("Canvas/Base"));
  // Offsets add up along the chain: -760 + 10 = -750 and -340 + 20 = -320, with nothing from
  // Group.
  EXPECT_EQ(Rect("Canvas/Base/Group/Handle").CanvasPosition(), glm::vec2(-750.0f, -320.0f));
  // The base's centre is at (960 - 760, 540 + 340) on a 1920 x 1080 screen.
  glm::vec2 local(99.0f);
  // The expected answer is zero, so local starts at 99 to show that the call really wrote it.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), glm::vec2(200.0f, 880.0f), nullptr, local));
  EXPECT_EQ(local, glm::vec2(0.0f, 0.0f));
  // 100 pixels right and 100 up the screen (y counts down there) is (100, 100) in the UI.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), glm::vec2(300.0f, 780.0f), nullptr, local));
  EXPECT_EQ(local, glm::vec2(100.0f, 100.0f));
  // An overlay canvas ignores a camera.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), glm::vec2(300.0f, 780.0f), &Eye(), local));
  EXPECT_EQ(local, glm::vec2(100.0f, 100.0f));
}

TEST_F(RectTransformTest, ACameraCanvasFillingTheViewGivesTheSamePoints) {
  TheCanvas().SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  TheCanvas().SetWorldCamera(&Eye());
  // Turning the camera must not change the answer, because a canvas of this mode stays in front of
  // its camera wherever that looks. The result is the overlay test's (100, 100), here within 0.05.
  Find("Eye").GetTransform().SetLocalEulerAngles(glm::vec3(10.0f, 30.0f, 0.0f));
  glm::vec2 local(0.0f);
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), glm::vec2(300.0f, 780.0f), &Eye(), local));
  EXPECT_NEAR(local.x, 100.0f, 0.05f);
  EXPECT_NEAR(local.y, 100.0f, 0.05f);
}

TEST_F(RectTransformTest, AWorldCanvasIsSeenThroughItsCamera) {
  TheCanvas().SetRenderMode(CanvasRenderMode::WorldSpace);
  Transform& plane = Find("Canvas").GetTransform();
  // 10 in front of the camera, one canvas unit a hundredth of a world unit.
  plane.SetLocalPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  plane.SetLocalScale(glm::vec3(0.01f));
  glm::vec2 local(0.0f);
  // The middle pixel looks straight ahead and meets the plane at the canvas origin. The base's
  // centre lies at (-760, -340) from there, so the point is (760, 340) from that centre. In the
  // world this is 7.6 by 3.4, and the scale of 0.01 is divided out again.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), glm::vec2(960.0f, 540.0f), &Eye(), local));
  EXPECT_NEAR(local.x, 760.0f, 1e-2f);
  EXPECT_NEAR(local.y, 340.0f, 1e-2f);
}

// One variable goes through all the refusals, so the single check at the end covers each of them:
// a call that wrote to it would disturb the 7s.
TEST_F(RectTransformTest, ReportsWhenThereIsNoAnswerAndLeavesThePointAlone) {
  const glm::vec2 centre(960.0f, 540.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  glm::vec2 local(7.0f, 7.0f);
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(Rect("Loose"), centre, nullptr, local)) << "on no canvas";
  // Only x is not a number, and the same overlay rectangle answers for ordinary points, so one bad
  // coordinate is enough to refuse.
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), glm::vec2(nan, 1.0f), nullptr, local));

  TheCanvas().SetRenderMode(CanvasRenderMode::WorldSpace);
  Transform& plane = Find("Canvas").GetTransform();
  plane.SetLocalPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  // The canvas has no camera of its own in this test either, so a world canvas has nothing to be
  // seen through.
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), centre, nullptr, local)) << "no camera";
  // A quarter turn about the vertical axis puts the line of sight within the canvas plane, so
  // there is no single crossing point.
  plane.SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), centre, &Eye(), local)) << "edge-on";
  // The turn is undone first, so that the next refusal comes from the position behind the camera
  // alone.
  plane.SetLocalEulerAngles(glm::vec3(0.0f));
  plane.SetLocalPosition(glm::vec3(0.0f, 0.0f, -10.0f));
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(Rect("Canvas/Base"), centre, &Eye(), local)) << "behind";
  EXPECT_EQ(local, glm::vec2(7.0f, 7.0f));
}

TEST_F(RectTransformTest, ACanvasForgetsACameraThatIsGone) {
  TheCanvas().SetWorldCamera(&Eye());
  EXPECT_EQ(TheCanvas().WorldCamera(), &Eye());
  engine_.Destroy(Find("Eye"));
  // The camera is looked up again only after a full frame; the test says nothing of its value
  // between Destroy and the end of that frame.
  engine_.Step();
  EXPECT_EQ(TheCanvas().WorldCamera(), nullptr);
}

}  // namespace
}  // namespace engine
