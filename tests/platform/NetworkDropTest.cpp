// Every call of the simulated SDKs that goes over the network, with the network going away
// between the call and its answer: each fails with its SDK's network error, also when the
// network is back by the time the answer comes, and succeeds when the network held.
#include "DeviceFixture.h"

#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdNetworkSdk.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/cloud/CloudServices.h"
#include "platform/consent/ConsentSdk.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace platform::testing {
namespace {

struct NoAttributes {};

// Runs one call at a time and reduces its outcome to one string. Answers come in two ways, as text
// through `Heard` or as tasks kept in `tasks_`, and `Run` merges them into `heard`. The members
// are public because the table's lambdas reach them through a `NetworkDropTest&`, which protected
// access from a test's derived class does not allow.
class NetworkDropTest : public DeviceFixture {
 public:
  using DeviceFixture::Heard;
  // The network during the call: held, gone at the answer, or gone and back before it.
  enum class Network { Held, Gone, Flickered };

  // One row of the table. `prepare` may be empty, and `name` serves only the failure messages.
  struct Call {
    const char* name;
    std::function<void(NetworkDropTest&)> prepare;  // what must have succeeded before
    std::function<void(NetworkDropTest&)> make;      // makes the call; its answer lands in `heard`
    // Simulated seconds from the call to its answer. `Run` cuts the network at half of it, for
    // example at 0.75 s for a banner's 1.5 s.
    double latency;
    std::string succeeded;
    // Expected both when the network stays away and when it is back before the answer.
    std::string cut;
  };

  // With a latency of 0.5 s, the network changes at 0.25 s, the answer is due at 0.5 s and the
  // wait ends at about 0.75 s, so the change falls between call and answer.
  std::string Run(const Call& call, Network network) {
    heard.clear();
    tasks_.clear();
    // The run before may have left the device offline or on carrier data; `prepare` and the call
    // itself need to start with a network.
    engine.App().SetReachability(engine::ReachabilityStatus::ReachableViaLocalAreaNetwork);
    if (call.prepare) call.prepare(*this);
    call.make(*this);
    Seconds(call.latency / 2);
    if (network != Network::Held) engine.App().SetReachability(engine::ReachabilityStatus::NotReachable);
    if (network == Network::Flickered) {
      // Lets the engine step once while the network is away; otherwise the loss and the return
      // would follow each other with no frame between them.
      Frames(1);
      engine.App().SetReachability(engine::ReachabilityStatus::ReachableViaCarrierDataNetwork);
    }
    Seconds(call.latency);
    // Tasks are read once, after the whole wait. One that never finished becomes "pending", which
    // matches no expected text.
    for (const PendingTask& task : tasks_) {
      heard.push_back(!task.IsCompleted() ? "pending"
                      : task.IsFaulted()  ? "faulted: " + task.InnermostErrorMessage()
                                          : "completed");
    }
    // A missing or doubled answer turns into "0 answers" or "2 answers" and so fails the
    // comparison.
    return heard.size() == 1 ? heard.front() : fmt::format("{} answers", heard.size());
  }

  void Task(PendingTask task) { tasks_.push_back(std::move(task)); }
  // Drops the task instead of keeping it in `tasks_`, so the preparation does not count as an
  // answer. The 0.4 s exceed the 0.3 s an initialisation takes.
  void Initialized() {
    CloudServices::InitializeAsync();
    Seconds(0.4);
  }
  // The empty callback keeps this update out of `heard`, for the same reason.
  void Updated() {
    ConsentInfoService::Update(ConsentRequest{}, {});
    Seconds(0.6);
  }

  // Keeps the banner alive after the lambda that creates it returns, while its load is under way.
  std::shared_ptr<AdBannerView> banner;

