// The "LoadData" scene. Not built yet: an empty canvas, so the scene chain loads.
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildLoadData(engine::Scene& scene) { MakeCanvas(scene); }

}  // namespace scenes
