/*
 * Counts a time limit down frame by frame and writes it to a text. Two flags steer it: startTimer
 * lets OnFrame count, and missionEnded_ makes ResumeT do nothing until AfterTimeLineEventCall
 * clears it. Expiry freezes the car, reports the failure and leaves both flags in their stopped
 * state.
 */
#include "game/missions/LevelTimer.h"

#include "engine/core/Engine.h"
#include "game/missions/MissionScene.h"
#include "game/modes/GMOpenWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>

namespace game {

namespace {

// The figure shown for any time at or beyond this many minutes.
constexpr double kMostMinutes = INT_MAX;

}  // namespace

void LevelTimer::Start() { InitializeValue(); }

void LevelTimer::InitializeValue() {
  timerGivenValue = timeValue;
  displayTime(timerGivenValue);
}

void LevelTimer::PrepareLevel() { InitializeValue(); }

void LevelTimer::displayTime(float timeToDisplay) {
  float t = timeToDisplay;
  // NaN needs its own test because every ordering comparison with it is false.
  if (std::isnan(t) || t < 0.0f) t = 0.0f;
  // Brings positive infinity down to a finite value, since fmod of infinity is NaN and could not
  // be converted to an int.
  if (t > std::numeric_limits<float>::max()) t = std::numeric_limits<float>::max();
  // The cap keeps the later cast to int in range. For 125.7 s the minutes are floor(2.095) = 2 and
  // the seconds floor(5.7) = 5, shown as 02:05.
  const double minutes = std::min(std::floor(static_cast<double>(t) / 60.0), kMostMinutes);
  const float seconds = std::floor(std::fmod(t, 60.0f));
  // "{0:00}:{1:00}": each at least two digits, more when needed.
  char buffer[32];
  // The longest result is ten digits, a colon and two digits, so 32 characters suffice. No
  // terminator is written; end.out marks where the text stops.
  const auto end = fmt::format_to_n(buffer, std::size(buffer), "{:02}:{:02}", static_cast<int>(minutes),
                                    static_cast<int>(seconds));
  if (engine::Text* text = timerText.Get()) text->SetValue(std::string_view(buffer, end.out));
}

void LevelTimer::OnFrame() {
  if (!startTimer) return;
  // The frame that uses up the time does not fail the mission. With 0.01 s left and a 0.02 s frame
  // the value becomes -0.01, shown as 00:00, and the next frame takes the other branch.
  if (timerGivenValue > 0.0f) {
    timerGivenValue -= static_cast<float>(engine::GameTime::FrameSeconds());
    PlayWarningIfDue();
  } else {
    FreezeAndStopEngine(DrivenCar());
    // The lose panel; the mission has ended, so nothing runs the countdown again.
    if (GMOpenWorld* manager = OpenWorld()) manager->ActivityFailed();
    // Set after the call to the manager, so the stopped state holds whatever that call did to the
    // countdown.
    missionEnded_ = true;
    timerGivenValue = 0.0f;
    startTimer = false;
    StopWarning();
  }
  displayTime(timerGivenValue);
}

void LevelTimer::PauseT() {
  startTimer = false;
  StopWarning();
}

void LevelTimer::ResumeT() {
  if (missionEnded_) return;
  startTimer = true;
  if (timerGivenValue > 0.0f) PlayWarningIfDue();
}

void LevelTimer::EndMission() {
  missionEnded_ = true;
  PauseT();
}

void LevelTimer::AfterTimeLineEventCall() {
  // Cleared before the event fires, so a handler that calls ResumeT is not refused.
  missionEnded_ = false;
  if (GMOpenWorld* manager = OpenWorld()) SetShown(manager->timerBg, true);
  afterTimeLineEvent.Invoke();
}

// Played again whenever it has ended while fewer than 30 s remain.
void LevelTimer::PlayWarningIfDue() {
  engine::AudioSource* sound = timerSound.Get();
  // The limit is strict, so exactly 30 s is still silent. The IsPlaying test keeps the sound from
  // restarting on every frame.
  if (sound && timerGivenValue < kWarningSeconds && !sound->IsPlaying()) sound->Play();
}

void LevelTimer::StopWarning() {
  engine::AudioSource* sound = timerSound.Get();
  if (sound && sound->IsPlaying()) sound->Stop();
}

const engine::MethodTable& LevelTimer::ExposedMethods() const {
  static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                               .Method("InitializeValue", &LevelTimer::InitializeValue)
                                               .Method("displayTime", &LevelTimer::displayTime)
                                               .Method("PauseT", &LevelTimer::PauseT)
                                               .Method("ResumeT", &LevelTimer::ResumeT)
                                               .Method("AfterTimeLineEventCall", &LevelTimer::AfterTimeLineEventCall);
  return table;
}

}  // namespace game
