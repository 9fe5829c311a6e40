#pragma once
// Relays three animation events of its object's clips (calls by name from the clips) to
// three lists.

#include "engine/core/EditorEvent.h"
#include "engine/scene/SceneBehaviour.h"

namespace game {

class AnimationEventCalling : public engine::SceneBehaviour {
 public:
  // Set by the scene.
  engine::EditorEvent<> onStartAnim;
  engine::EditorEvent<> afterStartEvent;
  engine::EditorEvent<> OnEndAnim;

  // Named by the clips' events.
  void EventOnStartAnimation() { onStartAnim.Invoke(); }
  void EventafterStartEventAnimation() { afterStartEvent.Invoke(); }
  void EventOnEndAnimation() { OnEndAnim.Invoke(); }

  const engine::MethodTable& ExposedMethods() const override;
};

}  // namespace game
