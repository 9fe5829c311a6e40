/*
 * Hands the engine six pairs of scene name and builder; kFirstScene has to match one of these
 * names, as "LoadData" does.
 */
#include "scenes/SceneCatalog.h"

#include "scenes/SceneBuilders.h"

namespace scenes {

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene("LoadData", BuildLoadData);
  engine.RegisterScene("Splash", BuildSplash);
  engine.RegisterScene("MainMenu", BuildMainMenu);
  engine.RegisterScene("ModeSelection", BuildModeSelection);
  engine.RegisterScene("OpenWorld", BuildOpenWorld);
  engine.RegisterScene("DesertDrive", BuildDesertDrive);
}

}  // namespace scenes
