/*
 * Takes the simulated cloud services through initialization, sign-in and configuration fetches,
 * and checks the two ways a result comes back: the returned task and the fetch-completed event.
 * Each request returns a pending task at once, and it finishes only after the test steps time. The
 * two channels can disagree, so the tests compare both. Failures, missing services and server
 * values are set through `cloud.Settings()`.
 */
#include "DeviceFixture.h"

#include "platform/cloud/CloudServices.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// Stands for both attribute arguments of a fetch, since these tests have nothing to send.
struct NoAttributes {};

class CloudSimulationTest : public DeviceFixture {
 protected:
  // Gives a task's state as one comparable string. A faulted task counts as completed too, so the
  // fault is checked second, and an error is read only from a task that has one.
  static std::string Describe(const PendingTask& task) {
    if (!task.IsCompleted()) return "pending";
    return task.IsFaulted() ? "faulted: " + task.InnermostErrorMessage() : "completed";
  }
  PendingTask Fetch() { return RemoteConfigClient::Instance()->FetchConfigsAsync(NoAttributes{}, NoAttributes{}); }
  // Adds a listener on each call, so a test calls it once; twice would double every line.
  void Listen() {
    RemoteConfigClient::Instance()->AddFetchCompleted([this](const RemoteConfigResponse& r) {
      HeardOnMain(fmt::format("fetch completed: {}", RemoteConfigStatusName(r.status)));
    });
  }
};

// Walks the normal path in order, checking at each stage that nothing is reported early: the task
// is pending before time passes, the user is not signed in before the sign-in, and there is no
// configuration before the fetch.
TEST_F(CloudSimulationTest, InitialiseSignInAndFetchTheProductionConfiguration) {
  PendingTask init = CloudServices::InitializeAsync();
  EXPECT_EQ(Describe(init), "pending");
  Seconds(0.4);
  EXPECT_EQ(Describe(init), "completed");
  CloudAuthService* auth = CloudAuthService::Instance();
  ASSERT_NE(auth, nullptr);
  EXPECT_FALSE(auth->IsSignedIn());
  PendingTask sign_in = auth->SignInAnonymouslyAsync();
  Seconds(0.4);
  EXPECT_EQ(Describe(sign_in), "completed");
  EXPECT_TRUE(auth->IsSignedIn());

  RemoteConfigClient* client = RemoteConfigClient::Instance();
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->CheckForInternetConnection());
  EXPECT_EQ(client->AppConfig(), nullptr);  // no configuration until a fetch succeeds
  Listen();
  PendingTask fetch = Fetch();
  Seconds(0.6);
  EXPECT_EQ(Describe(fetch), "completed");
  EXPECT_THAT(heard, ElementsAre("fetch completed: Success"));
  ASSERT_NE(client->AppConfig(), nullptr);
  EXPECT_TRUE(client->AppConfig()->GetBool("Android_AdsFunctionality"));
  EXPECT_EQ(client->AppConfig()->GetString("Android_Interstitial"), "test-unit/android/interstitial");
  EXPECT_EQ(client->AppConfig()->GetString("Missing", "fallback"), "fallback");
  EXPECT_EQ(cloud.FetchCount(), 1);
}

// Shows that neither channel is enough by itself. With Status the task completes although the
// event says Failed; with TaskNoEvent the task faults and no event comes at all.
TEST_F(CloudSimulationTest, FetchFailuresShowAsTheirModeSays) {
  Listen();
  const struct {
    FetchFailure mode;
    const char* task;
    std::vector<std::string> events;
  } cases[] = {
      {FetchFailure::Status, "completed", {"fetch completed: Failed"}},
      {FetchFailure::Task, "faulted: Simulated failure of the configuration fetch", {"fetch completed: None"}},
      {FetchFailure::Both, "faulted: Simulated failure of the configuration fetch", {"fetch completed: Failed"}},
      {FetchFailure::TaskNoEvent, "faulted: Simulated failure of the configuration fetch", {}},
  };
  for (const auto& c : cases) {
    heard.clear();
    // One failure is armed for each case and its fetch uses it up, so the fetch after the loop
    // succeeds.
    cloud.Settings().fetch_failures = 1;
    cloud.Settings().fetch_failure = c.mode;
    PendingTask task = Fetch();
    Seconds(0.6);
    EXPECT_EQ(Describe(task), c.task);
    EXPECT_EQ(heard, c.events);
    // Holds in each pass because no fetch has succeeded yet; a failed one leaves no configuration
    // behind.
    EXPECT_EQ(RemoteConfigClient::Instance()->AppConfig(), nullptr);
  }
  PendingTask ok = Fetch();  // the failures are used up
  Seconds(0.6);
  EXPECT_EQ(Describe(ok), "completed");
  EXPECT_NE(RemoteConfigClient::Instance()->AppConfig(), nullptr);
}

