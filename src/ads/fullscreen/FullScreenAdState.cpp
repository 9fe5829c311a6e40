#include "ads/fullscreen/FullScreenAdState.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"

namespace ads {

namespace {
double UnscaledNow() { return engine::Engine::Current().GetClock().UnscaledNow(); }
const engine::ProcessWideReset kFreshState("the full-screen ad state", FullScreenAdState::Reset);
}  // namespace

std::weak_ptr<const platform::FullScreenAd> FullScreenAdState::showing_;
bool FullScreenAdState::ended_once_ = false;
double FullScreenAdState::ended_at_ = 0;

void FullScreenAdState::Began(const platform::FullScreenAd& ad) {
  // The SDK refuses a second ad while one is on screen; the first stays the one recorded.
  if (AnyShowing()) return;
  showing_ = ad.weak_from_this();
}

void FullScreenAdState::Ended(const platform::FullScreenAd& ad) {
  if (!IsShowing(ad)) return;
  showing_.reset();
  ended_once_ = true;
  ended_at_ = UnscaledNow();
}

void FullScreenAdState::Withdrawn(const platform::FullScreenAd& ad) {
  if (IsShowing(ad)) showing_.reset();
}

bool FullScreenAdState::IsShowing(const platform::FullScreenAd& ad) {
  std::shared_ptr<const platform::FullScreenAd> showing = showing_.lock();
  return showing && showing.get() == &ad;
}

bool FullScreenAdState::AnyShowing() {
  // An ad freed without its end reported (its owner gone) no longer covers anything.
  std::shared_ptr<const platform::FullScreenAd> showing = showing_.lock();
  return showing && !showing->IsDestroyed();
}

bool FullScreenAdState::Busy() {
  if (AnyShowing()) return true;
  return ended_once_ && UnscaledNow() < ended_at_ + kReturnSettleSeconds - engine::Clock::kEpsilon;
}

void FullScreenAdState::Reset() {
  showing_.reset();
  ended_once_ = false;
  ended_at_ = 0;
}

}  // namespace ads
