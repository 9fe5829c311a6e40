// Getting in and out of the cars in the two real game scenes: the two timed sequences and
// what they switch, the long drive's flip and ground ray, the open world's re-bound buttons,
// "CarSelected" and the parking check; overlapping sequences end in a state a person can
// play on from.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/GameSceneFixture.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"
#include "game/vehicle/CarEnterExitController.h"
#include "game/vehicle/PlayerCarEnterExitHelper.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace game {
namespace {

using engine::BodyConstraints;

// Each accessor looks its object up afresh at every call, so it stays right when a test enters a
// scene again, as the CarSelected test does for every case. The lookups are dereferenced without a
// check, so they need a scene that has already been entered.
class CarEnterExitTest : public testing::GameSceneTest {
 protected:
  GameModeManager& Manager() { return *engine::FindInScene::First<GameModeManager>(); }
  // The camera keeps its followed car after the player gets out, so a value here does not mean
  // that somebody is driving; VehicleCameraShown and isExit tell that.
  platform::VehicleController* Followed() {
    return Manager().vehicleCamera->GetComponent<platform::FollowCamera>()->followedVehicle.Get();
  }
  engine::SceneObject& Player() { return *Manager().player.Get(); }
  engine::PhysicsBody& PlayerBody() { return *Player().GetComponent<engine::PhysicsBody>(); }
  bool PlayerCollider() { return Player().GetComponent<engine::CapsuleCollider>()->Enabled(); }
  // The index picks a sibling two levels below the player. Getting in switches the renderers of
  // children 1 and 2 off and getting out switches them on again, so reordering the player's model
  // breaks these checks.
  bool BodyRenderer(int child) {
    return Player().Child(0)->Child(0)->Child(child)->GetComponent<engine::Renderer>()->Enabled();
  }
  bool MinimapImage() {
    return Manager().miniMap->Child(0)->Child(1)->GetComponent<engine::Image>()->Enabled();
  }
  bool VehicleCameraShown() { return Manager().vehicleCamera->ActiveSelf(); }

