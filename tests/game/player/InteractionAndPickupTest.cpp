// The interaction ray and the pickup ray in a small scene of their own (a player looking
// along +z at what the test puts in front of it), and the pickup ray on a car in the real
// long drive.
#include "engine/core/Engine.h"
#include "game/missions/OpenWorldFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/player/InteractableObject.h"
#include "game/player/PlayerInteractionRaycast.h"
#include "game/player/SimplePickupController.h"
#include "game/player/SimplePickupItem.h"
#include "game/vehicle/VehicleFuelController.h"
#include "platform/character/CharacterCamera.h"
#include "platform/input/InputAxisRegistry.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace game {
namespace {

// Load puts the board on this layer and lets the interaction ray's filter accept only it, so the
// two match until a test changes one of them.
constexpr int kLayer = 8;
// The player stands at (0, 1, 0), so this is two units straight ahead at the same height, and a
// ray along +z runs through the middle of whatever is put here.
const glm::vec3 kInFront{0.0f, 1.0f, 2.0f};
// Fifty units behind the player, where a ray along +z cannot reach. Several objects are parked on
// this one point, so a test brings them forward one at a time.
const glm::vec3 kAway{0.0f, 1.0f, -50.0f};

// Load builds the scene with everything parked out of sight, Put moves one object and runs the
// frame in which the rays notice it, and Press fires a button's listeners. The listeners write to
// `interactions_` and `picked_`, which a test then compares with the buttons on show and with what
// the two components hold.
class OnFootRaysTest : public testing::GameSceneTest {
 protected:
  OnFootRaysTest() : GameSceneTest(60.0, testing::Scenes::Own) {}
  // `holdables`: the active flags of the HoldableObject entries.
  void Load(std::vector<bool> holdables) {
    // The builder keeps its own copy of the flags, so it does not depend on how long the argument
    // lives. A test may call Load several times, each time registering the same name anew.
    engine_.RegisterScene("Rays", [this, holdables](engine::Scene& scene) {
      engine::SceneObject& canvas = scenes::MakeCanvas(scene);
      engine::Button& action = scenes::MakeButton(canvas, "ActionButton", "USE");
      // A listener the scene set, which clearing the interaction must leave alone.
      scenes::OnClickSetActive(action, scenes::MakePanel(canvas, "Used", false), true);
      engine::Button& pick = scenes::MakeButton(canvas, "PickupButton", "PICK UP");
      engine::Button& enter = scenes::MakeButton(canvas, "EnterButton", "ENTER");
      // All three buttons start hidden, so one that shows later was switched on by a ray or by the
      // test itself.
      for (engine::Button* b : {&action, &pick, &enter}) b->Owner().SetActive(false);

      engine::SceneObject& player = scene.CreateObject("Player");
      player.GetTransform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
      player.SetTag("MainCamera");
      player.AddComponent<engine::Camera>();
      // Seven layers and no clips: CarryWeight reads layer 6, which is the last of the seven, so a
      // smaller count would leave nothing to read.
      player.AddComponent<engine::Animator>(std::vector<engine::AnimationClip>{}, 7);
      auto& interaction = player.AddComponent<PlayerInteractionRaycast>();
      interaction.interactionLayer = engine::LayerFilter::Only(kLayer);
      interaction.actionButton = action;
      // The entries are added in the order of the flags, which matters because the last one
      // decides whether the action button shows.
      for (size_t i = 0; i < holdables.size(); ++i) {
        engine::SceneObject& held = player.CreateChild("Held" + std::to_string(i));
        held.SetActive(holdables[i]);
        interaction.HoldableObject.push_back(held);
      }
      auto& pickup = player.AddComponent<SimplePickupController>();
      pickup.pickupButton = pick.Owner();
      pickup.carEnterButton = enter.Owner();
      // The click is wired as the scene would wire it, so Press on the pickup button goes through
      // the controller and not straight to an item.
      scenes::OnClick(pick, pickup, &SimplePickupController::OnPickupButtonClick);

      engine::SceneObject& board = scene.CreateObject("Board");
      board.SetLayer(kLayer);
      board.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
      board.AddComponent<InteractableObject>().onInteract.AddListener([this] { ++interactions_; });
      board.GetTransform().SetPosition(kAway);

      for (const char* tag : {"Pick", "Drop", "Car", "Untagged"}) {
        engine::SceneObject& item = scene.CreateObject(std::string(tag) + "Item");
        item.SetTag(tag);
        item.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
        // Capturing the bare pointer is sound because the tags are string literals, which outlive
        // the loop. The recorded tag tells which item was used, and in what order.
        item.AddComponent<SimplePickupItem>().OnPickup.AddListener([this, tag] { picked_.push_back(tag); });
        item.GetTransform().SetPosition(kAway);
      }
      // Tagged "Pick", but its item sits on the parent, not on the collider's object.
      engine::SceneObject& parent = scene.CreateObject("Parent");
      parent.AddComponent<SimplePickupItem>();
      engine::SceneObject& child = parent.CreateChild("Child");
      child.SetTag("Pick");
      child.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
      // Moving the parent carries the child's collider with it, so a test can pass "Parent" to Put
      // and have the child met by the ray.
      parent.GetTransform().SetPosition(kAway);
    });
    // A failed ASSERT_TRUE returns from Load alone and not from the test that called it.
    ASSERT_TRUE(engine_.LoadSceneNow("Rays"));
    engine_.Step();
  }
  // Puts the object before the player (or away), then one frame for the rays.
  void Put(const char* path, const glm::vec3& where) {
    At(path).GetTransform().SetPosition(where);
    engine_.Step();
  }
  // The button's listeners called whatever shows: what a touch that was already on its way
  // when the button went would do.
  void Press(const char* path) { ButtonAt(path).OnClick.Invoke(); }
  // Looked up on every call, because a second Load replaces the player and a reference kept from
  // before would be stale.
  PlayerInteractionRaycast& Interaction() { return *At("Player").GetComponent<PlayerInteractionRaycast>(); }
  SimplePickupController& Pickup() { return *At("Player").GetComponent<SimplePickupController>(); }
  float CarryWeight() { return At("Player").GetComponent<engine::Animator>()->GetLayerWeight(6); }

