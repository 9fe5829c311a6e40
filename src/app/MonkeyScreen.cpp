/*
 * Walks the live objects of the active scene, then of the persistent one, and gathers into one
 * view what a person could use or read there: buttons, sliders, touch pads, cash texts and a
 * full-screen panel. The walk first looks for canvases, then reads everything beneath each. Hidden
 * branches are skipped whole.
 */
#include "app/MonkeyScreen.h"

#include "app/Covering.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {

bool Shown(const engine::SceneObject& object) { return object.ActiveInHierarchy() && object.IsLive(); }

bool IsWithin(const engine::SceneObject* object, const engine::SceneObject& ancestor) {
  for (; object; object = object->Parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}

class ScreenReader {
 public:
  explicit ScreenReader(Player& player) : player_(player) {}

  void Scene(const engine::Scene& scene) {
    for (int i = 0; i < scene.RootCount(); ++i) FindCanvases(*scene.Root(i));
  }

  // Moves the view out, so it is called once, after the last scene is read.
  ScreenView Take() { return std::move(view_); }

 private:
  void FindCanvases(engine::SceneObject& object) {
    if (!Shown(object)) return;
    if (object.GetComponent<engine::Canvas>()) {
      // Visit reads the whole branch, canvases nested in it too; searching on below would list
      // their controls twice.
      Visit(object);
      return;
    }
    for (int i = 0; i < object.ChildCount(); ++i) FindCanvases(*object.Child(i));
  }

  void Visit(engine::SceneObject& object) {
    if (const auto* button = object.GetComponent<engine::Button>()) {
      // An empty answer from WhyNotPressable or CoveredBy means nothing stands in the way.
      if (button->WhyNotPressable().empty() && engine::TakesInput(object) && CoveredBy(player_, object).empty()) {
        AddControl(view_.buttons, object);
      }
    }
    if (const auto* slider = object.GetComponent<engine::Slider>()) {
      if (slider->Interactable() && engine::TakesInput(object) && CoveredBy(player_, object).empty()) {
        AddControl(view_.sliders, object);
      }
    }
    if (engine::IsTouchTarget(object)) {
      const auto* rect = object.GetComponent<engine::ScreenRect>();
      // A touch target with neither a rectangle nor a screen area counts as the full-screen panel.
      // The first one found stays, so one in the active scene wins over a persistent one.
      if (!rect && view_.full_screen_panel.empty() && !engine::ScreenAreaOf(object)) {
        view_.full_screen_panel = player_.Paths().DisplayPath(object);
      }
      if (rect) AddPad(object, *rect);
    }
    if (object.Name() == "CashText") {
      if (const auto* text = object.GetComponent<engine::Text>()) {
        view_.cash_texts.push_back({player_.Paths().DisplayPath(object), text->Value()});
      }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
      engine::SceneObject& child = *object.Child(i);
      if (Shown(child)) Visit(child);
    }
  }

  // Only controls whose printed path names them again: the monkey acts through the script's
  // own commands, as a replayed script would.
  void AddControl(std::vector<ScreenControl>& controls, engine::SceneObject& object) {
    std::string path = player_.Paths().DisplayPath(object);
    try {
      // When the path leads to another object or to none, the control is left out.
      if (&player_.Paths().Resolve(path) != &object) return;
    } catch (const ScriptError&) {
      return;
    }
    controls.push_back({&object, std::move(path)});
  }

  void AddPad(engine::SceneObject& object, const engine::ScreenRect& rect) {
    const float cx = rect.X() + rect.Width() / 2;
    const float cy = rect.Y() + rect.Height() / 2;
    // The pad is probed at its centre only: one at x 100, 200 wide, is tested at x 200. A hit on
    // its descendant still counts as the pad; no hit, or one elsewhere, drops it.
    const engine::TouchHit hit = engine::TopmostTouchTarget(player_.Engine(), cx, cy);
    if (!IsWithin(hit.object, object)) return;
    view_.pads.push_back({player_.Paths().DisplayPath(object), rect.X(), rect.Y(), rect.Width(), rect.Height()});
  }

  Player& player_;
  ScreenView view_;
};

}  // namespace

ScreenView ReadScreen(Player& player) {
  ScreenReader reader(player);
  if (const engine::Scene* active = player.Engine().ActiveScene()) reader.Scene(*active);
  reader.Scene(player.Engine().PersistentScene());
  return reader.Take();
}

}  // namespace app
