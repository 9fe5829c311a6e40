/*
 * Looks the renderer up once in Start, then sets one material's texture offset from the clock. The
 * offset is computed afresh rather than added up, so a skipped frame leaves no drift.
 */
#include "game/scene/UVscroll.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void UVscroll::Start() { rend = Owner().GetComponent<engine::Renderer>(); }

void UVscroll::OnFrame() {
  engine::Renderer* renderer = rend.Get();
  if (!renderer) return WarnOnce("there is no renderer on its object");
  std::vector<engine::Material>& materials = renderer->Materials();
  if (materialId < 0 || materialId >= static_cast<int>(materials.size())) {
    return WarnOnce("its materialId is not one of the renderer's materials");
  }
  const float t = static_cast<float>(engine::GameTime::Now());
  materials[static_cast<size_t>(materialId)].SetTextureOffset("_MainTex", glm::vec2(t * scrollSpeedX, t * scrollSpeedY));
}

void UVscroll::WarnOnce(const char* why) {
  // Both reasons share this flag, so only the first problem met is logged.
  if (warned_) return;
  warned_ = true;
  engine::Log::Warning("UVscroll on {} scrolls nothing: {}", Owner().Path(), why);
}

}  // namespace game
