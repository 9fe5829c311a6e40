/*
 * Builds the car shop around the objects under "Cars". The car index ties everything together:
 * price, name, info text, marker, preview model and zone number i all belong to child i of "Cars".
 * AddOpenWorldShop creates one CarsCustomization and hands it the scene objects it works on, then
 * BuildBuyPanel adds the panel references and BuildShopZones places the zones. The cars must
 * already stand in their places, because the markers and zones copy their positions once, during
 * the build.
 */
#include "scenes/OpenWorldShop.h"

#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/shop/CarsCustomization.h"
#include "game/shop/PlayerTriggerEnterEvent.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldKit.h"
#include "scenes/WorldLayout.h"

#include <array>
#include <string>

namespace scenes {

namespace {

using game::CarsCustomization;

// Both tables are sized by kCarCount: an extra entry does not compile, but a missing one does,
// leaving a price of 0 or a null name.
constexpr std::array<int, CarsCustomization::kCarCount> kPrices = {1000, 2000, 3500, 5000, 7500, 12000};
constexpr std::array<const char*, CarsCustomization::kCarCount> kCarNames = {
    "City Hatch", "Sport Coupe", "Pickup Truck", "Rally Car", "Muscle Car", "Super Car"};
constexpr int kActionModeFrom = 3;

// Child 0 ("Details") holds child 0 ("CarInfos"), one info text per car; then the price,
// the buy button, the purchase message and the close button.
void BuildBuyPanel(engine::SceneObject& canvas, CarsCustomization& shop, engine::SceneObject& stage) {
  engine::SceneObject& panel = MakeFullScreenPanel(canvas, "CarBuyPanel", false);
  engine::SceneObject& infos = MakePanel(MakePanel(panel, "Details"), "CarInfos");
  for (int i = 0; i < CarsCustomization::kCarCount; ++i) {
    // The texts are added in car order and start hidden, so child i of "CarInfos" is the text for
    // car i.
    MakeText(infos, "CarInfo" + std::to_string(i), kCarNames[static_cast<size_t>(i)]).Owner().SetActive(false);
  }
  shop.carPriceText = MakeText(panel, "PriceText");
  engine::Button& buy = MakeButton(panel, "BuyButton", "BUY");
  OnClick(buy, shop, &CarsCustomization::BuyCar);
  shop.carBuyBtn = buy;
  shop.errorText = MakeText(panel, "MessageText");
  // The preview stage is a scene object outside the canvas, so hiding the panel alone would leave
  // it on; closing therefore switches off both.
  engine::Button& close = MakeButton(panel, "CloseButton", "CLOSE");
  OnClickSetActive(close, panel, false);
  OnClickSetActive(close, stage, false);
  shop.carBuyPanels = panel;

  // Over the buy panel.
  engine::SceneObject& short_of_cash = MakeFullScreenPanel(canvas, "NotEnoughCashPanel", false);
  MakeText(short_of_cash, "Message", "Not enough cash");
  OnClickSetActive(MakeButton(short_of_cash, "OkButton", "OK"), short_of_cash, false);
  shop.notEnoughCash = short_of_cash;
}

void BuildShopZones(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& cars) {
  engine::SceneObject* on_foot = canvas.FindChild("InventoryCanvas");
  // One button, hidden at first, is shared by all the zones. It goes under the on-foot HUD, or
  // straight onto the canvas if there is no "InventoryCanvas".
  engine::Button& action = MakeButton(on_foot ? *on_foot : canvas, "ShopButton", "BUY CAR");
  action.Owner().SetActive(false);
  engine::SceneObject& zones = scene.CreateObject("ShopZones");
  // Bounded by both counts: four cars would give four zones, while a seventh car would get none,
  // as it has no price or name.
  for (int i = 0; i < cars.ChildCount() && i < CarsCustomization::kCarCount; ++i) {
    const glm::vec3 at = cars.Child(i)->GetTransform().Position() + layout::kShopZoneOffset;
    auto& zone = MakeZone(zones, "ShopZone" + std::to_string(i), at, layout::kShopZoneSize)
                     .AddComponent<game::PlayerTriggerEnterEvent>();
    zone.carNbr = i;
    zone.mode = i < kActionModeFrom ? game::Mode::generic : game::Mode::action;
    zone.actionBtn = action;
  }
}

}  // namespace

void AddOpenWorldShop(engine::Scene& scene, engine::SceneObject& canvas) {
  // Looked up before anything is created, so a scene without cars gets no half-built shop.
  engine::SceneObject* cars = scene.FindPath("Cars");
  if (!cars) {
    engine::Log::Error("The open world has no \"Cars\": the car shop is closed");
    return;
  }
  engine::SceneObject& object = scene.CreateObject("Shop");
  auto& shop = object.AddComponent<CarsCustomization>();
  shop.cars = *cars;
  shop.carRandomPositions = scene.FindPath("ParkingSpots");
  shop.carPrices.assign(kPrices.begin(), kPrices.end());
  shop.getRewardSound = MakeAudio(object, "RewardSound", "car_unlocked", 1.5);

  // A marker over each car until it is bought; until then its way in stays hidden, so it can
  // be bought and not driven (the shop shows it for the cars owned).
  engine::SceneObject& particles = scene.CreateObject("BuyParticles");
  for (int i = 0; i < cars->ChildCount(); ++i) {
    // Child 0 of a car is its way in; child 1, which carries the number, is left alone.
    if (engine::SceneObject* entry = cars->Child(i)->Child(0)) entry->SetActive(false);
    engine::SceneObject& marker = particles.CreateChild("BuyParticle" + std::to_string(i));
    // Three units above the car's origin: a car at (5, 0, 20) has its marker at (5, 3, 20).
    marker.GetTransform().SetPosition(cars->Child(i)->GetTransform().Position() + glm::vec3(0.0f, 3.0f, 0.0f));
    marker.AddComponent<engine::ParticleSystem>(2.0, true);
  }
  shop.carBuyParticles = particles;

  // The stage the buy panel shows its preview on, with one model per car.
  engine::SceneObject& stage = scene.CreateObject("CarPreviewStage");
  stage.SetActive(false);
  engine::SceneObject& previews = stage.CreateChild("PreviewCars");
  for (int i = 0; i < CarsCustomization::kCarCount; ++i) {
    engine::SceneObject& preview = previews.CreateChild("PreviewCar" + std::to_string(i));
    preview.AddComponent<engine::Renderer>();
    preview.SetActive(false);
  }
  shop.demeCarDisplay = stage;
  shop.allDemeCars = previews;

  // The panel comes after the stage because its close button binds to it.
  BuildBuyPanel(canvas, shop, stage);
  BuildShopZones(scene, canvas, *cars);
}

}  // namespace scenes
