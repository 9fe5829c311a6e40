// What a person hears: expectations on a sound player and the "sounds" section of screen.
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "engine/audio/AudioSource.h"

#include <fmt/format.h>

namespace app {

namespace {

using Args = std::vector<std::string>;

// An object without a sound is a mistake in the script and throws, unlike a sound in the wrong
// state, which is a failed expectation. Callers can use the reference without a check.
const engine::AudioSource& SoundAt(Player& player, const std::string& path) {
  const engine::SceneObject& object = player.Paths().Resolve(path);
  const auto* sound = object.GetComponent<engine::AudioSource>();
  if (!sound) throw ScriptError(fmt::format("{} has no sound", player.Paths().DisplayPath(object)));
  return *sound;
}

std::string PlayingState(const engine::AudioSource& sound) { return sound.IsPlaying() ? "playing" : "stopped"; }

// Serves both `expect playing` and `expect stopped`; `wanted` picks the state to compare with and
// the word in the message.
void ExpectPlaying(Player& player, const Args& args, bool wanted) {
  const engine::AudioSource& sound = SoundAt(player, args[0]);
  player.Expect(sound.IsPlaying() == wanted, fmt::format("{} {}", wanted ? "playing" : "stopped", args[0]),
                PlayingState(sound));
}

void ExpectClip(Player& player, const Args& args) {
  const engine::AudioSource& sound = SoundAt(player, args[0]);
  const auto& clip = sound.Clip();
  // The clip may be absent, so it is tested before its name is read. A missing clip fails the
  // expectation with "no clip" and does not throw.
  player.Expect(clip && clip->name == args[1], fmt::format("clip {} {}", args[0], args[1]),
                clip ? clip->name : "no clip");
}

// Every sound playing now, in the order the scenes made them.
std::vector<std::string> PlayingSounds(Player& player) {
  std::vector<std::string> lines;
  for (const engine::SceneBehaviour* behaviour : player.Engine().Behaviours()) {
    const auto* sound = dynamic_cast<const engine::AudioSource*>(behaviour);
    if (!sound || !sound->IsPlaying()) continue;
    const std::string path = player.Paths().DisplayPath(sound->Owner());
    // One source can give several lines: its own clip and each one-shot are listed apart. A
    // looping clip with two one-shots over it makes three lines, all with the loudness of the
    // source.
    if (sound->ClipPlaying()) {
      lines.push_back(fmt::format("{}: {}{}, loudness {}", path, sound->Clip() ? sound->Clip()->name : "(no clip)",
                                  sound->Loop() ? " (looping)" : "", sound->Loudness()));
    }
    for (const engine::AudioSource::OneShot& shot : sound->OneShots()) {
      lines.push_back(fmt::format("{}: {} (once), loudness {}", path, shot.clip.name, sound->Loudness()));
    }
  }
  return lines;
}

}  // namespace

// The two numbers in each entry are the fewest and the most arguments. The handlers read args[0]
// and args[1] without checking the size, so these numbers must match what they read.
void RegisterSoundCommands(CommandRegistry& commands, ScreenSections& sections) {
  commands.Add({"expect playing", "expect playing PATH", "the object's sound is playing", 1, 1,
                [](Player& p, const Args& a) { ExpectPlaying(p, a, true); }});
  commands.Add({"expect stopped", "expect stopped PATH", "the object's sound is not playing", 1, 1,
                [](Player& p, const Args& a) { ExpectPlaying(p, a, false); }});
  commands.Add({"expect clip", "expect clip PATH NAME", "the object's sound holds the clip NAME (playing or not)", 2, 2,
                ExpectClip});
  // When nothing plays, the list is empty and the printout shows "sounds: none".
  sections.Add({"sounds", PlayingSounds});
}

}  // namespace app
