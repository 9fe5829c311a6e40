// Scenes whose content has not been built yet: an empty canvas each, so the chain loads.
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildLoadData(engine::Scene& scene) { MakeCanvas(scene); }
void BuildSplash(engine::Scene& scene) { MakeCanvas(scene); }
void BuildMainMenu(engine::Scene& scene) { MakeCanvas(scene); }
void BuildModeSelection(engine::Scene& scene) { MakeCanvas(scene); }
void BuildOpenWorld(engine::Scene& scene) { MakeCanvas(scene); }
void BuildDesertDrive(engine::Scene& scene) { MakeCanvas(scene); }

}  // namespace scenes
