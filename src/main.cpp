// Until the headless player exists: boot the first scene and step the engine for a while.
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "scenes/SceneCatalog.h"

#include <cstdio>

int main() {
  engine::ConsoleLogSink console;
  engine::Log::AddSink(&console);
  engine::Engine engine;
  scenes::RegisterGameScenes(engine);
  if (!engine.LoadSceneNow(scenes::kFirstScene)) return 1;
  engine.StepSeconds(10);
  std::printf("scene %s after %.2f s\n", std::string(engine.ActiveSceneName()).c_str(), engine.GetClock().Now());
  engine::Log::RemoveSink(&console);
  return 0;
}
