#pragma once
// An object's animation state: bool parameters, layer weights and the clip playing now.
// A clip's events call a method by name (a NamedMessage to the animator's object) when the
// clip's time passes theirs; clips run on scaled time, so they stand still at time scale 0.
// Headless, nothing is posed: the parameters, weights and events are what game code uses.

#include "engine/scene/SceneBehaviour.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationEvent {
  double time = 0;     // seconds into the clip
  std::string method;  // called on the animator's object
};

struct AnimationClip {
  std::string name;
  double length = 1.0;
  bool loop = false;
  std::vector<AnimationEvent> events;
};

class Animator : public SceneBehaviour {
 public:
  explicit Animator(std::vector<AnimationClip> clips = {}, int layers = 1);

  // The clip that starts before the animator's first frame; none when empty.
  std::string playOnStart;

  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);

  // Layer 0 always weighs 1; an index outside the layers is ignored (weight 0).
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  int LayerCount() const { return static_cast<int>(layer_weights_.size()); }

  // Starts the named clip from its beginning; false (and nothing changes) when there is none.
  bool Play(std::string_view clip);
  // The clip playing now, or empty; a clip that does not loop ends at its length.
  std::string_view PlayingClip() const;
  double ClipTime() const { return clip_time_; }

  void Start() override;
  void OnFrame() override;

 private:
  void FireEvents(const AnimationClip& clip, double from, double to, bool include_from);

  std::vector<AnimationClip> clips_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<float> layer_weights_;
  const AnimationClip* playing_ = nullptr;
  double clip_time_ = 0;
  bool just_started_ = false;
};

}  // namespace engine
