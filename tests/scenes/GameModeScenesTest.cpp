// The scene contract of the two game scenes: every manager reference set, and the child
// layout that the managers and the later game steps rely on.
#include "engine/core/Engine.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/modes/GMLongDrive.h"
#include "game/modes/GMOpenWorld.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace scenes {
namespace {

// Each scene gets an engine of its own, and no frame is stepped between the load and the checks,
// so they see the scene as the load leaves it. The lookup asks for the GameModeManager type in
// both scenes, which lets one list of checks serve both.
TEST(GameModeScenes, EveryManagerReferenceIsSetAndTheChildLayoutHolds) {
  for (const std::string scene : {"OpenWorld", "DesertDrive"}) {
    SCOPED_TRACE(scene);
    engine::Engine engine;
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    const game::GameModeManager& m = *engine::FindInScene::First<game::GameModeManager>();

    // A failure names a reference by its place in this list, counted from zero along the rows of
    // four: "reference 9" is pausePanel. An entry added in the middle shifts the numbers after it.
    const bool references[] = {
        bool(m.Dialogue),         bool(m.carEnterBtn),    bool(m.carExitBtn),      bool(m.pauseButton),
        bool(m.doubleCashButton), bool(m.vehicleCamera),  bool(m.playerCamera),    bool(m.vehicleCanvas),
        bool(m.winPanel),         bool(m.pausePanel),     bool(m.loosePanel),      bool(m.wastedPanel),
        bool(m.objectivePanel),   bool(m.timerBg),        bool(m.miniMapBg),       bool(m.miniMap),
        bool(m.cashText),         bool(m.cashBg),         bool(m.safetyBtns),      bool(m.loading),
        bool(m.player),           bool(m.controllerBtns), bool(m.inventoryCanvas), bool(m.carMusicAudioSource),
        bool(m.carMusicBtnImage), bool(m.getRewardSound), bool(m.typingSound),
    };
    for (size_t i = 0; i < std::size(references); ++i) EXPECT_TRUE(references[i]) << "reference " << i;
    EXPECT_FALSE(m.carMusicsList.empty());
    // The source must already hold the first track of the list. Clips are matched by name, not by
    // address.
    EXPECT_EQ(m.carMusicAudioSource->Clip()->name, m.carMusicsList.front().name);

    // Children are reached by position here, so the order inside objectivePanel is part of the
    // contract: child 1 carries the very Text that Dialogue refers to, child 2 a Button. Inserting
    // a child ahead of them breaks this.
    EXPECT_NE(m.objectivePanel->Child(2)->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(m.Dialogue.Get(), m.objectivePanel->Child(1)->GetComponent<engine::Text>());
    EXPECT_NE(m.carMusicBtnImage->Owner().GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(m.miniMap->Child(0)->Child(1)->GetComponent<engine::Image>(), nullptr);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(m.controllerBtns->Child(i)->Child(0)->Name(), "Mark");
    EXPECT_TRUE(m.player->CompareTag("Player"));
    EXPECT_NE(m.player->Child(0)->Child(0)->Child(2), nullptr);
    EXPECT_NE(m.vehicleCamera->GetComponent<platform::FollowCamera>(), nullptr);
    EXPECT_EQ(m.loading->Name(), "LoadingPanel");
    // The last sibling has the highest index: among five children it must be 4. An object appended
    // to the same parent after the panel fails this.
    EXPECT_EQ(m.loading->SiblingIndex(), m.loading->Parent()->ChildCount() - 1) << "the loading panel covers all";
  }
}

TEST(GameModeScenes, TheLongDriveCarIsFollowedAndItsActivitiesAndSpotsAreThere) {
  engine::Engine engine;
  RegisterGameScenes(engine);
  ASSERT_TRUE(engine.LoadSceneNow("DesertDrive"));
  const game::GMLongDrive& m = *engine::FindInScene::First<game::GMLongDrive>();
  // These are fatal checks because the lines below dereference the references.
  ASSERT_TRUE(m.infoPanel && m.playerCar && m.carPositions && m.activities);

  EXPECT_NE(m.infoPanel->Child(0)->GetComponent<engine::Text>(), nullptr);
  EXPECT_NE(m.infoPanel->Child(1)->GetComponent<engine::Button>(), nullptr);
  const platform::FollowCamera& camera = *m.vehicleCamera->GetComponent<platform::FollowCamera>();
  // The camera refers to the controller component on the car, not to the car's scene object.
  EXPECT_EQ(camera.followedVehicle.Get(), m.playerCar->GetComponent<platform::VehicleController>());
  EXPECT_TRUE(m.playerCar->CompareTag("Car"));
  EXPECT_EQ(m.playerCar->Child(1)->Name(), "0");
  EXPECT_NE(m.playerCar->Child(4), nullptr);

  ASSERT_GE(m.activities->ChildCount(), 3);
  // The loop runs over the actual child count, so an activity added later must start inactive too.
  // ActiveSelf is read before any step.
  for (int i = 0; i < m.activities->ChildCount(); ++i) EXPECT_FALSE(m.activities->Child(i)->ActiveSelf()) << i;
  EXPECT_GE(m.carPositions->ChildCount(), 1);
}

}  // namespace
}  // namespace scenes
