// The "OpenWorld" scene: the open-world manager with its sounds, the on-foot player, the two
// cameras (no car is followed until the player gets into one), the world (ground, the main
// road, the six shop cars under "Cars", the parking spots, the water) and the canvas with
// the HUD, the panels and the loading panel (last, so it covers all). The level zones and
// the shop zones take their places from WorldLayout.h.
#include "game/modes/GMOpenWorld.h"
#include "scenes/CarEntryKit.h"
#include "scenes/AdControllersKit.h"
#include "scenes/AdsKit.h"
#include "scenes/GameModeScene.h"
#include "scenes/LoadingPanel.h"
#include "scenes/OpenWorldLevels.h"
#include "scenes/OpenWorldShop.h"
#include "scenes/PickupKit.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneHelpersKit.h"
#include "scenes/WorldKit.h"
#include "scenes/WorldLayout.h"

#include <string>

namespace scenes {

namespace {

void BuildWorld(engine::Scene& scene) {
  MakeGround(scene);
  MakeRoad(scene, "Road", layout::kOpenWorldRoadCenter, layout::kOpenWorldRoadSize);
  // Child i is car i; its child 1 carries its number.
  engine::SceneObject& cars = scene.CreateObject("Cars");
  for (int i = 0; i < static_cast<int>(layout::kOpenWorldCars.size()); ++i) {
    MakeCar(cars.CreateChild("Car" + std::to_string(i)), i, layout::kOpenWorldCars[static_cast<size_t>(i)]);
  }
  engine::SceneObject& spots = scene.CreateObject("ParkingSpots");
  for (int i = 0; i < layout::kParkingSpotCount; ++i) {
    spots.CreateChild("Spot" + std::to_string(i)).GetTransform().SetLocalPosition(layout::ParkingSpot(i));
  }
  MakeWaterZone(scene, "Water", layout::kOpenWorldWater, layout::kOpenWorldWaterSize);
}

}  // namespace

void BuildOpenWorld(engine::Scene& scene) {
  game::GMOpenWorld& manager = scene.CreateObject("GMOpenWorld").AddComponent<game::GMOpenWorld>();
  BuildManagerSounds(manager);
  BuildPlayer(scene, manager, layout::kOpenWorldPlayerStart);
  BuildCameras(scene, manager);
  BuildWorld(scene);

  engine::SceneObject& canvas =
      BuildGameModeCanvas(scene, manager, HudLayout{.safety_period_button = true, .safety_buttons_shown = false});
  AddOpenWorldHelpers(scene, manager, canvas);
  BuildOpenWorldLevels(scene, manager);
  AddOpenWorldShop(scene, canvas);
  AddOpenWorldPickups(scene, manager);
  engine::SceneObject& noAdsPanel = BuildAdsNotAvailablePanel(canvas);
  BuildPausePanel(canvas, manager);
  manager.loading = BuildLoadingPanel(canvas);
  AddOpenWorldCarEntry(scene, manager);
  AddAdsObjects(scene);
  AddGameModeRewardedAd(scene, canvas, noAdsPanel, manager);
}

}  // namespace scenes
