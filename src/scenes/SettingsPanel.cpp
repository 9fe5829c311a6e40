#include "scenes/SettingsPanel.h"

namespace scenes {

// Not built yet.
void BuildSettingsPanel(engine::SceneObject& /*canvas*/) {}

}  // namespace scenes
