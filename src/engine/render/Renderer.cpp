/*
 * Stores texture offsets by property name and combines a renderer's own flag with its object's
 * active state.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/SceneObject.h"

namespace engine {

glm::vec2 Material::TextureOffset(std::string_view property) const {
  // The map's transparent comparison looks up the string_view without building a string.
  auto it = offsets_.find(property);
  return it == offsets_.end() ? glm::vec2(0.0f) : it->second;
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
  auto it = offsets_.find(property);
  if (it == offsets_.end()) {
    offsets_.emplace(std::string(property), offset);
  } else {
    it->second = offset;  // no allocation on the per-frame path
  }
}

bool Renderer::IsVisible() const { return enabled_ && Owner().ActiveInHierarchy(); }

}  // namespace engine