TEST_F(CloudSimulationTest, FailuresNTimesThenSuccessAndAbsentServices) {
  // The count drops with each failing call: the first two faulted, the third completed.
  cloud.Settings().initialize_failures = 2;
  std::vector<std::string> results;
  for (int i = 0; i < 3; ++i) {
    PendingTask task = CloudServices::InitializeAsync();
    Seconds(0.4);
    results.push_back(Describe(task));
  }
  EXPECT_THAT(results, ElementsAre("faulted: Simulated failure of the services initialization",
                                   "faulted: Simulated failure of the services initialization", "completed"));

  cloud.Settings().sign_in_failures = 1;
  PendingTask sign_in = CloudAuthService::Instance()->SignInAnonymouslyAsync();
  Seconds(0.4);
  EXPECT_EQ(Describe(sign_in), "faulted: Simulated failure of the anonymous sign-in");
  // The outer error has only this general message. The actual cause lies deeper, which is why
  // `Describe` asks for the innermost one.
  EXPECT_EQ(sign_in.Errors().front(), "One or more errors occurred.");
  EXPECT_FALSE(CloudAuthService::Instance()->IsSignedIn());

  // An absent service shows as a null instance, so callers must check the pointer before using it.
  cloud.Settings().auth_present = false;
  cloud.Settings().client_present = false;
  EXPECT_EQ(CloudAuthService::Instance(), nullptr);
  EXPECT_EQ(RemoteConfigClient::Instance(), nullptr);
}

TEST_F(CloudSimulationTest, TheConnectivityCheckFollowsReachabilityOrItsSetting) {
  RemoteConfigClient* client = RemoteConfigClient::Instance();
  engine.App().SetReachability(engine::ReachabilityStatus::NotReachable);
  EXPECT_FALSE(client->CheckForInternetConnection());
  // The setting wins over reachability: the check now says yes although the network is still lost.
  cloud.Settings().connectivity = Connectivity::Yes;
  EXPECT_TRUE(client->CheckForInternetConnection());
  cloud.Settings().connectivity = Connectivity::Throws;
  EXPECT_THROW(client->CheckForInternetConnection(), std::runtime_error);

  Listen();
  // The connectivity setting steers the check alone. It is still set to throw here, yet the fetch
  // fails because of the lost reachability.
  PendingTask offline = Fetch();  // an offline fetch fails both ways
  Seconds(0.6);
  EXPECT_EQ(Describe(offline), "faulted: Unable to reach the cloud services: the device is offline");
  EXPECT_THAT(heard, ElementsAre("fetch completed: Failed"));
}

TEST_F(CloudSimulationTest, TheFetchTakesTheServersValuesAsTheyAreWhenItAnswers) {
  PendingTask fetch = Fetch();
  // Changed after the fetch began but before it answered, and the result has the new values, so
  // they are read at the answer.
  cloud.Settings().server.Set("Android_AdsFunctionality", "false");
  cloud.Settings().server.Set("Android_Banner", "");
  cloud.Settings().server.Unset("Android_Rewarded");
  Seconds(0.6);
  const RemoteConfigValues* values = RemoteConfigClient::Instance()->AppConfig();
  ASSERT_NE(values, nullptr);
  // The fallback is the opposite of the stored value, so false proves that the value was read.
  EXPECT_FALSE(values->GetBool("Android_AdsFunctionality", true));
  EXPECT_TRUE(values->HasKey("Android_Banner"));
  // An empty value is still a value: the key exists and the fallback is not used, unlike a key
  // that was unset.
  EXPECT_EQ(values->GetString("Android_Banner", "x"), "");
  EXPECT_FALSE(values->HasKey("Android_Rewarded"));
  cloud.Settings().server.Set("Android_Banner", "changed later");
  EXPECT_EQ(values->GetString("Android_Banner"), "");  // a snapshot
}

}  // namespace
}  // namespace platform::testing
