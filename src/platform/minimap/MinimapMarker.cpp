/*
 * Decides whether the marker and its object currently allow display on the map.
 */
#include "platform/minimap/MinimapMarker.h"

#include "engine/scene/SceneObject.h"

namespace platform {

bool MinimapMarker::IsShown() const { return active_ && shown_ && Owner().ActiveInHierarchy(); }

}  // namespace platform
