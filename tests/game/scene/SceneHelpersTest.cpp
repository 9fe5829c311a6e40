// The scene helpers, each in a small scene of its own: an activity's two lists and its delay,
// the animation relay fed by a clip's events, the player-only trigger relay, the texture
// scroll and the environment switch, with what each does when its scene data is missing.
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/Activity.h"
#include "game/scene/AnimationEventCalling.h"
#include "game/scene/EnvActivator.h"
#include "game/scene/TriggerController.h"
#include "game/scene/UVscroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// One engine with a scene built by the test; `calls` records what the lists fired, in order.
class SceneHelpersTest : public ::testing::Test {
 protected:
  // No frame runs here, so each test decides when the first one happens and can check what takes
  // place before it.
  void Load(std::function<void(engine::Scene&)> build) {
    engine_.RegisterScene("Helpers", std::move(build));
    ASSERT_TRUE(engine_.LoadSceneNow("Helpers"));
  }
  // The path has to exist, since the result is dereferenced unchecked. Inactive objects are found
  // too, which the activity tests rely on to switch theirs on.
  engine::SceneObject& Find(const char* path) { return *engine_.ActiveScene()->FindPath(path); }
  // Makes a listener that appends its own copy of the label to `calls_`, so one vector shows both
  // what fired and in which order.
  std::function<void()> Record(std::string what) {
    return [this, what] { calls_.push_back(what); };
  }

  engine::Engine engine_;
  // Present before Load runs, so warnings given while the scene is being set up are counted as
  // well.
  engine::CapturingLogSink log_;
  std::vector<std::string> calls_;
};

using Calls = std::vector<std::string>;

TEST_F(SceneHelpersTest, AnActivityFiresOnInitAtOnceAndAfterDelayLater) {
  Load([this](engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Activity");
    // Kept off while the delay and the listeners are set, so the start happens when the test
    // switches the object on and not during loading.
    object.SetActive(false);
    Activity& activity = object.AddComponent<Activity>();
    activity.afterDelayTimer = 2.0f;
    activity.OnInit.AddListener(Record("init"));
    activity.afterDelay.AddListener(Record("after"));
  });
  Find("Activity").SetActive(true);
  // No frame has run yet: switching the object on fires OnInit within that very call.
  EXPECT_EQ(calls_, Calls{"init"});
  engine_.StepSeconds(1.0);
  // Paused, the delay stands still.
  engine_.GetClock().SetTimeScale(0.0f);
  engine_.StepSeconds(5.0);
  engine_.GetClock().SetTimeScale(1.0f);
  // Only unpaused time counts, so the delay now stands at 1.0 + 0.9 = 1.9 of its 2 seconds, and
  // the 0.2 that follows takes it past the end.
  engine_.StepSeconds(0.9);
  EXPECT_EQ(calls_, Calls{"init"});
  engine_.StepSeconds(0.2);
  EXPECT_EQ(calls_, (Calls{"init", "after"}));

  // Every start runs on its own: switched on again, and started by name while that waits.
  calls_.clear();
  // Two waits overlap from here. The first start is due after 2 seconds and the second, made one
  // second later, after 3, so the checks at 2.1 and 3.1 seconds find one and then two "after"
  // calls.
  Find("Activity").SetActive(false);
  Find("Activity").SetActive(true);
  engine_.StepSeconds(1.0);
  engine::NamedMessage(Find("Activity"), "OnActivityInit");
  engine_.StepSeconds(1.1);
  EXPECT_EQ(calls_, (Calls{"init", "init", "after"}));
  engine_.StepSeconds(1.0);
  EXPECT_EQ(calls_, (Calls{"init", "init", "after", "after"}));
}

TEST_F(SceneHelpersTest, AZeroDelayFollowsOnInitAfterAWaitOfNoTime) {
  Load([this](engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Activity");
    object.SetActive(false);
    Activity& activity = object.AddComponent<Activity>();
    // `afterDelayTimer` is left at its default, which is the zero delay this test is about.
    activity.OnInit.AddListener(Record("init"));
    activity.afterDelay.AddListener(Record("after"));
  });
  // Nothing fires while the object is off, and the activity then starts at a moment other than the
  // clock's zero.
  engine_.StepSeconds(1.0);
  Find("Activity").SetActive(true);
  EXPECT_EQ(calls_, Calls{"init"});
  // Even with no delay, "after" needs a frame of its own and does not fire inside SetActive.
  engine_.Step();
  EXPECT_EQ(calls_, (Calls{"init", "after"}));
}

