#pragma once
// The open world's car shop, as the editor wires it: the CarsCustomization ("Shop"), a buy
// marker over each car ("BuyParticles"), a zone north of each car ("ShopZones": cars 0 to 2
// open the panel on entry, cars 3 to 5 through the action button "ShopButton"), the
// preview stage with the six preview models, the buy panel ("CarBuyPanel") and the
// not-enough-cash panel. The builder calls it after its cars and canvas, before the loading
// panel, so that the loading panel still covers everything.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace scenes {

void AddOpenWorldShop(engine::Scene& scene, engine::SceneObject& canvas);

}  // namespace scenes
