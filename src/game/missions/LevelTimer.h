#pragma once
// The mission countdown: one time limit for every level, shown as minutes and seconds, a
// warning sound while fewer than 30 s remain, and, when the time is up, the car being driven
// frozen with its engine off and the mission failed. It runs only between ResumeT and PauseT
// (or its expiry), on scaled time.
//
// Choice: once a mission has ended (won, lost, wasted, left for another level: EndMission),
// the countdown stays stopped until the next level's cut-scene has ended
// (AfterTimeLineEventCall). Otherwise a ResumeT that comes late
// (the objective panel closed just after the win) would run it again and its expiry would
// put the lose panel over the win panel at time scale 0. During a mission, a ResumeT on a
// countdown at 0 runs it and fails the mission on the next frame.

#include "engine/audio/AudioSource.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/ui/Widgets.h"

namespace game {

class LevelTimer : public engine::SceneBehaviour {
 public:
  // Below this many seconds left, the warning sound plays.
  static constexpr float kWarningSeconds = 30.0f;

  // Set by the scene.
  engine::EditorEvent<> afterTimeLineEvent;  // fired when a level's cut-scene has ended
  engine::Handle<engine::Text> timerText;
  float timeValue = 0.0f;  // the time limit, in seconds
  engine::Handle<engine::AudioSource> timerSound;

  void Start() override;
  // The countdown step.
  void OnFrame() override;

  // The limit reloaded and shown; the countdown's running flag is left as it is.
  void InitializeValue();
  // "mm:ss"; a negative or NaN value shows 00:00, a huge one is held at the largest figure.
  void displayTime(float timeToDisplay);
  void PauseT();
  void ResumeT();
  // The countdown free to run again (the new level's objective resumes it), its background
  // shown, then afterTimeLineEvent fired.
  void AfterTimeLineEventCall();

  // The mission has ended: the countdown stops and ignores ResumeT until the next level's
  // cut-scene has ended.
  void EndMission();
  // A level starts: the limit reloaded (InitializeValue).
  void PrepareLevel();

  bool Running() const { return startTimer; }
  float Remaining() const { return timerGivenValue; }

  const engine::MethodTable& ExposedMethods() const override;

 private:
  void PlayWarningIfDue();
  void StopWarning();

  bool startTimer = false;
  float timerGivenValue = 0.0f;
  bool missionEnded_ = false;
};

}  // namespace game
