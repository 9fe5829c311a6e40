/*
 * Advances the playing clip by the frame's seconds and sends its events, by method name, to the
 * animator's object. Play only sets the state that the next OnFrame works from, and a null
 * playing_ means there is nothing to advance. The bools and layer weights are plain storage here
 * and do not affect the clip.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A layer count below 1 still makes one layer, so that layer 0 exists for the write below.
Animator::Animator(std::vector<AnimationClip> clips, int layers)
    : clips_(std::move(clips)), layer_weights_(static_cast<size_t>(std::max(1, layers)), 0.0f) {
  layer_weights_[0] = 1.0f;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    bools_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  return layer_weights_[static_cast<size_t>(layer)];
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is refused too, which keeps its weight at 1.
  if (layer <= 0 || layer >= LayerCount()) return;
  layer_weights_[static_cast<size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::Play(std::string_view clip) {
  auto it = std::find_if(clips_.begin(), clips_.end(), [&](const AnimationClip& c) { return c.name == clip; });
  if (it == clips_.end()) return false;
  // Points into clips_, so that vector must not grow or be reordered while a clip plays.
  playing_ = &*it;
  clip_time_ = 0;
  just_started_ = true;
  return true;
}

std::string_view Animator::PlayingClip() const { return playing_ ? std::string_view(playing_->name) : ""; }

void Animator::Start() {
  if (!playOnStart.empty() && !Play(playOnStart)) Log::Warning("Animator on {} has no clip \"{}\" to play", Owner().Path(), playOnStart);
}

void Animator::OnFrame() {
  if (!playing_) return;
  const AnimationClip& clip = *playing_;
  const double from = clip_time_;
  const double to = from + GameTime::FrameSeconds();
  // The window of a frame normally leaves out its start, which the previous frame covered; the
  // first frame includes it, or an event at time 0 would be missed.
  const bool include_from = just_started_;
  just_started_ = false;
  // A looping clip with no length stays in this branch, because fmod by zero below would give NaN.
  if (to < clip.length || (clip.loop && clip.length <= 0)) {
    clip_time_ = to;
    FireEvents(clip, from, to, include_from);
    return;
  }
  // With length 1.0, time 0.9 and a frame of 0.2, this covers events after 0.9 up to 1.0; a
  // looping clip then covers 0 to 0.1.
  FireEvents(clip, from, clip.length, include_from);
  if (!clip.loop) {
    playing_ = nullptr;
    clip_time_ = clip.length;
    return;
  }
  clip_time_ = std::fmod(to, clip.length);
  FireEvents(clip, 0, clip_time_, true);
}

void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool include_from) {
  // By index and through a handle: a method may play another clip or destroy this object.
  const Handle<Animator> self(this);
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEvent& event = clip.events[i];
    const bool after_from = include_from ? event.time >= from : event.time > from;
    if (!after_from || event.time > to) continue;
    NamedMessage(Owner(), event.method);
    if (!self || playing_ != &clip) return;
  }
}

}  // namespace engine
