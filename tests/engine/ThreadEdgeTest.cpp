// The thread edges: other threads log and post; everything they hand over runs on the main
// thread at a frame's event step, and nothing reaches a destroyed target or a destroyed engine.

#include "Probe.h"

#include "engine/log/Log.h"
#include "engine/scene/FindInScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace engine::testing {
namespace {

class Target : public SceneBehaviour {
 public:
  int hits = 0;
  std::thread::id ran_on;
};

TEST(ThreadEdges, LinesLoggedOnAnotherThreadArriveInOrderAtTheNextEventStep) {
  CapturingLogSink log;
  EngineFixture f;
  std::thread sdk([] {
    for (int i = 0; i < 3; ++i) Log::Info("sdk {}", i);
  });
  sdk.join();
  Log::Info("main");
  EXPECT_EQ(log.Entries().size(), 1u) << "the main thread's line goes straight to the sinks";
  f.engine.Step();
  ASSERT_EQ(log.Entries().size(), 4u);
  EXPECT_EQ(log.Entries()[1].message, "sdk 0");
  EXPECT_EQ(log.Entries()[3].message, "sdk 2");
}

TEST(ThreadEdges, HandlePostsRunOnTheMainThreadOnlyWhileTheTargetLives) {
  EngineFixture f;
  Target* kept = nullptr;
  Target* doomed = nullptr;
  f.Scene("A", [&](Scene& s) {
    kept = &s.CreateObject("kept").AddComponent<Target>();
    doomed = &s.CreateObject("doomed").AddComponent<Target>();
  });
  f.engine.LoadSceneNow("A");
  const Handle<Target> kept_handle(kept);
  const Handle<Target> doomed_handle(doomed);
  Destroy(doomed->Owner());
  f.engine.Step();
  int dropped_ran = 0;
  std::thread sdk([&] {
    f.engine.Post(kept_handle, [](Target& t) {
      ++t.hits;
      t.ran_on = std::this_thread::get_id();
    });
    f.engine.Post(doomed_handle, [&](Target&) { ++dropped_ran; });
  });
  sdk.join();
  f.engine.Step();
  EXPECT_EQ(kept->hits, 1);
  EXPECT_EQ(kept->ran_on, std::this_thread::get_id());
  EXPECT_EQ(dropped_ran, 0);
}

TEST(ThreadEdges, TheEngineStopsItsThreadsThenClosesThePostQueueAsItGoes) {
  std::vector<std::string> order;
  std::shared_ptr<MainThreadQueue> queue;
  std::atomic<bool> stop{false};
  std::thread sdk;
  {
    EngineFixture f;
    queue = f.engine.MainQueue();
    sdk = std::thread([&] {
      while (!stop) std::this_thread::yield();
    });
    f.engine.ShuttingDown().Add([&] {
      order.push_back("threads joined");
      stop = true;
      sdk.join();
      EXPECT_FALSE(queue->Closed()) << "the queue closes after the threads are joined";
    });
    f.engine.Post([&] { order.push_back("ran"); });  // queued, dropped at destruction
  }
  EXPECT_TRUE(queue->Closed());
  EXPECT_FALSE(queue->Post([&] { order.push_back("late"); }));
  EXPECT_EQ(order, (std::vector<std::string>{"threads joined"}));
}

// What the ads and consent simulations will do: a thread of its own that posts to a behaviour
// and logs while the main thread steps frames and switches scenes. Clean under ThreadSanitizer.
TEST(ThreadEdges, AThreadPostsAndLogsThroughTwoHundredFramesAndASceneSwitch) {
  CapturingLogSink log;
  EngineFixture f;
  f.Scene("A", [](Scene& s) { s.CreateObject("target").AddComponent<Target>(); });
  f.Scene("B", [](Scene& s) { s.CreateObject("other"); });
  f.engine.LoadSceneNow("A");
  const Handle<Target> target(FindInScene::First<Target>());
  // Each frame lets the thread make two more callbacks, which it makes while the frame runs.
  constexpr int kFrames = 200;
  constexpr int kPerFrame = 2;
  std::atomic<int> allowed{0};
  std::thread sdk([&] {
    for (int i = 0; i < kFrames * kPerFrame; ++i) {
      while (allowed.load() <= i) std::this_thread::yield();
      f.engine.Post(target, [](Target& t) { ++t.hits; });
      Log::Info("callback {}", i);
    }
  });
  int hits_before_switch = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    allowed += kPerFrame;
    if (frame == kFrames / 2) {
      hits_before_switch = target->hits;
      SceneLoader::Load("B");
    }
    f.engine.Step();
  }
  sdk.join();
  f.engine.Step();
  EXPECT_FALSE(target);
  EXPECT_LE(hits_before_switch, kFrames);
  int lines = 0;
  for (const LogEntry& e : log.Entries()) {
    if (e.message == fmt::format("callback {}", lines)) ++lines;
  }
  EXPECT_EQ(lines, kFrames * kPerFrame) << "every line arrives, in the order it was logged";
}

TEST(ThreadEdgesDeathTest, FacadesAndHandlesStopOffTheMainThreadInEveryBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EngineFixture f;
  EXPECT_DEATH(std::thread([] { GameTime::Now(); }).join(), "used off the main thread");
  f.Scene("A", [](Scene& s) { s.CreateObject("target").AddComponent<Target>(); });
  f.engine.LoadSceneNow("A");
  const Handle<Target> target(FindInScene::First<Target>());
  EXPECT_DEATH(std::thread([&] { (void)target.Get(); }).join(), "used off the main thread");
}

// A callback handed to another thread keeps its place among the main thread's posts, however
// late that thread runs it: the slot opened at the hand-over holds what it posts.
TEST(ThreadEdges, ASlotKeepsAnotherThreadsPostsAtTheHandOversPlaceAndIsWaitedFor) {
  EngineFixture f;
  std::vector<std::string> order;
  MainThreadQueue& queue = *f.engine.MainQueue();
  f.engine.Post([&] { order.push_back("before"); });
  std::shared_ptr<MainThreadQueue::Slot> slot = queue.OpenSlot();
  f.engine.Post([&] { order.push_back("after"); });
  std::atomic<bool> go{false};
  std::thread sdk([&] {
    while (!go) std::this_thread::yield();
    MainThreadQueue::SlotScope scope(queue, slot);
    f.engine.Post([&] { order.push_back("callback 1"); });
    Log::Info("logged in the callback");
    f.engine.Post([&] { order.push_back("callback 2"); });
    queue.Release(*slot);
  });
  CapturingLogSink log;
  go = true;
  queue.RunPosted();  // waits at the slot until the thread has released it
  sdk.join();
  EXPECT_EQ(order, (std::vector<std::string>{"before", "callback 1", "callback 2", "after"}));
  EXPECT_TRUE(log.Contains("logged in the callback"));

  // A slot opened at or after the event step's mark waits for the next one, and so does what
  // follows it.
  std::shared_ptr<MainThreadQueue::Slot> late = queue.OpenSlot();
  f.engine.Post([&] { order.push_back("behind the late slot"); });
  queue.Release(*late);
  queue.RunPosted(queue.NextSlotNumber() - 1);
  EXPECT_EQ(order.size(), 4u);
  queue.RunPosted();
  EXPECT_EQ(order.back(), "behind the late slot");
}

}  // namespace
}  // namespace engine::testing
