// The scenes' full-screen panels take the touches meant for what lies beneath them, as on
// the device.
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace scenes {
namespace {

// Visits the object itself first, then its children in order, each with all its descendants.
// Inactive objects are visited too, which lets a callback switch them on.
void ForEachBelow(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& fn) {
  fn(object);
  for (int i = 0; i < object.ChildCount(); ++i) ForEachBelow(*object.Child(i), fn);
}

bool IsControl(const engine::SceneObject& o) {
  return o.GetComponent<engine::Button>() || o.GetComponent<engine::Slider>();
}

// Climbs from the object to the root. The object counts as part of itself, so the ancestor passed
// in also gives true.
bool IsPartOf(const engine::SceneObject& o, const engine::SceneObject& ancestor) {
  for (const engine::SceneObject* p = &o; p; p = p->Parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

TEST(TouchCover, TheLoadingPanelCoversEveryControlOfItsScene) {
  for (const std::string scene : {"MainMenu", "ModeSelection", "OpenWorld", "DesertDrive"}) {
    SCOPED_TRACE(scene);
    engine::Engine engine;
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    engine.Step();
    // Every panel and control shown at once, the loading panel among them.
    engine::SceneObject& canvas = *engine.ActiveScene()->FindPath("Canvas");
    // Switching everything on, the canvas included, makes the result independent of which panels
    // start hidden.
    ForEachBelow(canvas, [](engine::SceneObject& o) { o.SetActive(true); });
    engine::SceneObject& loading = *engine.ActiveScene()->FindPath("Canvas/LoadingPanel");

    int controls = 0;
    ForEachBelow(canvas, [&](engine::SceneObject& o) {
      // The loading panel and any controls inside it are left out, as the panel is not expected to
      // cover its own contents.
      if (!IsControl(o) || IsPartOf(o, loading)) return;
      ++controls;
      // Other panels are showing as well, so it is not enough that something covers the control:
      // the target reported must be the loading panel itself.
      EXPECT_EQ(engine::CoveringTarget(engine, o).object, &loading) << o.Path();
    });
    // Keeps the test from passing on a walk that found no controls to check.
    EXPECT_GE(controls, 3);

  }
}

TEST(TouchCover, TheFullScreenPanelsAreTouchTargetsAndCoverWhatIsBeneath) {
  struct Case {
    std::string scene;
    std::vector<std::string> panels;
    std::string open;     // a panel to show ...
    std::string covered;  // ... and a control it covers
  };
  // Paths are relative to the canvas. An empty `open` limits a case to the touch target check, as
  // for LoadData; an empty `panels` list does the reverse, as in the second MainMenu case, which
  // adds another pair to try.
  const std::vector<Case> cases = {
      {"LoadData", {"TryAgainPanel"}, "", ""},
      {"MainMenu",
       {"SettingsPanel", "NoInternetPanel", "QuitPanel", "LoadingPanel"},
       "QuitPanel",
       "SettingsButton"},
      {"MainMenu", {}, "SettingsPanel", "QuitButton"},
      {"ModeSelection", {"LoadingPanel"}, "LoadingPanel", "HomeButton"},
      {"OpenWorld",
       {"WinPanel", "LosePanel", "WastedPanel", "PausePanel", "ObjectivePanel", "LoadingPanel"},
       "PausePanel",
       "PauseButton"},
      {"DesertDrive",
       {"WinPanel", "LosePanel", "WastedPanel", "PausePanel", "ObjectivePanel", "InfoPanel", "LoadingPanel"},
       "WastedPanel",
       "SafetyButtons/FreeCashButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " " + c.open);
    // A new engine for each case, so a panel opened in one cannot cover a control in the next.
    engine::Engine engine;
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow(c.scene));
    engine.Step();
    // The long drive's activity opens the info panel as the scene starts; closed here, as
    // the player's OK would close it.
    if (engine::SceneObject* info = engine.ActiveScene()->FindPath("Canvas/InfoPanel")) info->SetActive(false);
    for (const std::string& panel : c.panels) {
      const engine::SceneObject* object = engine.ActiveScene()->FindPath("Canvas/" + panel);
      ASSERT_NE(object, nullptr) << panel;
      EXPECT_NE(object->GetComponent<engine::TouchTarget>(), nullptr) << panel;
    }
    if (c.open.empty()) continue;
    engine::SceneObject& control = *engine.ActiveScene()->FindPath("Canvas/" + c.covered);
    // The control may start hidden, so it is switched on before its cover is looked up.
    control.SetActive(true);
    // Nothing may cover the control while the panel is closed; this shows that the cover found
    // below comes from opening it. In the OpenWorld case, PauseButton is free until PausePanel is
    // shown.
    EXPECT_TRUE(engine::CoveringTarget(engine, control).Empty());
    engine::SceneObject& panel = *engine.ActiveScene()->FindPath("Canvas/" + c.open);
    panel.SetActive(true);
    EXPECT_EQ(engine::CoveringTarget(engine, control).object, &panel);
  }
}

}  // namespace
}  // namespace scenes
