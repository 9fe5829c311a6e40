// The "DesertDrive" scene. Not built yet: an empty canvas, so the scene chain loads.
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildDesertDrive(engine::Scene& scene) { MakeCanvas(scene); }

}  // namespace scenes
