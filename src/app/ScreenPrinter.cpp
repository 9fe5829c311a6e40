/*
 * Prints a header line, then the shown canvases of the active scene and of the persistent scene,
 * then the registered sections. The search for canvases walks down from each root and stops at the
 * first canvas on a branch; from there PrintTree prints whatever is shown below it. The number of
 * canvases found is passed back up, and a total of zero is what brings out "(no UI shown)".
 * Without an active scene the persistent one is still printed.
 */
#include "app/ScreenPrinter.h"

#include "app/Covering.h"
#include "app/Player.h"
#include "app/ScriptParser.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

namespace app {

namespace {

// Prints the object, then its shown children one level deeper, in child order. The object itself
// is not checked here: PrintCanvases has checked the root, and the loop checks each child before
// the call.
void PrintTree(Player& player, const engine::SceneObject& object, const std::string& label, int depth) {
  const bool control = object.GetComponent<engine::Button>() || object.GetComponent<engine::Slider>();
  // What covers an object is looked up just for those with a button or a slider; the others pass
  // false.
  const std::string widgets = DescribeWidgets(object, control && !CoveredBy(player, object).empty());
  // The first field pads an empty text to twice the depth: depth 0 gives no indent, depth 2 gives
  // four spaces.
  player.Detail(fmt::format("{:{}}{}{}{}", "", 2 * depth, label, widgets.empty() ? "" : ": ", widgets));
  for (int i = 0; i < object.ChildCount(); ++i) {
    const engine::SceneObject& child = *object.Child(i);
    if (child.ActiveInHierarchy() && child.IsLive()) PrintTree(player, child, child.Name(), depth + 1);
  }
}

// Shown canvases anywhere below `object`, each printed as a tree from its own path.
int PrintCanvases(Player& player, const engine::SceneObject& object) {
  if (!object.ActiveInHierarchy() || !object.IsLive()) return 0;
  // A canvas nested inside this one is not counted or given a path of its own; PrintTree shows it
  // as an ordinary child.
  if (object.GetComponent<engine::Canvas>()) {
    PrintTree(player, object, player.Paths().DisplayPath(object), 0);
    return 1;
  }
  int printed = 0;
  for (int i = 0; i < object.ChildCount(); ++i) printed += PrintCanvases(player, *object.Child(i));
  return printed;
}

int PrintScene(Player& player, const engine::Scene& scene) {
  int printed = 0;
  for (int i = 0; i < scene.RootCount(); ++i) printed += PrintCanvases(player, *scene.Root(i));
  return printed;
}

}  // namespace

std::string DescribeColor(const engine::Color& color) {
  return fmt::format("{} {} {}", engine::Color::To255(color.r), engine::Color::To255(color.g),
                     engine::Color::To255(color.b));
}

// Collects one part for each kind of widget present, in a fixed order. An object with none gives
// an empty text, which PrintTree relies on to leave out the colon.
std::string DescribeWidgets(const engine::SceneObject& object, bool covered) {
  std::vector<std::string> parts;
  if (const auto* button = object.GetComponent<engine::Button>()) {
    // The first reason that applies wins, so a button that is not interactable is not also called
    // covered.
    if (!button->Interactable()) {
      parts.emplace_back("button (not interactable)");
    } else if (!engine::TakesInput(object)) {
      parts.emplace_back("button (its panel takes no input)");
    } else if (covered) {
      parts.emplace_back("button (covered)");
    } else {
      parts.emplace_back("button");
    }
  }
  if (const auto* slider = object.GetComponent<engine::Slider>()) {
    const bool usable = slider->Interactable() && engine::TakesInput(object);
    const engine::Image* fill = slider->FillImage();
    parts.push_back(fmt::format("slider {} ({} to {}){}{}{}", slider->Value(), slider->Min(), slider->Max(),
                                fill ? " fill " + DescribeColor(fill->GetColor()) : "",
                                slider->Interactable() ? "" : " (not interactable)",
                                usable && covered ? " (covered)" : ""));
  }
  if (const auto* text = object.GetComponent<engine::Text>()) {
    // White is every text's colour unless set: only the others are worth a mention.
    const bool white = text->GetColor() == engine::Color{};
    parts.push_back("text " + Quote(text->Value()) + (white ? "" : " in " + DescribeColor(text->GetColor())));
  }
  // An image component without a sprite adds no part.
  if (const auto* image = object.GetComponent<engine::Image>(); image && image->GetSprite()) {
    parts.push_back(fmt::format("image {}{}", image->GetSprite()->name, image->Enabled() ? "" : " (off)"));
  }
  if (const auto* group = object.GetComponent<engine::CanvasGroup>()) {
    parts.push_back(fmt::format("alpha {}{}", group->Alpha(), group->BlocksInput() ? "" : " (takes no input)"));
  }
  return fmt::format("{}", fmt::join(parts, "; "));
}

void PrintScreen(Player& player) {
  engine::Engine& engine = player.Engine();
  const std::string_view scene = engine.ActiveSceneName();
  player.Result(fmt::format("screen: scene {}, time {:.2f} s, time scale {}, volume {}",
                            scene.empty() ? "(none)" : scene, engine.GetClock().Now(), engine.GetClock().TimeScale(),
                            engine.App().MasterVolume()));
  int printed = 0;
  if (const engine::Scene* active = engine.ActiveScene()) printed += PrintScene(player, *active);
  printed += PrintScene(player, engine.PersistentScene());
  if (printed == 0) player.Detail("(no UI shown)");
  for (const ScreenSection& section : player.Catalog().sections.All()) {
    const std::vector<std::string> lines = section.lines(player);
    if (lines.empty()) {
      player.Detail(fmt::format("{}: none", section.title));
      continue;
    }
    player.Detail(fmt::format("{}:", section.title));
    for (const std::string& line : lines) player.Detail("  " + line);
  }
}

}  // namespace app
