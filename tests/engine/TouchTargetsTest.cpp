#include "Probe.h"

#include "engine/ui/DrawOrder.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

class Touches : public SceneBehaviour {
 public:
  int presses = 0;
  void OnPointerDown(const PointerEvent&) override { ++presses; }
};

// "Hud" (sort order 0): Button, Pad (a rect at 200,200 that takes pointer events), Corner (a
// target at 0,0 100x100, hidden), Panel (full screen, hidden)/PanelButton, CornerArea (a rect
// at 10,10 20x20)/CornerButton.
// "Top" (sort order 1), created first so that only its order puts it on top: Ribbon, hidden.
struct TouchScene {
  EngineFixture f;
  SceneObject* button = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* panel_button = nullptr;
  SceneObject* corner_button = nullptr;
  SceneObject* corner = nullptr;
  SceneObject* ribbon = nullptr;
  Touches* pad = nullptr;
  CanvasGroup* group = nullptr;

  TouchScene() {
    f.Scene("A", [this](Scene& s) {
      SceneObject& top = s.CreateObject("Top");
      top.AddComponent<Canvas>(1);
      ribbon = &top.CreateChild("Ribbon");
      ribbon->AddComponent<TouchTarget>();
      ribbon->SetActive(false);

      SceneObject& hud = s.CreateObject("Hud");
      hud.AddComponent<Canvas>();
      group = &hud.AddComponent<CanvasGroup>();
      button = &hud.CreateChild("Button");
      button->AddComponent<Button>();
      SceneObject& padObject = hud.CreateChild("Pad");
      padObject.AddComponent<ScreenRect>(200.0f, 200.0f, 100.0f, 100.0f);
      pad = &padObject.AddComponent<Touches>();
      corner = &hud.CreateChild("Corner");
      corner->AddComponent<ScreenRect>(0.0f, 0.0f, 100.0f, 100.0f);
      corner->AddComponent<TouchTarget>();
      corner->SetActive(false);
      panel = &hud.CreateChild("Panel");
      panel->AddComponent<TouchTarget>();
      panel->SetActive(false);
      panel_button = &panel->CreateChild("PanelButton");
      panel_button->AddComponent<Button>();
      // Lies in the corner's area, drawn before the corner.
      SceneObject& area = hud.CreateChild("CornerArea");
      area.AddComponent<ScreenRect>(10.0f, 10.0f, 20.0f, 20.0f);
      corner_button = &area.CreateChild("CornerButton");
      corner_button->AddComponent<Button>();
    });
    f.engine.LoadSceneNow("A");
  }

  std::string Cover(const SceneObject& control) {
    const TouchHit hit = CoveringTarget(f.engine, control);
    return hit.object ? hit.object->Name() : hit.overlay;
  }
  std::string Top(float x, float y) {
    const TouchHit hit = TopmostTouchTarget(f.engine, x, y);
    return hit.object ? hit.object->Name() : hit.overlay;
  }
  void Press(float x, float y) {
    f.engine.PostPointer({PointerPhase::Press, x, y});
    f.engine.PostPointer({PointerPhase::Release, x, y});
    f.engine.Step();
  }
};

TEST(DrawOrder, CanvasesBySortOrderThenSceneOrderThenDepthFirst) {
  EngineFixture f;
  f.Scene("A", [](Scene& s) {
    s.CreateObject("Late").AddComponent<Canvas>(5);
    SceneObject& holder = s.CreateObject("Holder");  // not UI itself: its canvas is found below it
    SceneObject& first = holder.CreateChild("First");
    first.AddComponent<Canvas>();
    first.CreateChild("a").CreateChild("a1");
    first.CreateChild("b");
    first.CreateChild("hidden").SetActive(false);
    s.CreateObject("Second").AddComponent<Canvas>();
  });
  f.engine.LoadSceneNow("A");
  f.engine.PersistentScene().CreateObject("Kept").AddComponent<Canvas>();

  std::vector<std::string> order;
  ForEachInDrawOrder(f.engine, [&](SceneObject& o) { order.push_back(o.Name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"First", "a", "a1", "b", "Second", "Kept", "Late"}));
}

TEST(TouchTargets, WhatIsOnTopTakesThePress) {
  TouchScene t;
  EXPECT_EQ(t.Top(250, 250), "Pad");
  EXPECT_EQ(t.Top(5, 5), "");

  t.panel->SetActive(true);
  EXPECT_EQ(t.Top(250, 250), "Panel");
  t.Press(250, 250);
  EXPECT_EQ(t.pad->presses, 0);

  // The higher sort order wins although its canvas comes first in the scene.
  t.ribbon->SetActive(true);
  EXPECT_EQ(t.Top(250, 250), "Ribbon");
  t.ribbon->SetActive(false);

  // A canvas group that takes no input lets touches through to what lies beneath.
  t.group->SetBlocksInput(false);
  EXPECT_EQ(t.Top(250, 250), "");
  t.group->SetBlocksInput(true);

  t.panel->SetActive(false);
  t.Press(250, 250);
  EXPECT_EQ(t.pad->presses, 1);
}

TEST(TouchTargets, AControlIsCoveredOnlyByTargetsDrawnAfterItOverItsPoint) {
  TouchScene t;
  EXPECT_EQ(t.Cover(*t.button), "");

  t.panel->SetActive(true);
  EXPECT_EQ(t.Cover(*t.button), "Panel");
  EXPECT_EQ(t.Cover(*t.panel_button), "") << "a panel does not cover its own controls";
  EXPECT_EQ(t.Cover(*t.corner_button), "") << "drawn after the panel";
  t.panel->SetActive(false);

  // A partial target covers the controls whose point it holds; a control with no area of its
  // own is covered only by what covers the whole screen.
  t.corner->SetActive(true);
  EXPECT_EQ(t.Cover(*t.button), "");
  EXPECT_EQ(t.Cover(*t.corner_button), "");  // drawn after the corner
  t.corner->SetParent(t.corner_button->Parent(), false);
  EXPECT_EQ(t.Cover(*t.corner_button), "Corner");

  // The topmost cover is the one reported.
  t.ribbon->SetActive(true);
  EXPECT_EQ(t.Cover(*t.corner_button), "Ribbon");
}

TEST(TouchTargets, APlatformOverlayIsAboveEverythingUntilItIsHidden) {
  TouchScene t;
  ScreenOverlays& overlays = t.f.engine.Overlays();
  overlays.Show("the consent form");
  overlays.Show("the interstitial ad");
  EXPECT_EQ(t.Top(250, 250), "the interstitial ad");
  EXPECT_EQ(t.Cover(*t.button), "the interstitial ad");
  t.Press(250, 250);
  EXPECT_EQ(t.pad->presses, 0);

  overlays.Show("the consent form");  // shown again: back on top
  EXPECT_EQ(t.Top(250, 250), "the consent form");
  overlays.Hide("the consent form");
  overlays.Hide("the consent form");  // not shown: nothing
  EXPECT_EQ(t.Cover(*t.button), "the interstitial ad");
  overlays.Hide("the interstitial ad");
  EXPECT_TRUE(CoveringTarget(t.f.engine, *t.button).Empty());
  t.Press(250, 250);
  EXPECT_EQ(t.pad->presses, 1);
}

}  // namespace
}  // namespace engine::testing
