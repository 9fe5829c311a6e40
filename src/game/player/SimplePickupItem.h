#pragma once
// Something the pickup ray offers: tagged "Pick" or "Drop" it gets the pickup button, and a
// click runs its OnPickup list (set in the scene); tagged "Car" it offers the car's enter
// button instead.

#include "engine/core/EditorEvent.h"
#include "engine/scene/SceneBehaviour.h"

namespace game {

class SimplePickupItem : public engine::SceneBehaviour {
 public:
  engine::EditorEvent<> OnPickup;

  void PickupItem() { OnPickup.Invoke(); }

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
