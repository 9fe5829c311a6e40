#pragma once
// A particle effect: played, stopped, playing. A looping effect plays until stopped; one
// that does not loop stops by itself `duration` seconds of scaled time after it was played.
// An effect on an inactive object does not play.

#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  explicit ParticleSystem(double duration = 2.0, bool loop = false) : duration_(duration), loop_(loop) {}

  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const;
  double Duration() const { return duration_; }
  bool Loops() const { return loop_; }

 private:
  double duration_;
  bool loop_;
  bool playing_ = false;
  double started_at_ = 0;
};

}  // namespace engine
