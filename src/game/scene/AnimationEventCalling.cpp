/*
 * Publishes the three relay methods under the names by which clip events call them.
 */
#include "game/scene/AnimationEventCalling.h"

namespace game {

const engine::MethodTable& AnimationEventCalling::ExposedMethods() const {
  // The strings must match the names stored in the clips, so renaming one here breaks that link.
  static const engine::MethodTable table =
      engine::MethodTable(&SceneBehaviour::BaseMethods())
          .Method("EventOnStartAnimation", &AnimationEventCalling::EventOnStartAnimation)
          .Method("EventafterStartEventAnimation", &AnimationEventCalling::EventafterStartEventAnimation)
          .Method("EventOnEndAnimation", &AnimationEventCalling::EventOnEndAnimation);
  return table;
}

}  // namespace game
