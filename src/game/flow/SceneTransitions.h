#pragma once
// The timed scene changes of the game, shared by the screens that make them. Each is a
// routine of the behaviour that starts it and dies with it (and so with its scene).

#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

// Waits `seconds` of scaled time, then loads the scene.
engine::TimedRoutine LoadSceneAfter(double seconds, std::string sceneName);

// The transition out of mode selection and out of the game modes: the medium rectangle at
// once, an interstitial after 3 s, the rectangle hidden 4 s later, then the scene. Every ad
// step makes the ads guard's test afresh; the waits and the load happen in every case.
engine::TimedRoutine LoadSceneBetweenAds(std::string sceneName);

// Forever: a random opaque colour (hue 0 … 1, saturation and value 0.5 … 1) every 0.1 s.
engine::TimedRoutine CycleTitleColor(engine::Handle<engine::Image> title);

}  // namespace game
