#pragma once
// A banner view of the simulated ads SDK: an ad unit shown at a corner of the screen. Created
// and driven on the main thread; its events are raised on the SDK's thread, never once the
// view is destroyed. A loaded view is visible unless hidden, as on a phone.

#include "platform/ads/AdTypes.h"
#include "platform/ads/SdkEvent.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform {

class AdsSimulation;

class AdBannerView : public std::enable_shared_from_this<AdBannerView> {
 public:
  enum class Status { Created, Loading, Loaded, Failed };

  // A new view on the current device's ads SDK.
  static std::shared_ptr<AdBannerView> Create(std::string unit_id, AdBannerSize size, AdScreenCorner corner);
  AdBannerView(std::string unit_id, AdBannerSize size, AdScreenCorner corner, std::weak_ptr<AdsSimulation> sdk)
      : unit_(std::move(unit_id)), size_(size), corner_(corner), sdk_(std::move(sdk)) {}
  AdBannerView(const AdBannerView&) = delete;
  AdBannerView& operator=(const AdBannerView&) = delete;

  // Requests an ad (a new request replaces one in flight). May throw, as a load call can.
  void LoadAd(const AdLoadRequest& request);
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  // Removes the view from the screen; it raises no event from here on.
  void Destroy();

  const std::string& UnitId() const { return unit_; }
  AdBannerSize Size() const { return size_; }
  AdScreenCorner Corner() const { return corner_; }
  bool IsShown() const { return shown_; }
  bool IsDestroyed() const { return destroyed_; }
  Status GetStatus() const { return status_; }
  // What a person sees: loaded, not hidden, not destroyed.
  bool Visible() const { return !destroyed_ && shown_ && status_ == Status::Loaded; }
  const std::string& FailureMessage() const { return failure_; }

  SdkEvent<> OnBannerAdLoaded;
  SdkEvent<const AdLoadFailure&> OnBannerAdLoadFailed;

 private:
  friend class AdsSimulation;
  std::string unit_;
  AdBannerSize size_;
  AdScreenCorner corner_;
  std::weak_ptr<AdsSimulation> sdk_;
  bool shown_ = true;
  std::atomic<bool> destroyed_{false};  // read by callbacks on the SDK's thread
  Status status_ = Status::Created;
  std::string failure_;
  std::uint64_t request_ = 0;  // the request in flight; older completions are ignored
};

}  // namespace platform