 private:
  std::vector<PendingTask> tasks_;
};

TEST_F(NetworkDropTest, ACallWhoseNetworkGoesAwayBeforeItsAnswerFailsWithItsNetworkError) {
  const std::string cloud_offline = "faulted: Unable to reach the cloud services: the device is offline";
  const auto consent_error = [](const std::optional<ConsentError>& e) {
    return e ? fmt::format("{}", *e) : std::string("ok");
  };
  // Puts both arguments into the text, so an answer with an ad and a failure, or with neither, is
  // told apart from a proper one.
  const auto ad_answer = [](bool ad, const std::shared_ptr<AdLoadFailure>& f) {
    return fmt::format("ad={} failure={}", ad, f ? f->GetMessage() : "none");
  };
  const Call calls[] = {
      {"cloud initialisation", nullptr, [](NetworkDropTest& t) { t.Task(CloudServices::InitializeAsync()); }, 0.3,
       "completed", cloud_offline},
      {"anonymous sign-in", [](NetworkDropTest& t) { t.Initialized(); },
       [](NetworkDropTest& t) { t.Task(CloudAuthService::Instance()->SignInAnonymouslyAsync()); }, 0.3, "completed",
       cloud_offline},
      {"configuration fetch", nullptr,
       [](NetworkDropTest& t) {
         t.Task(RemoteConfigClient::Instance()->FetchConfigsAsync(NoAttributes{}, NoAttributes{}));
       },
       0.5, "completed", cloud_offline},
      {"consent information", nullptr,
       [consent_error](NetworkDropTest& t) {
         ConsentInfoService::Update(ConsentRequest{}, [&t, consent_error](std::optional<ConsentError> e) {
           t.Heard(consent_error(e));
         });
       },
       0.5, "ok", "ConsentError(code 1): Network error: the consent information could not be requested."},
      {"consent form", [](NetworkDropTest& t) { t.Updated(); },
       [consent_error](NetworkDropTest& t) {
         ConsentDialog::Load([&t, consent_error](std::shared_ptr<ConsentDialog>, std::optional<ConsentError> e) {
           t.Heard(consent_error(e));
         });
       },
       0.3, "ok", "ConsentError(code 1): Network error: the consent form could not be loaded."},
      {"interstitial load", nullptr,
       [ad_answer](NetworkDropTest& t) {
         LoadedInterstitialAd::Load("unit-i", AdLoadRequest{},
                                    [&t, ad_answer](std::shared_ptr<LoadedInterstitialAd> ad,
                                                    std::shared_ptr<AdLoadFailure> f) {
                                      t.Heard(ad_answer(ad != nullptr, f));
                                    });
       },
       1.5, "ad=true failure=none", "ad=false failure=Network error."},
      {"banner load", nullptr,
       [](NetworkDropTest& t) {
         t.banner = AdBannerView::Create("unit-b", AdBannerSize::Banner, AdScreenCorner::TopLeft);
         // Both handlers are in place before the load begins, so whichever outcome comes is heard.
         t.banner->OnBannerAdLoaded.Add([&t] { t.Heard("loaded"); });
         t.banner->OnBannerAdLoadFailed.Add([&t](const AdLoadFailure& f) { t.Heard("failed: " + f.GetMessage()); });
         t.banner->LoadAd(AdLoadRequest{});
       },
       1.5, "loaded", "failed: Network error."},
      {"ads SDK start", nullptr,
       [](NetworkDropTest& t) {
         AdNetworkSdk::Initialize([&t](const InitializationStatus& status) {
           // This callback carries no error; a lost network shows in the adapter's state, 1 when
           // it held and 0 when it was cut.
           t.Heard(fmt::format("primary adapter {}", static_cast<int>(status.adapters.at("PrimaryNetworkAdapter"))));
         });
       },
       0.5, "primary adapter 1", "primary adapter 0"},
  };
  // Eight calls in three networks share one engine, so SDK state carries over: cloud
  // initialisation must fault in its second run although the first one completed.
  for (const Call& call : calls) {
    EXPECT_EQ(Run(call, Network::Held), call.succeeded) << call.name;
    EXPECT_EQ(Run(call, Network::Gone), call.cut) << call.name << ", the network gone before the answer";
    EXPECT_EQ(Run(call, Network::Flickered), call.cut) << call.name << ", the network gone and back";
  }
  EXPECT_EQ(on_main_thread, 0);
}

}  // namespace
}  // namespace platform::testing