  // Load does not reset these two; they start fresh because the fixture is built anew for each
  // test.
  int interactions_ = 0;
  std::vector<std::string> picked_;
};

// ---- the interaction ray ----

TEST_F(OnFootRaysTest, TwoInactiveEntriesShowTheButtonAndAPressUsesTheObjectOnce) {
  Load({false, false});
  EXPECT_FALSE(ShownInHierarchy("Canvas/ActionButton"));
  Put("Board", kInFront);
  EXPECT_TRUE(ShownInHierarchy("Canvas/ActionButton"));
  // The listener added by the ray is counted apart from the one the scene set. Once the board is
  // away the first count falls to 0 while SceneListenerCount stays at 1.
  EXPECT_EQ(ButtonAt("Canvas/ActionButton").OnClick.ListenerCount(), 1);
  Press("Canvas/ActionButton");
  EXPECT_EQ(interactions_, 1);
  // One press reaches both kinds of listener: the board's interaction and the scene's own opening
  // of the panel.
  EXPECT_TRUE(ShownInHierarchy("Canvas/Used"));
  Put("Board", kAway);
  EXPECT_FALSE(ShownInHierarchy("Canvas/ActionButton"));
  EXPECT_EQ(ButtonAt("Canvas/ActionButton").OnClick.ListenerCount(), 0);
  EXPECT_EQ(ButtonAt("Canvas/ActionButton").OnClick.SceneListenerCount(), 1);
  EXPECT_EQ(Interaction().CurrentInteractable(), nullptr);
}

TEST_F(OnFootRaysTest, TheLastEntryDecidesAndNoEntriesNeverShowTheButton) {
  struct Case {
    std::vector<bool> holdables;
    bool shown;
  };
  // The two mixed cases tell the rule apart from its neighbours: {true, false} would stay hidden
  // if any active entry counted, and {false, true} would show if the first one decided.
  for (const Case& c : {Case{{}, false}, Case{{false, true}, false}, Case{{true, false}, true}}) {
    Load(c.holdables);
    Put("Board", kInFront);
    EXPECT_EQ(ShownInHierarchy("Canvas/ActionButton"), c.shown) << c.holdables.size();
    // The ray finds the board in all three cases; the entries govern only the button, not what
    // counts as the current interactable.
    EXPECT_NE(Interaction().CurrentInteractable(), nullptr);
  }
}

TEST_F(OnFootRaysTest, TheButtonIsRebuiltOnlyWhenTheRayMeetsAnotherInteractable) {
  Load({false});
  Put("Board", kInFront);
  // The board stays in view while the entry changes, so the ray meets the same interactable and
  // the button is left as it was.
  At("Player/Held0").SetActive(true);  // the player takes something in hand
  engine_.Step();
  EXPECT_TRUE(ShownInHierarchy("Canvas/ActionButton"));
  // Looking away clears the interactable, which makes the return a new meeting. Only then are the
  // entries read again, and the active one now keeps the button hidden.
  Put("Board", kAway);
  Put("Board", kInFront);
  EXPECT_FALSE(ShownInHierarchy("Canvas/ActionButton"));
}

TEST_F(OnFootRaysTest, ADestroyedInteractableIsNeverCalledAndItsButtonGoes) {
  Load({false});
  Put("Board", kInFront);
  engine_.Destroy(At("Board"));
  engine_.Step();
  // The press comes before the test requires the button to be hidden, so a button that is still up
  // must not reach the destroyed board.
  Press("Canvas/ActionButton");
  EXPECT_EQ(interactions_, 0);
  engine_.Step();
  EXPECT_FALSE(ShownInHierarchy("Canvas/ActionButton"));
  EXPECT_EQ(Interaction().CurrentInteractable(), nullptr);
}

TEST_F(OnFootRaysTest, AnotherLayerOrAnEmptyFilterFindsNothing) {
  Load({false});
  At("Board").SetLayer(0);
  Put("Board", kInFront);
  EXPECT_FALSE(ShownInHierarchy("Canvas/ActionButton"));
  // With the board back on the matching layer and still in front, only the empty filter can
  // explain that nothing is found.
  At("Board").SetLayer(kLayer);
  Interaction().interactionLayer = engine::LayerFilter::Nothing();
  engine_.Step();
  EXPECT_FALSE(ShownInHierarchy("Canvas/ActionButton"));
}

// ---- the pickup ray ----

TEST_F(OnFootRaysTest, PickAndDropItemsOfferTheButtonAndClicksAlternateTheCarryingWeight) {
  // With no holdable entries the action button cannot show, so the pickup button is the only one
  // in play here.
  Load({});
  Put("PickItem", kInFront);
  EXPECT_TRUE(ShownInHierarchy("Canvas/PickupButton"));
  EXPECT_EQ(Pickup().CurrentItem(), At("PickItem").GetComponent<SimplePickupItem>());
  Press("Canvas/PickupButton");
  EXPECT_EQ(CarryWeight(), 1.0f);
  // No frame has run since the press: the click itself hides the button and drops the current
  // item.
  EXPECT_FALSE(ShownInHierarchy("Canvas/PickupButton"));
  EXPECT_EQ(Pickup().CurrentItem(), nullptr);
  // The first item has to leave before the second arrives, or two boxes would stand on the same
  // point.
  Put("PickItem", kAway);
  Put("DropItem", kInFront);
  EXPECT_TRUE(ShownInHierarchy("Canvas/PickupButton"));
  Press("Canvas/PickupButton");
  EXPECT_EQ(CarryWeight(), 0.0f);
  // The click dropped the current item, but the box is still in front, so one frame lets the ray
  // find it again. Without that frame the next press would do nothing.
  engine_.Step();
  Press("Canvas/PickupButton");
  // The weight has gone 1, 0, 1 over three clicks, the last two on the same "Drop" item, so it
  // alternates by click and does not follow the tag.
  EXPECT_EQ(CarryWeight(), 1.0f);
  EXPECT_EQ(picked_, (std::vector<std::string>{"Pick", "Drop", "Drop"}));
  // The weight is 1 at this point, so these flags cannot be read as a copy of it.
  EXPECT_FALSE(Pickup().isItemPicked);
  EXPECT_TRUE(Pickup().isItemDroped);
}

TEST_F(OnFootRaysTest, ItemsTheRayCannotOfferHideBothButtons) {
  Load({});
  for (const char* path : {"UntaggedItem", "Parent"}) {
    // The buttons start hidden, so they are switched on first; otherwise the checks below would
    // pass even if the ray did nothing.
    At("Canvas/PickupButton").SetActive(true);
    At("Canvas/EnterButton").SetActive(true);
    Put(path, kInFront);
    EXPECT_FALSE(ShownInHierarchy("Canvas/PickupButton")) << path;
    EXPECT_FALSE(ShownInHierarchy("Canvas/EnterButton")) << path;
    EXPECT_EQ(Pickup().CurrentItem(), nullptr) << path;
    Put(path, kAway);
  }
  // A click with nothing in view does nothing.
  Pickup().OnPickupButtonClick();
  EXPECT_EQ(CarryWeight(), 0.0f);
  EXPECT_TRUE(picked_.empty());
}

TEST_F(OnFootRaysTest, FromAPickItemStraightOntoACarTheButtonGoes) {
  Load({});
  Put("PickItem", kInFront);
  // Moved without a frame of its own. Put would run one with nothing in view, and that could hide
  // the button before the car is ever met.
  At("PickItem").GetTransform().SetPosition(kAway);
  Put("CarItem", kInFront);  // no CarEnterExitController here: nothing else happens
  EXPECT_FALSE(ShownInHierarchy("Canvas/PickupButton"));
  EXPECT_EQ(Pickup().CurrentItem(), At("CarItem").GetComponent<SimplePickupItem>());
}

TEST_F(OnFootRaysTest, AnItemDestroyedBeforeTheClickIsNotPickedUp) {
  Load({});
  Put("PickItem", kInFront);
  engine_.Destroy(At("PickItem"));
  engine_.Step();
  // Called directly, as a late click would be: the controller has to notice that the item it last
  // saw is gone.
  Pickup().OnPickupButtonClick();
  EXPECT_TRUE(picked_.empty());
  EXPECT_EQ(CarryWeight(), 0.0f);
}

TEST_F(OnFootRaysTest, WithoutACameraNoRayIsCast) {
  Load({});
  // The item is then put where it is normally offered, so the disabled camera is the only reason
  // for finding nothing.
  At("Player").GetComponent<engine::Camera>()->SetEnabled(false);
  Put("PickItem", kInFront);
  EXPECT_FALSE(ShownInHierarchy("Canvas/PickupButton"));
  EXPECT_EQ(Pickup().CurrentItem(), nullptr);
}

TEST(PickupScreenCentreTest, AnOddScreenDropsItsHalfPixel) {
  // The screen size is shared by the whole process, so it is saved here and put back at the end
  // for the tests that follow.
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  engine::Screen::SetSize(1081, 2401);
  // Half of 1081 is 540.5 and half of 2401 is 1200.5; both are cut down to whole pixels, not
  // rounded up.
  EXPECT_EQ(SimplePickupController::ScreenCentre(), glm::ivec2(540, 1200));
  engine::Screen::SetSize(width, height);
}

}  // namespace
}  // namespace game

