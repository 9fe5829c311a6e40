#pragma once
// The behaviour of every loading panel: when the panel is first shown it cycles the title
// colour, counts from startNumber to endNumber ("1 %" … "100 %") while the loading sound
// plays, and rotates the tips. The counter is cosmetic: it is not tied to any real loading.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class Loading : public engine::SceneBehaviour {
 public:
  int startNumber = 1;
  int endNumber = 100;
  engine::Handle<engine::Text> loadingText;       // required
  engine::Handle<engine::Image> titleImg;         // required
  engine::Handle<engine::Text> tipTextComponent;  // optional
  std::vector<std::string> tips;
  float tipChangeInterval = 3.0f;
  bool showBouncingTips = true;
  engine::Handle<engine::AudioSource> loadingSound;  // optional

  void Start() override;
  // The title's colour cycle runs only while its object is enabled.
  void OnDisabled() override;

 private:
  engine::TimedRoutine TitleColorChange();
  engine::TimedRoutine CountNumbers();
  engine::TimedRoutine ChangeTips();

  int currentTipIndex = 0;
};

}  // namespace game