TEST_F(SceneHelpersTest, TheCutSceneListFiresWhetherOrNotTheRoutineHasRun) {
  Load([this](engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Activity");
    object.SetActive(false);
    Activity& activity = object.AddComponent<Activity>();
    activity.OnInit.AddListener(Record("init"));
    activity.callAfterCutScene.AddListener(Record("cut-scene"));
  });
  // Called on the component while its object is still off: the list fires without OnInit having
  // run, and it does not start the routine either.
  Find("Activity").GetComponent<Activity>()->CallEventAfterCutscene();
  EXPECT_EQ(calls_, Calls{"cut-scene"}) << "never switched on";
  Find("Activity").SetActive(true);
  engine::NamedMessage(Find("Activity"), "CallEventAfterCutscene");
  EXPECT_EQ(calls_, (Calls{"cut-scene", "init", "cut-scene"}));
}

TEST_F(SceneHelpersTest, TheAnimationRelayPassesTheClipsEventsOn) {
  Load([this](engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Gate");
    // The events are not in order of time: the unknown name at 1.0 stands behind the one at 2.0.
    // It has no method on the relay, and must neither record anything nor hold up the end event.
    engine::AnimationClip clip{"Open", 2.0, false,
                               {{0.0, "EventOnStartAnimation"},
                                {0.5, "EventafterStartEventAnimation"},
                                {2.0, "EventOnEndAnimation"},
                                {1.0, "NoSuchEvent"}}};
    object.AddComponent<engine::Animator>(std::vector<engine::AnimationClip>{clip}).playOnStart = "Open";
    AnimationEventCalling& relay = object.AddComponent<AnimationEventCalling>();
    relay.onStartAnim.AddListener(Record("start"));
    relay.afterStartEvent.AddListener(Record("after start"));
    relay.OnEndAnim.AddListener(Record("end"));
  });
  // The event at time 0.0 is delivered by the first frame in which the clip plays.
  engine_.Step();
  EXPECT_EQ(calls_, Calls{"start"});
  engine_.StepSeconds(1.0);
  EXPECT_EQ(calls_, (Calls{"start", "after start"}));
  // About 2.5 seconds in all, past the clip's length of 2.0, so the event on its very last moment
  // is delivered too, and only once.
  engine_.StepSeconds(1.5);
  EXPECT_EQ(calls_, (Calls{"start", "after start", "end"}));
}

TEST_F(SceneHelpersTest, TheTriggerRelayHearsOnlyThePlayer) {
  Load([this](engine::Scene& scene) {
    engine::SceneObject& zone = scene.CreateObject("Zone");
    zone.AddComponent<engine::BoxCollider>(glm::vec3(4.0f)).SetTrigger(true);
    TriggerController& relay = zone.AddComponent<TriggerController>();
    relay.TriggerEnter.AddListener(Record("enter"));
    relay.TriggerStay.AddListener(Record("stay"));
    relay.TriggerExit.AddListener(Record("exit"));
    for (const char* tag : {"Player", "Car"}) {
      engine::SceneObject& body = scene.CreateObject(tag);
      body.SetTag(tag);
      body.GetTransform().SetLocalPosition(glm::vec3(0.0f, 50.0f, 0.0f));
      body.AddComponent<engine::SphereCollider>(0.5f);
      // Kinematic, so gravity does not pull the bodies from their places 50 units up and they
      // enter the zone only when the test moves them.
      body.AddComponent<engine::PhysicsBody>(1.0f).SetKinematic(true);
    }
  });
  engine_.StepSeconds(0.5);
  // A car standing in the zone fires nothing.
  Find("Car").GetTransform().SetPosition(glm::vec3(0.0f));
  engine_.StepSeconds(0.5);
  EXPECT_TRUE(calls_.empty());
  // The car leaves before the player comes in, so the calls recorded from here on can only be the
  // player's.
  Find("Car").GetTransform().SetPosition(glm::vec3(0.0f, 50.0f, 0.0f));

  // The player standing in it fires stay again and again, then leaves once.
  Find("Player").GetTransform().SetPosition(glm::vec3(0.0f));
  engine_.StepSeconds(0.5);
  Find("Player").GetTransform().SetPosition(glm::vec3(0.0f, 50.0f, 0.0f));
  engine_.StepSeconds(0.5);
  // Stops the test on a short list, since front() and back() on an empty vector are undefined.
  ASSERT_GE(calls_.size(), 4u);
  EXPECT_EQ(calls_.front(), "enter");
  EXPECT_EQ(calls_.back(), "exit");
  // A loose lower bound: the exact number depends on how many physics steps fit into the half
  // second.
  EXPECT_GE(std::count(calls_.begin(), calls_.end(), "stay"), 10);
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "enter"), 1);
}

