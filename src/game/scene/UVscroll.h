#pragma once
// Scrolls the main texture ("_MainTex") of one material of its object's renderer: the
// offset is the game's scaled time since start times the speeds, so it stops while the game
// is paused, and the frame rate does not change the speed. The offset is not wrapped.
//
// Choice: a materialId outside the renderer's materials, or no renderer on the object,
// scrolls nothing and logs one warning.

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneBehaviour.h"

namespace game {

class UVscroll : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  int materialId = 0;         // index in the renderer's own materials
  float scrollSpeedX = 0.5f;  // texture widths per second along u
  float scrollSpeedY = 0.5f;  // texture heights per second along v

  void Start() override;
  void OnFrame() override;

 private:
  void WarnOnce(const char* why);

  engine::Handle<engine::Renderer> rend;
  bool warned_ = false;
};

}  // namespace game