  // The long drive.
  CarEnterExitController& Controller() { return *At("PlayerCar").GetComponent<CarEnterExitController>(); }
  // The open world's car i.
  engine::SceneObject& Car(int i) { return At("Cars/Car" + std::to_string(i)); }
  // The index is part of the object's name, Cars/Car0 and so on, and not its place among the
  // siblings.
  PlayerCarEnterExitHelper& Helper(int i) { return *Car(i).GetComponent<PlayerCarEnterExitHelper>(); }
};

// ---- the long drive ----

TEST_F(CarEnterExitTest, GettingInSwapsTheHudAtOnceAndEverythingElseAfterTheSwitch) {
  Enter("DesertDrive");
  CloseInfoPanel();
  CarEnterExitController& car = Controller();
  // The player looks at the car from beside it: the pickup ray offers its enter button.
  const glm::vec3 car_at = At("PlayerCar").GetTransform().Position();
  Player().GetTransform().SetPosition(car_at + glm::vec3(2.4f, 0.0f, 0.0f));
  Wait(0.05);
  engine::Camera::Main()->LookAt(car_at);
  // The aim is set after the player has been moved, and these frames give the pickup ray time to
  // meet the car before the button is read.
  Wait(0.05);
  EXPECT_TRUE(ShownSelf("Canvas/InventoryCanvas/CarEnterButton"));
  EXPECT_TRUE(car.isExit);

  Tap("Canvas/InventoryCanvas/CarEnterButton");
  // At the tap itself the HUD alone has changed. The flag, the collider and the camera still read
  // as on foot, because they belong to the delayed switch.
  EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas"));
  EXPECT_EQ(Manager().inventoryCanvas->Alpha(), 0.0f);
  // The on-foot canvas is faded out and not deactivated, so it must also stop taking input;
  // otherwise its invisible buttons would still catch taps meant for the driving controls.
  EXPECT_FALSE(Manager().inventoryCanvas->BlocksInput());
  EXPECT_TRUE(car.isExit);
  EXPECT_TRUE(PlayerCollider());
  EXPECT_FALSE(VehicleCameraShown());

  Wait(0.2);
  EXPECT_FALSE(car.isExit);
  EXPECT_TRUE(car.demePlayer->ActiveSelf());
  EXPECT_TRUE(car.arrowIndicator->ActiveSelf());
  EXPECT_FALSE(PlayerCollider());
  EXPECT_FALSE(BodyRenderer(1));
  EXPECT_FALSE(BodyRenderer(2));
  EXPECT_TRUE(VehicleCameraShown());
  EXPECT_FALSE(Manager().playerCamera->ActiveSelf());
  platform::VehicleController* own = car.Owner().GetComponent<platform::VehicleController>();
  EXPECT_EQ(Followed(), own);
  EXPECT_TRUE(own->Enabled());
  EXPECT_TRUE(own->EngineRunning());
  EXPECT_FALSE(car.Owner().GetComponent<platform::MinimapMarker>()->IsActive());
  EXPECT_TRUE(Manager().carMusicAudioSource->IsPlaying());
  // The player rides as a child of the car. Its body is made kinematic and fully frozen so that
  // physics does not move it away from the seat.
  EXPECT_EQ(Player().Parent(), &car.Owner());
  EXPECT_TRUE(PlayerBody().IsKinematic());
  EXPECT_EQ(PlayerBody().Constraints(), BodyConstraints::FreezePositionAndRotation);
  EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas/CarExitButton"));
  EXPECT_FALSE(ShownSelf("Canvas/InventoryCanvas/CarEnterButton"));
  EXPECT_FALSE(MinimapImage());
  // The long drive leaves the car's body model alone.
  EXPECT_TRUE(car.Owner().Child(0)->ActiveSelf());
}

TEST_F(CarEnterExitTest, GettingOutRunsItsThreeStepsAtOnceThenAtHalfASecondAndOneAndAHalf) {
  Enter("DesertDrive");
  CloseInfoPanel();
  CarEnterExitController& car = Controller();
  engine::SceneObject& carObject = car.Owner();
  platform::VehicleController& controller = *carObject.GetComponent<platform::VehicleController>();
  engine::PhysicsBody& carBody = *carObject.GetComponent<engine::PhysicsBody>();
  car.CarEnterFunction();
  // The 0.3 s outlasts the 0.2 s switch, so the exit below starts from a finished entry.
  Wait(0.3);
  // Facing along +x: the player still gets out 5 along the world's x, not to the car's side.
  carObject.GetTransform().SetEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));

  Tap("Canvas/VehicleCanvas/CarExitButton");
  // Read after the tap, so that the offset is measured from where the car stands once the player
  // has been put out.
  const glm::vec3 carAt = carObject.GetTransform().Position();
  EXPECT_TRUE(car.isExit);
  EXPECT_FALSE(Manager().carMusicAudioSource->IsPlaying());
  EXPECT_FALSE(car.demePlayer->ActiveSelf());
  EXPECT_FALSE(car.arrowIndicator->ActiveSelf());
  EXPECT_TRUE(BodyRenderer(1));
  EXPECT_TRUE(BodyRenderer(2));
  EXPECT_TRUE(PlayerCollider());
  EXPECT_FALSE(VehicleCameraShown());
  EXPECT_FALSE(PlayerBody().IsKinematic());
  // On foot the body may move again but must not tip over, hence the rotation alone stays frozen.
  EXPECT_EQ(PlayerBody().Constraints(), BodyConstraints::FreezeRotation);
  EXPECT_EQ(car.playerPos.Get(), &carObject);
  const glm::vec3 playerAt = Player().GetTransform().Position();
  // With the car turned by 90 degrees its side points along the world's z. An offset taken to the
  // car's side would therefore show up in z and leave x unchanged, so these two checks tell the
  // two rules apart.
  EXPECT_NEAR(playerAt.x, carAt.x + 5.0f, 1e-3f);
  EXPECT_NEAR(playerAt.z, carAt.z, 1e-3f);
  // The first step moves the player out but leaves it parented to the car; the second step lets it
  // go.
  EXPECT_EQ(Player().Parent(), &carObject);
  EXPECT_TRUE(MinimapImage());
  EXPECT_FALSE(controller.EngineRunning());
  EXPECT_TRUE(carObject.GetComponent<platform::MinimapMarker>()->IsActive());
  // The HUD swap waits for step 2.
  EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas"));

  // Now 0.5 s after the tap, the second step has run: the HUD is swapped back, the player is
  // detached, and the car's body is frozen so that it stays put. The controller remains enabled
  // until the last step.
  Wait(0.5);
  EXPECT_FALSE(ShownSelf("Canvas/VehicleCanvas"));
  EXPECT_EQ(Manager().inventoryCanvas->Alpha(), 1.0f);
  EXPECT_TRUE(Manager().inventoryCanvas->BlocksInput());
  EXPECT_EQ(Player().Parent(), nullptr);
  EXPECT_EQ(carBody.Constraints(), BodyConstraints::FreezePositionAndRotation);
  EXPECT_TRUE(controller.Enabled());
  // The button's own flag is read here, since the canvas above it is already hidden.
  EXPECT_TRUE(ButtonAt("Canvas/VehicleCanvas/CarExitButton").Owner().ActiveSelf());

  // This brings the time to 0.5 + 1.0 = 1.5 s after the tap, when the third step unfreezes the
  // car, disables its controller and hides the exit button.
  Wait(1.0);
  EXPECT_EQ(carBody.Constraints(), BodyConstraints::None);
  EXPECT_FALSE(controller.Enabled());
  EXPECT_FALSE(ButtonAt("Canvas/VehicleCanvas/CarExitButton").Owner().ActiveSelf());
  // Getting out leaves the car followed.
  EXPECT_EQ(Followed(), &controller);
}