TEST_F(SceneHelpersTest, TheTextureScrollsByTimeAndStopsWhilePaused) {
  Load([](engine::Scene& scene) {
    engine::SceneObject& water = scene.CreateObject("Water");
    water.AddComponent<engine::Renderer>(std::vector<engine::Material>{engine::Material("sand"), engine::Material("water")});
    // The second of two materials, so the test can show that the first keeps its offset of zero.
    water.AddComponent<UVscroll>().materialId = 1;
    engine::SceneObject& still = scene.CreateObject("Still");
    still.AddComponent<engine::Renderer>();
    UVscroll& none = still.AddComponent<UVscroll>();
    none.scrollSpeedX = none.scrollSpeedY = 0.0f;
  });
  const auto offset = [&](const char* path, int material) {
    return Find(path).GetComponent<engine::Renderer>()->Materials()[static_cast<size_t>(material)].TextureOffset("_MainTex");
  };
  engine_.StepSeconds(3.0);
  // Half its size a second along both axes, unwrapped.
  const float t = static_cast<float>(engine_.GetClock().Now());
  EXPECT_GT(t, 2.9f);
  // Compared with the clock's own reading and not with the 3 seconds asked for. At t = 3 the
  // offset is 1.5, which a wrapped one would give as 0.5.
  EXPECT_NEAR(offset("Water", 1).x, 0.5f * t, 1e-4f);
  EXPECT_NEAR(offset("Water", 1).y, 0.5f * t, 1e-4f);
  EXPECT_EQ(offset("Water", 0), glm::vec2(0.0f)) << "only its own material";
  EXPECT_EQ(offset("Still", 0), glm::vec2(0.0f));
  engine_.GetClock().SetTimeScale(0.0f);
  engine_.StepSeconds(2.0);
  // `t` is the time from before the pause. Had the two paused seconds counted, the offset would be
  // a whole unit further on.
  EXPECT_NEAR(offset("Water", 1).x, 0.5f * t, 1e-4f);
}

TEST_F(SceneHelpersTest, MissingSceneDataIsSkippedAndLoggedOnce) {
  Load([](engine::Scene& scene) {
    engine::SceneObject& wrong = scene.CreateObject("WrongMaterial");
    wrong.AddComponent<engine::Renderer>();
    // The renderer is created without a list of materials, and index 1 lies beyond what it has.
    wrong.AddComponent<UVscroll>().materialId = 1;
    scene.CreateObject("NoRenderer").AddComponent<UVscroll>();
    scene.CreateObject("NoEnv").AddComponent<EnvActivator>();
    engine::SceneObject& env = scene.CreateObject("Environment");
    env.SetActive(false);
    scene.CreateObject("EnvActivator").AddComponent<EnvActivator>().Env = env;
  });
  engine_.StepSeconds(1.0);
  EXPECT_TRUE(Find("Environment").ActiveSelf()) << "switched on when it starts";
  // One warning for each of the three incomplete objects. A full second of frames has passed, so a
  // warning repeated every frame would push the count far higher.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 3);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "UVscroll on WrongMaterial"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "UVscroll on NoRenderer"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "EnvActivator on NoEnv"));
}

}  // namespace
}  // namespace game
