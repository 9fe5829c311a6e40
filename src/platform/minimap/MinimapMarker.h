#pragma once
// The minimap package's marker: puts its object on the minimap. A marker has an active
// flag (whether it is on the map at all) and can be shown and hidden; it appears on the map
// while it is active, shown, and on an object active in the hierarchy.

#include "engine/scene/Component.h"

namespace platform {

class MinimapMarker : public engine::Component {
 public:
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool IsActive() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // Whether the map shows it now.
  bool IsShown() const;

 private:
  bool active_ = true;
  bool shown_ = true;
};

}  // namespace platform