TEST_F(CarEnterExitTest, GettingInPlaysTheRadioEvenWhenItsButtonSwitchedItOff) {
  Enter("DesertDrive");
  // The three stations, then off.
  for (int i = 0; i < 3; ++i) Manager().ChangeCarMusic();
  engine::AudioSource& radio = *Manager().carMusicAudioSource.Get();
  // Without this the later check that the radio plays would prove nothing.
  ASSERT_FALSE(radio.IsPlaying());
  Controller().CarEnterFunction();
  Wait(0.2);
  // Getting in starts the source without choosing a station or touching the button, so the clip is
  // still the third station and the button still shows the mute picture while music plays.
  EXPECT_TRUE(radio.IsPlaying());
  EXPECT_EQ(radio.Clip()->name, "radio_station_3");
  EXPECT_EQ(Manager().carMusicBtnImage->GetSprite()->name, "music_mute");
}

TEST_F(CarEnterExitTest, FlipKeepsTheHeadingLiftsTheCarAndReleasesItAtRestAQuarterSecondLater) {
  Enter("DesertDrive");
  CloseInfoPanel();
  CarEnterExitController& car = Controller();
  car.CarEnterFunction();
  Wait(0.3);
  engine::Transform& transform = car.Owner().GetTransform();
  engine::PhysicsBody& body = *car.Owner().GetComponent<engine::PhysicsBody>();
  // On its roof, nose to the north-east, rolling.
  transform.SetPosition(glm::vec3(0.0f, 1.0f, 40.0f));
  // The roll of 180 degrees puts the car on its roof, and the pitch of 20 gives the flip something
  // to level out as well.
  transform.SetEulerAngles(glm::vec3(20.0f, 40.0f, 180.0f));
  const glm::vec3 forward = transform.Forward();
  // The heading is the forward vector's direction on the ground: 0 degrees along +z and 90 along
  // +x. Taking it from the vector and not from the 40 set above keeps the check independent of the
  // order in which the angles are applied.
  const float heading = glm::degrees(std::atan2(forward.x, forward.z));
  body.SetVelocity(glm::vec3(3.0f, 0.0f, 0.0f));

  Tap("Canvas/VehicleCanvas/FlipButton");
  EXPECT_TRUE(body.IsKinematic());
  // The flip lifts the car by 0.5, from 1.0 to 1.5, and holds it kinematic there, so that it
  // cannot fall or roll on before the release.
  EXPECT_NEAR(transform.Position().y, 1.5f, 1e-4f);
  const glm::vec3 upright = transform.Forward();
  EXPECT_NEAR(upright.y, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::degrees(std::atan2(upright.x, upright.z)), heading, 1e-2f);
  EXPECT_NEAR(transform.Up().y, 1.0f, 1e-4f);

  // The loop after this steps one frame at a time to catch the moment of release. It gives up
  // after a second, so a flip that never releases the car fails the test and does not hang it.
  const double flipped = engine::GameTime::Now();
  while (body.IsKinematic() && engine::GameTime::Now() - flipped < 1.0) engine_.Step();
  // Half a frame at 60 fps is about 0.0083 s, so the release has to fall on the frame nearest to
  // 0.25 s.
  EXPECT_NEAR(engine::GameTime::Now() - flipped, 0.25, 0.5 / 60.0);
  EXPECT_FALSE(body.IsKinematic());
  // The speed of 3 that the car had before the flip must not come back with the release.
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));
}

