// The player's sound expectations, its "sounds" screen section and its named messages, on a
// small scene of their own.
#include "app/Player.h"
#include "app/PlayerOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneBehaviour.h"
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::testing {
namespace {

// Receives the scripts' messages. Its results can be seen from outside: the song's state through
// the sound expectations, the arguments through the text "Said".
class JukeboxLogic : public engine::SceneBehaviour {
 public:
  void PlaySong() {
    if (auto* s = song.Get()) s->Play();
  }
  void Say(std::string words) {
    if (auto* t = said.Get()) t->SetValue(words);
  }
  // Adds a word to the number, so the text proves that the int version was called: 7 gives "7
  // times".
  void Count(int n) {
    if (auto* t = said.Get()) t->SetValue(std::to_string(n) + " times");
  }
  const engine::MethodTable& ExposedMethods() const override {
    // Built on the first call and shared by all objects of this class. The names are what a script
    // writes after "message"; a method that is not listed here cannot be reached by one.
    static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                                 .Method("PlaySong", &JukeboxLogic::PlaySong)
                                                 .Method("Say", &JukeboxLogic::Say)
                                                 .Method("Count", &JukeboxLogic::Count);
    return table;
  }

  engine::Handle<engine::AudioSource> song;
  engine::Handle<engine::Text> said;
};

void RegisterJukebox(engine::Engine& engine) {
  engine.RegisterScene("Jukebox", [](engine::Scene& scene) {
    engine::SceneObject& box = scene.CreateObject("Jukebox");
    JukeboxLogic& logic = box.AddComponent<JukeboxLogic>();
    // The two flags leave the song silent at load and make it loop, which the screen prints as
    // "(looping)".
    logic.song = box.AddComponent<engine::AudioSource>(engine::AudioClip{"song", 10.0}, false, true);
    // A second sound on a child object, addressed as Jukebox/Chime. It is never started, so it
    // must not appear among the sounds playing.
    scenes::MakeAudio(box, "Chime", "chime", 0.5);
    logic.said = scenes::MakeText(scenes::MakeCanvas(scene), "Said");
  });
}

struct JukeboxRun {
  int status;
  std::string output;
};

// Each run gets its own scene and its own output, so the scripts do not affect each other.
JukeboxRun RunJukebox(const std::string& script) {
  PlayerOptions options;
  options.register_scenes = RegisterJukebox;
  options.first_scene = "Jukebox";
  std::istringstream in(script);
  std::ostringstream out;
  const int status = RunScript(options, in, out);
  return {status, out.str()};
}

// Reports the missing text together with the whole output and lets the test go on, so one run can
// show several mistakes.
void ExpectPrinted(const JukeboxRun& run, const std::string& text) {
  EXPECT_NE(run.output.find(text), std::string::npos) << "missing: " << text << "\n" << run.output;
}

TEST(SoundCommandsTest, ExpectationsOnASoundAndTheSoundsSection) {
  const JukeboxRun run = RunJukebox(
      "expect stopped Jukebox\n"
      "expect playing Jukebox\n"
      "expect clip Jukebox song\n"
      "expect clip Jukebox/Chime song\n"
      "screen\n"
      "message Jukebox PlaySong\n"
      "expect playing Jukebox\n"
      "expect stopped Jukebox/Chime\n"
      "screen\n"
      "expect playing Canvas/Said\n");
  EXPECT_EQ(run.status, 2);
  ExpectPrinted(run, "ok: stopped Jukebox\n");
  ExpectPrinted(run, "FAILED line 2: playing Jukebox — found stopped\n");
  ExpectPrinted(run, "ok: clip Jukebox song\n");
  ExpectPrinted(run, "FAILED line 4: clip Jukebox/Chime song — found chime\n");
  ExpectPrinted(run, "          sounds: none\n");
  ExpectPrinted(run, "ok: playing Jukebox\n");
  ExpectPrinted(run, "          sounds:\n            Jukebox: song (looping), loudness 1\n");
  // A wrong state is a failed expectation, but an object without any sound is a script error,
  // which turns the status from 1 into 2.
  ExpectPrinted(run, "error line 10: Canvas/Said has no sound\n");
  ExpectPrinted(run, "done: 4 expectations passed, 2 failed, 1 script errors");
}

TEST(MessageCommandsTest, ArgumentsGoAsNumbersOrTextsAndMistakesAreScriptErrors) {
  // Each good message is followed by an expectation on the text it sets. The last four are
  // mistakes: an argument of the wrong type, a missing argument, an unknown name, and an object
  // that does not take the message.
  const JukeboxRun run = RunJukebox(
      "message Jukebox Say \"hello there\"\n"
      "expect text Said \"hello there\"\n"
      "message Jukebox Count 7\n"
      "expect text Said \"7 times\"\n"
      "message Jukebox Say 42\n"  // no number taker: the text "42"
      "expect text Said \"42\"\n"
      "message Jukebox Count many\n"
      "message Jukebox Count\n"
      "message Jukebox Dance\n"
      "message Canvas Say hi\n");
  EXPECT_EQ(run.status, 2);
  ExpectPrinted(run, "ok: text Said \"hello there\"\n");
  ExpectPrinted(run, "ok: text Said \"7 times\"\n");
  ExpectPrinted(run, "ok: text Said \"42\"\n");
  ExpectPrinted(run, "error line 7: cannot message Jukebox: \"Count\" cannot take string \"many\"\n");
  ExpectPrinted(run, "error line 8: cannot message Jukebox: \"Count\" cannot take no argument\n");
  ExpectPrinted(run, "error line 9: no behaviour of Jukebox takes the message \"Dance\"\n");
  // Say exists on the Jukebox, but a message goes only to the behaviours of the object that is
  // named, so Canvas does not take it.
  ExpectPrinted(run, "error line 10: no behaviour of Canvas takes the message \"Say\"\n");
}

}  // namespace
}  // namespace app::testing
