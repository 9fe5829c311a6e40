#pragma once
// What draws an object: an enabled flag and the object's own material copies. Headless, it
// draws nothing; the flags and texture offsets are what scene code switches and tests read.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material {
 public:
  explicit Material(std::string name = "Default") : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  // The offset of a texture property ("_MainTex"); (0, 0) until set.
  glm::vec2 TextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const glm::vec2& offset);

 private:
  std::string name_;
  std::map<std::string, glm::vec2, std::less<>> offsets_;
};

class Renderer : public Component {
 public:
  explicit Renderer(std::vector<Material> materials = {Material()}) : materials_(std::move(materials)) {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled and on an object active in the hierarchy.
  bool IsVisible() const;

  // The object's own copies: changing one changes this renderer only.
  std::vector<Material>& Materials() { return materials_; }
  const std::vector<Material>& Materials() const { return materials_; }

 private:
  bool enabled_ = true;
  std::vector<Material> materials_;
};

}  // namespace engine