TEST_F(CarEnterExitTest, FlipCopesWithItsBodyDestroyedDuringTheWait) {
  Enter("DesertDrive");
  CarEnterExitController& car = Controller();
  car.FlipCarButton();
  // The body goes while the release is still 0.25 s away, so the pending step wakes to find no
  // body and has to end quietly.
  engine::Destroy(*car.Owner().GetComponent<engine::PhysicsBody>());
  Wait(0.5);
  EXPECT_EQ(car.Owner().GetComponent<engine::PhysicsBody>(), nullptr);
  // Without a body the flip still lifts and rights the car.
  const float y = car.Owner().GetTransform().Position().y;
  car.FlipCarButton();
  EXPECT_NEAR(car.Owner().GetTransform().Position().y, y + 0.5f, 1e-4f);
}

TEST_F(CarEnterExitTest, GroundHeightIsWhatTheRayDownMeetsFirst) {
  Enter("DesertDrive");
  CarEnterExitController& car = Controller();
  engine::SceneObject& block = engine_.ActiveScene()->CreateObject("Block");
  block.GetTransform().SetPosition(glm::vec3(50.0f, 1.0f, 50.0f));
  // The block is 2 high and centred at y = 1, so its top is at 1 + 2 / 2 = 2.
  block.AddComponent<engine::BoxCollider>(glm::vec3(4.0f, 2.0f, 4.0f));
  car.Owner().GetTransform().SetPosition(glm::vec3(50.0f, 6.0f, 50.0f));
  // The result is a height in the world and not the length of the ray: from the car at y = 6 the
  // distance to the block would be 4.
  EXPECT_NEAR(car.GetGroundHeight(), 2.0f, 1e-3f);
}

// An exit tapped within the 0.2 s of getting in runs its first step at once, before the
// switch would have come; the switch then never comes, so the player ends up on foot.
TEST_F(CarEnterExitTest, AnExitWithinTheSwitchEndsTheEntry) {
  Enter("DesertDrive");
  CarEnterExitController& car = Controller();
  car.CarEnterFunction();
  Wait(0.1);
  car.CarExitFunction();
  EXPECT_TRUE(car.isExit);
  EXPECT_TRUE(PlayerCollider());
  // Now 0.3 s after the entry began, the moment of the switch at 0.2 s has passed. Had it still
  // come, the player would be seated again after already being put out.
  Wait(0.2);
  EXPECT_TRUE(car.isExit);
  EXPECT_FALSE(VehicleCameraShown());
  EXPECT_FALSE(PlayerBody().IsKinematic());
  // Long enough for the exit's last step at 1.5 s, so what follows is the final state.
  Wait(2.0);
  EXPECT_TRUE(car.isExit);
  EXPECT_EQ(Player().Parent(), nullptr);
  EXPECT_TRUE(PlayerCollider());
  EXPECT_FALSE(PlayerBody().IsKinematic());
  EXPECT_FALSE(ShownSelf("Canvas/VehicleCanvas"));
  EXPECT_EQ(Manager().inventoryCanvas->Alpha(), 1.0f);
}

