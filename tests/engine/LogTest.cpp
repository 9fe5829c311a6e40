/*
 * Checks that nested capturing sinks both receive what is logged, and that destroying the inner
 * one leaves the outer attached.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CapturingSinkSeesLevelsAndDetachesOnDestruction) {
  CapturingLogSink outer;
  {
    CapturingLogSink inner;
    Log::Info("loaded {}", "MainMenu");
    Log::Error("failed: {}", 3);
    EXPECT_TRUE(inner.Contains(LogLevel::Info, "loaded MainMenu"));
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "failed: 3"));
    EXPECT_FALSE(inner.Contains(LogLevel::Warning, "failed"));
    EXPECT_EQ(inner.Count(LogLevel::Error), 1);
  }
  Log::Warning("after");
  // Two entries from the inner scope and one after it.
  EXPECT_EQ(outer.Entries().size(), 3u);
  EXPECT_EQ(outer.Entries().back().level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine
