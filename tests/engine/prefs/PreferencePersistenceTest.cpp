// The engine saves and flushes the preference store when the application pauses, loses
// focus or quits, as the platform's store does; resuming and gaining focus do not.

#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/FaultyStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class EnginePersistsPreferences : public testing::PrefsFolderTest {};

TEST_F(EnginePersistsPreferences, OnPauseFocusLossAndQuit) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> event;
    bool flushes;
  };
  const Case cases[] = {
      {"pause", [](Engine& engine) { engine.PostSuspend(true); }, true},
      {"focus lost", [](Engine& engine) { engine.PostFocus(false); }, true},
      {"quit", [](Engine&) { Application::Quit(); }, true},
      {"resume", [](Engine& engine) { engine.PostSuspend(false); }, false},
      {"focus gained", [](Engine& engine) { engine.PostFocus(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(SaveFolder());
    fs::create_directories(SaveFolder());
    testing::FaultyStorage storage(SaveFolder().string());
    auto store = PreferenceStore::Open(DbPath());
    Engine engine;
    engine.SetPreferences(store.get());
    store->SetInt("Cash", 6000);
    // A write that could not be saved: the event must save it too.
    storage.SetDiskFull(true);
    store->SetString("Big", std::string(64 * 1024, 'b'));
    storage.SetDiskFull(false);

    c.event(engine);
    engine.StepFrames(1);
    store->WaitUntilFlushed();
    // Flushed means in the main file: a copy of it alone holds the values.
    const fs::path copy = dir_ / "copy.db";
    fs::remove(copy);
    fs::copy_file(DbPath(), copy);
    auto copied = PreferenceStore::Open(copy.string());
    EXPECT_EQ(copied->HasKey("Cash"), c.flushes);
    EXPECT_EQ(copied->HasKey("Big"), c.flushes);
  }
}

}  // namespace
}  // namespace engine