// ---- the long drive: its car is a "Car" item ----

namespace game::testing {
namespace {

// A person's way with the on-foot controls: a thumb on the stick and a finger on the screen.
class OnFootByTouchTest : public OpenWorldTest {
 protected:
  // Turns the camera directly, without a touch, and then runs the frame in which the pickup ray
  // sees the new view.
  void LookAt(const glm::vec3& target) {
    engine::Camera::Main()->LookAt(target);
    engine_.Step();
  }
  // A thumb on the stick, held for each frame until `done` holds (true) or `seconds` pass.
  template <typename Done>
  bool WalkUntil(float h, float v, double seconds, Done done) {
    auto& horizontal = platform::InputAxisRegistry::Register("Horizontal");
    auto& vertical = platform::InputAxisRegistry::Register("Vertical");
    bool met = false;
    // `done` is asked after each frame, so the walk stops on the first frame that satisfies it. A
    // `done` that is always false makes this a plain timed walk.
    for (long long f = engine_.FramesFor(seconds); f > 0 && !met; --f) {
      horizontal.Update(h);
      vertical.Update(v);
      engine_.Step();
      met = done();
    }
    // The stick is centred and one more frame runs before returning, so the caller's checks see
    // the world a frame after `done` held.
    horizontal.Update(0.0f);
    vertical.Update(0.0f);
    engine_.Step();
    return met;
  }
  // A finger on the screen away from every control, moved down by `pixels` in small steps
  // until `done` holds; false when it never does.
  template <typename Done>
  bool DragDownUntil(float pixels, Done done) {
    const float x = 1400.0f, y = 300.0f;
    engine_.PostPointer({engine::PointerPhase::Press, x, y});
    engine_.Step();
    bool met = false;
    // Steps of ten pixels, with the last one included: 400 gives at most 40 drags, taking y from
    // 310 to 700.
    for (float moved = 10.0f; moved <= pixels && !met; moved += 10.0f) {
      engine_.PostPointer({engine::PointerPhase::Drag, x, y + moved});
      engine_.Step();
      met = done();
    }
    // The finger lifts at the full distance even when the drag ended early: one that stopped at y
    // = 450 out of 400 pixels still releases at 700.
    engine_.PostPointer({engine::PointerPhase::Release, x, y + pixels});
    engine_.Step();
    return met;
  }
  const std::string enter = "Canvas/InventoryCanvas/CarEnterButton";
  const std::string pickup = "Canvas/InventoryCanvas/PickupButton";
};

class LongDrivePickupTest : public OnFootByTouchTest {
 protected:
  // This scene holds the car and the petrol cans; the crate's test enters with the default of
  // Enter instead.
  void SetUp() override { Enter("DesertDrive"); }
};

class OpenWorldPickupTest : public OnFootByTouchTest {
 protected:
  void SetUp() override { Enter(); }
};

TEST_F(OpenWorldPickupTest, TheCrateIsMetOnceTheViewIsDraggedDownOntoItAndIsPickedUp) {
  engine::SceneObject& crate = At("Crate");
  const glm::vec3 at = crate.GetTransform().Position();
  Put(At("Player"), glm::vec3(at.x, 0.0f, at.z - 5.0f));
  Wait(0.2);
  WalkUntil(0.0f, 1.0f, 0.6, [] { return false; });  // up to it, facing it
  EXPECT_FALSE(ShownInHierarchy(pickup)) << "at rest the view passes over the crate";
  // An ASSERT, because the tap below needs the button to be on show.
  ASSERT_TRUE(DragDownUntil(400.0f, [&] { return ShownInHierarchy(pickup); }));
  Tap(pickup);
  EXPECT_FALSE(crate.ActiveSelf());
  EXPECT_TRUE(ShownInHierarchy("Player/HeldItem"));
}

TEST_F(LongDrivePickupTest, WalkingUpToTheCarFromBehindOrASideOffersItWithNoTurnOfTheView) {
  struct Approach {
    const char* from;
    glm::vec3 start;  // from the car
    float h, v;
  };
  // Each stick direction points from the start towards the car: nine units behind it along z needs
  // forward, eight to the left needs right, and eight to the right needs left.
  const Approach approaches[] = {
      {"behind", {0.0f, 0.0f, -9.0f}, 0.0f, 1.0f},
      {"the left", {-8.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
      {"the right", {8.0f, 0.0f, 0.0f}, -1.0f, 0.0f},
  };
  const glm::vec3 car = At("PlayerCar").GetTransform().Position();
  for (const Approach& a : approaches) {
    SCOPED_TRACE(a.from);
    Put(At("Player"), car + a.start);
    Wait(0.2);
    // Also proves that moving the player back withdrew the button of the approach before; if it
    // still showed, WalkUntil would succeed on its first frame.
    ASSERT_FALSE(ShownInHierarchy(enter));
    EXPECT_TRUE(WalkUntil(a.h, a.v, 3.0, [&] { return ShownInHierarchy(enter); }));
    EXPECT_GT(glm::distance(At("Player").GetTransform().Position(), car), 1.5f) << "met before bumping into it";
  }
}

TEST_F(LongDrivePickupTest, ACanOnTheGroundIsMetOnceTheViewIsDraggedDownOntoItAndIsPickedUp) {
  // The tests that touch the screen in this scene close the panel first; those that only write the
  // axes or turn the camera leave it open.
  CloseInfoPanel();
  engine::SceneObject& can = At("Petrol Cans/PetrolCan0");
  // The cans are there to take once the tank is dry.
  std::vector<engine::Collider*> colliders;
  can.GetComponentsInChildren(colliders);
  // Switching the colliders on by hand stands in for an empty tank, so the car keeps its fuel and
  // the gain can be measured.
  for (engine::Collider* c : colliders) c->SetEnabled(true);
  const glm::vec3 at = can.GetTransform().Position();
  Put(At("Player"), glm::vec3(at.x - 5.0f, 0.0f, at.z));
  Wait(0.2);
  WalkUntil(1.0f, 0.0f, 0.6, [] { return false; });  // up to it, facing it
  EXPECT_FALSE(ShownInHierarchy(pickup)) << "at rest the view passes over a can";
  const float before = At("PlayerCar").GetComponent<VehicleFuelController>()->currentFuel;
  ASSERT_TRUE(DragDownUntil(400.0f, [&] { return ShownInHierarchy(pickup); }));
  Tap(pickup);
  EXPECT_FALSE(can.ActiveSelf());
  // A can adds 20 but the tank stops at 100: from 50 it goes to 70, from 90 only to 100.
  EXPECT_FLOAT_EQ(At("PlayerCar").GetComponent<VehicleFuelController>()->currentFuel, std::min(100.0f, before + 20.0f));
}

TEST_F(LongDrivePickupTest, ADragTurnsTheViewWithinItsPitchLimitsAndTheJoystickKeepsItsOwn) {
  CloseInfoPanel();
  auto& view = *At("PlayerCamera").GetComponent<platform::CharacterCamera>();
  EXPECT_NEAR(view.Pitch(), view.restPitch, 0.01f);
  const float yaw = view.Yaw();
  engine_.PostPointer({engine::PointerPhase::Press, 1000.0f, 500.0f});
  engine_.PostPointer({engine::PointerPhase::Drag, 1100.0f, 500.0f});
  engine_.Step();
  EXPECT_NEAR(view.Yaw(), yaw + 100.0f * view.dragDegreesPerPixel, 0.01f) << "right turns right";
  // A drag of 4500 pixels asks for far more than the range allows, so the pitch stops at its upper
  // limit; the drag back up does the same at the lower one.
  engine_.PostPointer({engine::PointerPhase::Drag, 1100.0f, 5000.0f});
  engine_.Step();
  EXPECT_NEAR(view.Pitch(), view.maxPitch, 0.01f);
  engine_.PostPointer({engine::PointerPhase::Drag, 1100.0f, -5000.0f});
  engine_.Step();
  EXPECT_NEAR(view.Pitch(), view.minPitch, 0.01f);
  engine_.PostPointer({engine::PointerPhase::Release, 1100.0f, -5000.0f});
  // A drag on the joystick is the joystick's.
  const float pitch = view.Pitch();
  // The pitch now rests at its minimum and dragging down raises it, so this downward drag would
  // show at once if the view took it.
  engine_.PostPointer({engine::PointerPhase::Press, 200.0f, 880.0f});
  engine_.PostPointer({engine::PointerPhase::Drag, 200.0f, 980.0f});
  engine_.PostPointer({engine::PointerPhase::Release, 200.0f, 980.0f});
  engine_.Step();
  EXPECT_NEAR(view.Pitch(), pitch, 0.01f);
}

TEST_F(LongDrivePickupTest, LookingAtTheCarOffersItsEnterButtonAndLookingAwayWithdrawsIt) {
  const glm::vec3 car = At("PlayerCar").GetTransform().Position();
  Put(At("Player"), car + glm::vec3(2.4f, 0.0f, 0.0f));
  Wait(0.05);
  EXPECT_FALSE(ShownInHierarchy(enter));
  // From the pickup button up straight onto the car: the pickup button goes.
  At(pickup).SetActive(true);
  LookAt(car);
  EXPECT_TRUE(ShownInHierarchy(enter));
  EXPECT_FALSE(ShownInHierarchy(pickup));
  // Not a turn to the opposite side: from 2.4 units beside the car, the line to a point 100 units
  // further along z runs nearly parallel to z and passes the car by.
  LookAt(car + glm::vec3(0.0f, 0.0f, 100.0f));
  EXPECT_FALSE(ShownInHierarchy(enter));
}

}  // namespace
}  // namespace game::testing