// Back in while an exit is still pending (the on-foot canvas takes input again at 0.5 s):
// the exit's last steps must not disable the car or hide the exit button under the driver.
TEST_F(CarEnterExitTest, GettingBackInDuringAnExitLeavesThePlayerDriving) {
  Enter("DesertDrive");
  CloseInfoPanel();
  CarEnterExitController& car = Controller();
  engine::SceneObject& carObject = car.Owner();
  car.CarEnterFunction();
  Wait(0.3);
  // Each delay leaves a different part of the exit pending: at 0.1 s both later steps, at 0.6 s
  // the last step with the car's body already frozen, and at 1.4 s the last step just about to
  // run. Every pass ends with the player driving, which is where the next one starts.
  for (double back_after : {0.1, 0.6, 1.4}) {
    SCOPED_TRACE(back_after);
    Tap("Canvas/VehicleCanvas/CarExitButton");
    Wait(back_after);
    // Called directly because at 0.1 s the on-foot canvas does not take input yet, so no tap could
    // reach the enter button.
    car.CarEnterFunction();
    // The longest remainder of an exit is 1.5 - 0.1 = 1.4 s and the new entry needs 0.2 s, so
    // nothing is pending after this.
    Wait(2.0);
    EXPECT_FALSE(car.isExit);
    EXPECT_EQ(Player().Parent(), &carObject);
    EXPECT_TRUE(VehicleCameraShown());
    EXPECT_TRUE(carObject.GetComponent<platform::VehicleController>()->Enabled());
    EXPECT_TRUE(carObject.GetComponent<platform::VehicleController>()->EngineRunning());
    // In the later two passes the exit had already frozen the car, so the new entry must also undo
    // that, or the driver would sit in a car that cannot move.
    EXPECT_EQ(carObject.GetComponent<engine::PhysicsBody>()->Constraints(), BodyConstraints::None);
    EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas"));
    EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas/CarExitButton"));
    EXPECT_EQ(Manager().inventoryCanvas->Alpha(), 0.0f);
  }
}

// ---- the open world ----

TEST_F(CarEnterExitTest, EnterFunctionRebindsTheSharedButtonToOneCarOnly) {
  Enter("OpenWorld");
  engine::Button& enter = ButtonAt("Canvas/InventoryCanvas/CarEnterButton");
  ASSERT_EQ(Helper(1).carEnterBtn.Get(), &enter);
  // Listeners set up with the scene are counted apart from those added while playing. Re-binding
  // must replace the latter and leave the former alone.
  const int sceneListeners = enter.OnClick.SceneListenerCount();
  Helper(1).CarEnterFunction();
  // The second call shows that binding replaces and does not add: a count of 2 would start the
  // same entry twice on one tap.
  Helper(1).CarEnterFunction();
  EXPECT_EQ(enter.OnClick.ListenerCount(), 1);
  Helper(2).CarEnterFunction();
  // Car 2 has pushed car 1 off the button. If both stayed bound, one tap would put the player into
  // two cars.
  EXPECT_EQ(enter.OnClick.ListenerCount(), 1);
  EXPECT_EQ(enter.OnClick.SceneListenerCount(), sceneListeners);

  // The player is not beside a car here, so no ray offers the button and the test shows it by
  // hand.
  enter.Owner().SetActive(true);
  Tap("Canvas/InventoryCanvas/CarEnterButton");
  Wait(0.2);
  EXPECT_EQ(Followed(), Car(2).GetComponent<platform::VehicleController>());
  EXPECT_EQ(Player().Parent(), &Car(2));
  // Unlike the long drive, the open world hides the car's body model while the player is inside.
  EXPECT_FALSE(Car(2).Child(0)->ActiveSelf());
  EXPECT_FALSE(Helper(2).isExit);
  // The exit button now serves the car entered, and getting out shows its body again.
  engine::Button& exit = ButtonAt("Canvas/VehicleCanvas/CarExitButton");
  EXPECT_EQ(exit.OnClick.ListenerCount(), 1);
  Tap("Canvas/VehicleCanvas/CarExitButton");
  EXPECT_TRUE(Helper(2).isExit);
  EXPECT_TRUE(Car(2).Child(0)->ActiveSelf());
  const glm::vec3 offset = Player().GetTransform().Position() - Car(2).GetTransform().Position();
  // The open world puts the player 2.5 along the world's x, half the long drive's 5.
  EXPECT_NEAR(offset.x, 2.5f, 1e-3f);
  EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
}

