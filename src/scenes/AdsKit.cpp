#include "scenes/AdsKit.h"

#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/gate/AdsInitializer.h"
#include "ads/gate/GDPRScript.h"
#include "ads/remote/RemoteAdsManager.h"
#include "engine/scene/SceneObject.h"
#include "scenes/AdControllersKit.h"

namespace scenes {

void AddAdsObjects(engine::Scene& scene, AdsSceneOptions options) {
  if (options.remote_config) scene.CreateObject("RemoteAdsManager").AddComponent<ads::RemoteAdsManager>();

  engine::SceneObject& adsObject = scene.CreateObject("AdsSDK");
  adsObject.SetActive(false);
  adsObject.AddComponent<ads::AdsInitializer>();
  scene.CreateObject("Ads_SDK_Manage").AddComponent<ads::Ads_SDK_Manage>().SetAdsObject(adsObject);

  if (options.consent) scene.CreateObject("GDPRScript").AddComponent<ads::GDPRScript>();
  AddPersistentAdControllers(scene);
}

}  // namespace scenes
