/*
 * Checks how a path in a script finds its object, and which taps and slides are refused. The
 * resolver tests call PathResolver directly on an engine with the Menu scene loaded and a small
 * tree in the persistent scene. The tap test plays a whole script through the player, where a
 * failed lookup or a refused tap becomes a numbered script error.
 */
#include "app/PathResolver.h"
#include "app/ScriptError.h"
#include "PlayerTestScenes.h"

#include <gtest/gtest.h>

#include <string>

namespace app::testing {
namespace {

class PathResolverTest : public ::testing::Test {
 protected:
  PathResolverTest() {
    RegisterTestScenes(engine_);
    engine_.LoadSceneNow("Menu");
    // Gives the persistent scene objects of its own, so that lookups have two trees to search.
    engine_.PersistentScene().CreateObject("Hud").CreateChild("Banner");
  }
  // Compares by display path, which leaves out the loaded scene's name but keeps
  // PersistAcrossScenes.
  std::string Resolved(const std::string& path) { return paths_.DisplayPath(paths_.Resolve(path)); }
  std::string ErrorOf(const std::string& path) {
    try {
      paths_.Resolve(path);
    } catch (const ScriptError& e) {
      return e.what();
    }
    // No error text equals this, so a path that resolves against expectation shows up as a plain
    // mismatch.
    return "(resolved)";
  }

  engine::Engine engine_;
  // Built from engine_, so it must stay declared after it: members are initialised in order of
  // declaration.
  PathResolver paths_{engine_};
};

TEST_F(PathResolverTest, ResolvesScenePathsRootPathsAndUniqueNames) {
  // A path may start at the scene's name, at a root object or at any object further down, as long
  // as one object matches. "GoButton/Label" works although "Label" alone is ambiguous, since its
  // parent settles which one is meant.
  const struct {
    const char* path;
    const char* object;
  } cases[] = {
      {"Menu/Canvas/GoButton", "Canvas/GoButton"},
      {"Canvas/GoButton", "Canvas/GoButton"},
      {"GoButton", "Canvas/GoButton"},
      {"CloseButton", "Canvas/Panel/CloseButton"},  // hidden objects are found too
      {"Panel/CloseButton", "Canvas/Panel/CloseButton"},
      {"GoButton/Label", "Canvas/GoButton/Label"},
      {"PersistAcrossScenes/Hud/Banner", "PersistAcrossScenes/Hud/Banner"},
      {"Hud/Banner", "PersistAcrossScenes/Hud/Banner"},
      {"Banner", "PersistAcrossScenes/Hud/Banner"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolved(c.path), c.object) << c.path;
}

TEST_F(PathResolverTest, NamesNothingOrSeveralAreErrors) {
  EXPECT_EQ(ErrorOf("Nothing"), "\"Nothing\" names nothing in the scene \"Menu\" or PersistAcrossScenes");
  EXPECT_EQ(ErrorOf("Menu/Canvas/Nothing"),
            "\"Menu/Canvas/Nothing\" names nothing in the scene \"Menu\" or PersistAcrossScenes");
  EXPECT_EQ(ErrorOf("Canvas//GoButton"), "bad path \"Canvas//GoButton\": empty name between slashes");
  const std::string ambiguous = ErrorOf("Label");
  // rfind from position 0 tests only the start of the message, so more labels in the test scene do
  // not break it.
  EXPECT_EQ(ambiguous.rfind("\"Label\" is ambiguous: Canvas/GoButton/Label, Canvas/LockedButton/Label, ", 0), 0u)
      << ambiguous;
}

TEST(TapTest, ATapThatAPersonCouldNotMakeIsAScriptError) {
  const ScriptRun run = RunTestScript(
      "tap LockedButton\n"
      "tap CloseButton\n"
      "tap Status\n"
      "tap Label\n"
      "tap Nowhere\n"
      "slide Volume 2\n"
      "slide Panel 0.5\n"
      "tap GoButton\n"
      "tap CloseButton\n"
      "expect hidden Panel\n"
      "tap LockedButton\n");
  EXPECT_EQ(run.status, 2) << run.output;
  for (const char* line : {
           "error line 1: cannot tap Canvas/LockedButton: it is not interactable\n",
           "error line 2: cannot tap Canvas/Panel/CloseButton: it is hidden\n",
           "error line 3: cannot tap Canvas/Status: it has no button\n",
           "error line 4: \"Label\" is ambiguous: ",
           "error line 5: \"Nowhere\" names nothing",
           "error line 6: cannot slide Canvas/Volume to 2: its range is 0 to 1\n",
           "error line 7: cannot slide Canvas/Panel: it has no slider\n",
           "ok: hidden Panel\n",
           "done: 1 expectations passed, 0 failed, 7 script errors",
       }) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // Once the go button has made it interactable, the locked button takes taps.
  EXPECT_EQ(run.output.find("error line 11"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace app::testing