// The whole name has to be a number that fits an int. A sign is accepted, but trailing letters, a
// leading space, an empty name or 99999999999, which is beyond 2147483647, leave the stored value
// alone and log one warning.
TEST_F(CarEnterExitTest, CarSelectedIsTheNumberInTheNameOfTheCarsChild1) {
  struct Case {
    const char* name;
    bool stored;
    int value;
  };
  const Case cases[] = {{"3", true, 3}, {"0", true, 0}, {"-2", true, -2},     {"three", false, 0},
                        {"3a", false, 0}, {" 3", false, 0}, {"99999999999", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink for each case starts its count at zero. It is opened before the scene loads, so a
    // warning during loading would fail the case too.
    engine::CapturingLogSink log;
    // None of the cases stores 77, so an untouched preference can be told from a stored 0.
    engine_.Preferences().SetInt("CarSelected", 77);
    Enter("OpenWorld");
    Car(4).Child(1)->SetName(c.name);
    Helper(4).AfterEnter();
    Wait(0.2);
    EXPECT_EQ(engine_.Preferences().GetInt("CarSelected", 0), c.stored ? c.value : 77);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.stored ? 0 : 1);
    // Getting in finishes either way.
    EXPECT_FALSE(Helper(4).isExit);
    EXPECT_EQ(ButtonAt("Canvas/VehicleCanvas/CarExitButton").OnClick.ListenerCount(), 1);
  }
}

TEST_F(CarEnterExitTest, TheManagersCarExitRunsOnTheFirstHelperOfTheScene) {
  Enter("OpenWorld");
  Helper(3).AfterEnter();
  Wait(0.3);
  Manager().CarExit();
  // The car steps act on the car being driven; the flag and the parking belong to car 0.
  EXPECT_TRUE(Helper(0).isExit);
  // The flag of the car really left stays down, so that car is not picked up by its own parking
  // check.
  EXPECT_FALSE(Helper(3).isExit);
  EXPECT_FALSE(Car(3).GetComponent<platform::VehicleController>()->EngineRunning());
  EXPECT_TRUE(Car(3).Child(0)->ActiveSelf());
  Wait(1.6);
  // The last exit step still finds the car that was driven, although the exit was started through
  // another car's helper.
  EXPECT_FALSE(Car(3).GetComponent<platform::VehicleController>()->Enabled());
  EXPECT_EQ(Player().Parent(), nullptr);
}

TEST_F(CarEnterExitTest, EnteringAnotherCarDuringAnExitReleasesTheCarLeft) {
  Enter("OpenWorld");
  Helper(1).AfterEnter();
  Wait(0.3);
  Helper(1).AfterExit();
  Wait(0.6);
  // Confirms that the second exit step has frozen car 1. Without that the later check that it was
  // released would pass for nothing.
  ASSERT_EQ(Car(1).GetComponent<engine::PhysicsBody>()->Constraints(), BodyConstraints::FreezePositionAndRotation);
  Helper(2).AfterEnter();
  Wait(2.0);
  // The overtaken exit must still finish for its own car: left half done, car 1 would stay frozen
  // for good.
  EXPECT_EQ(Car(1).GetComponent<engine::PhysicsBody>()->Constraints(), BodyConstraints::None);
  EXPECT_FALSE(Car(1).GetComponent<platform::VehicleController>()->Enabled());
  EXPECT_EQ(Player().Parent(), &Car(2));
  EXPECT_TRUE(Car(2).GetComponent<platform::VehicleController>()->Enabled());
  // The exit button is shared between the cars, so finishing car 1's exit must not hide it from
  // the driver of car 2.
  EXPECT_TRUE(ShownSelf("Canvas/VehicleCanvas/CarExitButton"));
  // Car 1 still waits to be parked.
  EXPECT_TRUE(Helper(1).isExit);
}

// ---- the parking check, in a scene of its own: no bodies, so distances are exact ----

class ParkingTest : public ::testing::Test {
 protected:
  // The builder runs at each load and not here, so it reads the number of spots set by then and
  // leaves helper_ pointing into the newest scene.
  ParkingTest() {
    engine_.RegisterScene("Parking", [this](engine::Scene& scene) {
      engine::SceneObject& car = scene.CreateObject("Car");
      helper_ = &car.AddComponent<PlayerCarEnterExitHelper>();
      helper_->vehicle = car;
      engine::SceneObject& player = scene.CreateObject("Player");
      helper_->player = player;
      engine::SceneObject& spots = scene.CreateObject("Spots");
      for (int i = 0; i < spot_count_; ++i) {
        engine::Transform& spot = spots.CreateChild("Spot" + std::to_string(i)).GetTransform();
        // The spots stand 10 apart, from x = 100 for spot 0 to x = 240 for spot 14, and each has
        // its own scale, so a parked car shows which spot it took.
        spot.SetLocalPosition(glm::vec3(100.0f + 10.0f * static_cast<float>(i), 0.0f, 100.0f));
        spot.SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
        spot.SetLocalScale(glm::vec3(1.0f + 0.1f * static_cast<float>(i)));
      }
      helper_->carRandomPositions = spots;
    });
  }

