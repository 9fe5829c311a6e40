/*
 * Playback is simulated by counting time. Play resets the position, and OnFrame moves the clip and
 * its one-shots on by the unscaled frame time until they reach their lengths. Disabling the source
 * stops it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace engine {

void AudioSource::Play() {
  if (!clip_ || !IsActiveAndEnabled()) return;
  playing_ = true;
  position_ = 0;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  one_shots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
  if (!IsActiveAndEnabled()) return;
  one_shots_.push_back(OneShot{clip, 0});
}

float AudioSource::Loudness() const { return volume_ * MasterVolume::Get(); }

void AudioSource::OnEnabled() {
  if (play_on_start_) Play();
}

void AudioSource::OnFrame() {
  // One-shots advance before the return below, so they run out even when the clip is not playing.
  if (!one_shots_.empty()) {
    const double step = GameTime::UnscaledFrameSeconds();
    std::erase_if(one_shots_, [step](OneShot& shot) {
      shot.position += step;
      return shot.position >= shot.clip.length_seconds;
    });
  }
  if (!playing_ || !clip_) return;
  position_ += GameTime::UnscaledFrameSeconds();
  if (position_ < clip_->length_seconds) return;
  // Subtracting keeps the overshoot: a 1.0 s loop at 1.25 continues from 0.25. A zero length would
  // subtract nothing forever, so it stops instead.
  if (loop_ && clip_->length_seconds > 0) {
    while (position_ >= clip_->length_seconds) position_ -= clip_->length_seconds;
  } else {
    Stop();
  }
}

void AudioSource::OnDisabled() { Stop(); }

}  // namespace engine
