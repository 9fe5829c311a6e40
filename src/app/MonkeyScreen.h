#pragma once
// What the monkey sees: the controls a person could work now (shown, interactable, taking
// input, nothing on top), the touch pads (objects with a screen rectangle of their own that
// are topmost at their centre, such as the joystick), whether a full-screen panel is up, and
// the cash texts. It reads the screen as `screen` prints it, so every panel and control a
// scene adds is covered without the monkey knowing its name.

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace app {

class Player;

struct ScreenControl {
  engine::SceneObject* object = nullptr;
  std::string path;  // as the player prints it, and resolves back to `object`
};

struct TouchPad {
  std::string path;
  float x = 0, y = 0, width = 0, height = 0;
};

struct CashText {
  std::string path;
  std::string value;
};

struct ScreenView {
  std::vector<ScreenControl> buttons;
  std::vector<ScreenControl> sliders;
  std::vector<TouchPad> pads;
  std::vector<CashText> cash_texts;
  // The path of a shown panel that takes every touch over the whole screen; empty when none is.
  std::string full_screen_panel;
};

ScreenView ReadScreen(Player& player);

}  // namespace app