  void Load(int spots) {
    // Must come before the load, because the builder reads it.
    spot_count_ = spots;
    ASSERT_TRUE(engine_.LoadSceneNow("Parking"));
    engine_.Step();
  }
  engine::Transform& CarAt() { return helper_->Owner().GetTransform(); }
  engine::Transform& PlayerAt() { return helper_->player->GetTransform(); }
  // The car left at the origin, the player `distance` away along x.
  void LeaveCar(float distance) {
    // Moving the car back each time lets a test park it again and again in the same scene.
    CarAt().SetPosition(glm::vec3(0.0f));
    PlayerAt().SetPosition(glm::vec3(distance, 0.0f, 0.0f));
    // Raised by hand in place of a real exit; the single frame that follows then runs the parking
    // check.
    helper_->isExit = true;
    engine_.Step();
  }
  // Which spot the car took, or -1.
  int SpotTaken() {
    const glm::vec3 at = CarAt().Position();
    for (int i = 0; i < spot_count_; ++i) {
      // Uses the same formula as the builder. With 10 units between spots and a tolerance of a
      // thousandth, no more than one can match.
      if (glm::distance(at, glm::vec3(100.0f + 10.0f * static_cast<float>(i), 0.0f, 100.0f)) < 1e-3f) return i;
    }
    return -1;
  }

  engine::Engine engine_;
  PlayerCarEnterExitHelper* helper_ = nullptr;
  int spot_count_ = 15;
};

TEST_F(ParkingTest, TwentyUnitsAwayParksTheCarAndJustLessDoesNot) {
  Load(15);
  LeaveCar(19.99f);
  // Too near means not yet: the flag stays up and the distance is tested again in later frames.
  EXPECT_TRUE(helper_->isExit);
  EXPECT_EQ(CarAt().Position(), glm::vec3(0.0f));

  // The limit itself counts as far enough, so the comparison has to include 20.
  LeaveCar(20.0f);
  EXPECT_FALSE(helper_->isExit);
  const int spot = SpotTaken();
  ASSERT_GE(spot, 0);
  // The spot's rotation and scale too.
  EXPECT_NEAR(CarAt().EulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(CarAt().LocalScale().x, 1.0f + 0.1f * static_cast<float>(spot), 1e-5f);

  // Parked once: it stays even when the player goes farther.
  const glm::vec3 parked = CarAt().Position();
  // Parking lowered the flag, so the distance no longer matters until the next exit.
  PlayerAt().SetPosition(glm::vec3(500.0f, 0.0f, 0.0f));
  engine_.Step();
  EXPECT_EQ(CarAt().Position(), parked);
}

TEST_F(ParkingTest, TheSpotIsDrawnFromTheFirstFourteen) {
  Load(15);
  bool seen[15] = {};
  // With an even draw from fourteen spots, the chance that some spot is missed in 400 tries is far
  // below one in a billion, so the test does not fail by luck.
  for (int i = 0; i < 400; ++i) {
    LeaveCar(25.0f);
    const int spot = SpotTaken();
    ASSERT_GE(spot, 0);
    seen[spot] = true;
  }
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(seen[i]) << i;
  // The fifteenth spot exists in this scene but lies outside the range of the draw.
  EXPECT_FALSE(seen[14]);
}

TEST_F(ParkingTest, TooFewSpotsLeavesTheCarWhereItIsAndCountsItParked) {
  Load(0);
  engine::CapturingLogSink log;
  LeaveCar(30.0f);
  EXPECT_EQ(CarAt().Position(), glm::vec3(0.0f));
  // The flag goes down although the car has not moved; if it stayed up, the check and its warning
  // would come back in every frame.
  EXPECT_FALSE(helper_->isExit);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no parking spot"));
}

}  // namespace
}  // namespace game
