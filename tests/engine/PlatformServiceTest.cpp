/*
 * Checks where a platform service is called relative to posted work, behaviour hooks and engine
 * shutdown. The service and a probe write into one list, so their order can be compared directly.
 */
#include "Probe.h"

#include "engine/core/PlatformService.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Notes when the engine calls it, into the same list as a probe behaviour.
class RecordingService : public PlatformService {
 public:
  explicit RecordingService(std::vector<std::string>* log) : log_(log) {}
  void ReleaseDue(double now) override {
    // Logs just the first call with a time above 0, so repeated calls do not flood the list.
    if (now > 0 && !released_once_) log_->push_back("release");
    released_once_ = released_once_ || now > 0;
  }
  void OnSuspendPosted(bool paused) override { log_->push_back(paused ? "service: pause posted" : "resume posted"); }
  void Shutdown() override { log_->push_back("shutdown"); }

 private:
  std::vector<std::string>* log_;
  bool released_once_ = false;
};

TEST(PlatformServiceTest, ServicesReleaseBeforePostedWorkAndShutDownBeforeTheScenesGo) {
  std::vector<std::string> log;
  {
    EngineFixture f;
    f.Scene("A", [&](Scene& s) { s.CreateObject("probe").AddComponent<Probe>(&log, "probe"); });
    f.engine.AddService(std::make_unique<RecordingService>(&log));
    f.engine.LoadSceneNow("A");
    f.engine.Step();
    EXPECT_NE(f.engine.Service<RecordingService>(), nullptr);
    log.clear();
    f.engine.Post([&] { log.push_back("posted"); });
    f.engine.PostSuspend(true);
    f.engine.Step();
    std::erase(log, "probe:frame");
    std::erase(log, "probe:gui");
    // The service learns of the pause ahead of the work posted earlier; the probe gets it in queue
    // order, after "posted".
    EXPECT_THAT(log, ElementsAre("service: pause posted", "release", "posted", "probe:suspend"));
    log.clear();
  }
  EXPECT_THAT(log, ElementsAre("shutdown", "probe:disabled", "probe:teardown"));
}

}  // namespace
}  // namespace engine::testing
