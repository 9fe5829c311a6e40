#pragma once
// The `screen` printout: the active scene, the time and time scale, then every shown UI tree
// (objects under a canvas, active in the hierarchy) indented by depth, each object with its
// widgets (button and whether it can be pressed, slider with its value, range and the colour
// of its fill, text with its content and its colour when not white, image with its sprite,
// canvas group alpha; a control that something on top covers is marked "(covered)"), then
// the extra sections.
//
//   [   9.58] screen: scene MainMenu, time 9.58 s, time scale 1
//               Canvas
//                 CashText: text "5000"
//                 PlayButton: button
//                   Label: text "PLAY"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
struct Color;
}

namespace app {

class Player;

// The widgets of one object as the printout shows them ("button; text \"PLAY\""); empty for none.
// `covered`: something on top takes the touches meant for its control ("button (covered)").
std::string DescribeWidgets(const engine::SceneObject& object, bool covered = false);

// "R G B" on 0 to 255 ("255 235 4").
std::string DescribeColor(const engine::Color& color);

void PrintScreen(Player& player);

}  // namespace app
