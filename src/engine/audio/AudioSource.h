#pragma once
// A sound player: one clip with a length, play from the start, stop, is-playing and a
// volume that the global MasterVolume scales. Playback advances in unscaled time, so a
// paused game (time scale 0) does not stop a sound that is already playing.
//
// A one-shot plays another clip once over whatever the source plays, without replacing its
// clip (a warning beep from the source that plays the warnings); several may overlap. The
// source counts as playing while its clip or any one-shot plays; Stop ends them all.

#include "engine/scene/SceneBehaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  double length_seconds = 1.0;
};

class AudioSource : public SceneBehaviour {
 public:
  AudioSource() = default;
  explicit AudioSource(std::optional<AudioClip> clip, bool play_on_start = false, bool loop = false)
      : clip_(std::move(clip)), play_on_start_(play_on_start), loop_(loop) {}

  const std::optional<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::optional<AudioClip> clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnStart() const { return play_on_start_; }

  // Plays the clip from its start, restarting it when it is playing; nothing without a
  // clip or on an inactive object.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_ || !one_shots_.empty(); }
  // Whether its own clip plays (one-shots aside).
  bool ClipPlaying() const { return playing_; }
  double PlaybackSeconds() const { return position_; }
  // Plays `clip` once from its start, beside what plays; nothing on an inactive object.
  void PlayOneShot(const AudioClip& clip);
  struct OneShot {
    AudioClip clip;
    double position = 0;
  };
  // The one-shots playing now, oldest first.
  const std::vector<OneShot>& OneShots() const { return one_shots_; }
  // Volume times the MasterVolume: what the listener hears.
  float Loudness() const;

  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  std::optional<AudioClip> clip_;
  bool play_on_start_ = false;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playing_ = false;
  double position_ = 0;
  std::vector<OneShot> one_shots_;
};

}  // namespace engine
