#include "scenes/AdsKit.h"

#include "ads/fullscreen/AppOpenAdController.h"
#include "ads/fullscreen/AppStateHandler.h"
#include "ads/gate/Ads_SDK_Manage.h"
#include "ads/gate/AdsInitializer.h"
#include "ads/gate/GDPRScript.h"
#include "ads/remote/RemoteAdsManager.h"
#include "engine/scene/SceneObject.h"
#include "scenes/AdControllersKit.h"

namespace scenes {

namespace {
// The app-open unit the controller falls back to when no remote id was known at its creation.
constexpr const char* kAppOpenEditorId = "app-open-editor";
}  // namespace

void AddAdsObjects(engine::Scene& scene, AdsSceneOptions options) {
  scene.CreateObject("RemoteAdsManager").AddComponent<ads::RemoteAdsManager>();

  engine::SceneObject& adsObject = scene.CreateObject("AdsSDK");
  adsObject.SetActive(false);
  adsObject.AddComponent<ads::AdsInitializer>();
  scene.CreateObject("Ads_SDK_Manage").AddComponent<ads::Ads_SDK_Manage>().SetAdsObject(adsObject);

  if (options.consent) scene.CreateObject("GDPRScript").AddComponent<ads::GDPRScript>();

  // Every scene places the app-open controller (the first one persists, later ones go) and
  // its own trigger.
  scene.CreateObject("AppOpenAdController").AddComponent<ads::AppOpenAdController>().SetAndroidId(kAppOpenEditorId);
  scene.CreateObject("AppStateHandler").AddComponent<ads::AppStateHandler>();
  AddPersistentAdControllers(scene);
}

}  // namespace scenes
