#pragma once
// One builder per scene; each does what the editor does for that scene.

#include "engine/scene/Scene.h"

namespace scenes {

void BuildLoadData(engine::Scene& scene);
void BuildSplash(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildModeSelection(engine::Scene& scene);
void BuildOpenWorld(engine::Scene& scene);
void BuildDesertDrive(engine::Scene& scene);

}  // namespace scenes
