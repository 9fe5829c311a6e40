/*
 * Works out on demand whether an effect is playing, by comparing the scaled clock with the start
 * time Play stored.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  started_at_ = GameTime::Now();
}

bool ParticleSystem::IsPlaying() const {
  if (!playing_ || !Owner().ActiveInHierarchy()) return false;
  return loop_ || !Engine::Current().GetClock().Reached(started_at_ + duration_);
}

}  // namespace engine
