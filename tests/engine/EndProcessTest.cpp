#include "Probe.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The process ends while it is away: neither its pause nor anything else posted to it is
// delivered, and frames run again for whatever comes next.
TEST(EndProcessTest, APausedProcessThatEndsLeavesNothingPostedAndFramesRunAgain) {
  std::vector<std::string> log;
  EngineFixture f;
  f.Scene("A", [&](Scene& s) { s.CreateObject("probe").AddComponent<Probe>(&log, "probe"); });
  f.engine.LoadSceneNow("A");
  f.engine.Step();
  f.engine.PostSuspend(true);
  f.engine.Step();
  ASSERT_TRUE(f.engine.Suspended());
  f.engine.Post([&] { log.push_back("posted to the old process"); });
  f.engine.PostSuspend(false);
  log.clear();

  f.engine.EndProcess();
  EXPECT_FALSE(f.engine.Suspended());
  const long long frames = f.engine.GetClock().FrameCount();
  f.engine.Post([&] { log.push_back("posted to the next"); });
  f.engine.Step();
  EXPECT_EQ(f.engine.GetClock().FrameCount(), frames + 1);
  EXPECT_THAT(log, Contains("posted to the next"));
  EXPECT_THAT(log, Not(Contains("posted to the old process")));
  EXPECT_THAT(log, Not(Contains(HasSubstr("resume"))));
}

}  // namespace
}  // namespace engine::testing
