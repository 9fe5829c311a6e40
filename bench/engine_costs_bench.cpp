// How the engine's costs grow with the work: each is measured at n, 4n and 16n, and the
// growth ratio per 4 times the work is printed (about 4 for a linear cost, 1 for a constant
// one, 16 for a quadratic one).
//   creation            loading a scene of n objects with a behaviour each
//   unload with cancels unloading n behaviours that each cancel their delayed calls as they go
//   destroy in a frame  destroying n objects in one frame
//   first of type       FindInScene::First<T> in a steady scene with n instances of T
//   first after change  the first FindInScene::First<T> after the hierarchy changed, with n
//                       sibling instances of T
//   pending calls       a frame with n delayed calls pending (none due)

#include "engine/core/Engine.h"
#include "engine/scene/FindInScene.h"
#include "engine/scene/SceneBehaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

class Plain : public engine::SceneBehaviour {};

// Cancels its delayed calls as it goes, as the ad controllers do.
class Cancelling : public engine::SceneBehaviour {
 public:
  void Start() override { DelayedCall("Later", 1000.0); }
  void OnTeardown() override { CancelDelayedCalls(); }
  void Later() {}
  const engine::MethodTable& ExposedMethods() const override {
    static const engine::MethodTable table = engine::MethodTable(&BaseMethods()).Method("Later", &Cancelling::Later);
    return table;
  }
};

class Sought : public engine::SceneBehaviour {};

template <typename B>
void Register(engine::Engine& engine, int n) {
  engine.RegisterScene("Bench", [n](engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("root");
    for (int i = 0; i < n; ++i) root.CreateChild("o").AddComponent<B>();
  });
  engine.RegisterScene("Empty", [](engine::Scene& scene) { scene.CreateObject("empty"); });
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of three runs of `measure(n)`, which sets up its own engine and times one part.
double Best(const std::function<double(int)>& measure, int n) {
  double best = 1e30;
  for (int run = 0; run < 3; ++run) best = std::min(best, measure(n));
  return best;
}

double Creation(int n) {
  engine::Engine engine;
  Register<Plain>(engine, n);
  return Seconds([&] { engine.LoadSceneNow("Bench"); });
}

double UnloadWithCancels(int n) {
  engine::Engine engine;
  Register<Cancelling>(engine, n);
  engine.LoadSceneNow("Bench");
  engine.StepFrames(2);
  return Seconds([&] { engine.LoadSceneNow("Empty"); });
}

double DestroyInAFrame(int n) {
  engine::Engine engine;
  Register<Plain>(engine, n);
  engine.LoadSceneNow("Bench");
  engine.StepFrames(2);
  engine::SceneObject& root = *engine.ActiveScene()->Root(0);
  return Seconds([&] {
    for (int i = 0; i < root.ChildCount(); ++i) engine::Destroy(*root.Child(i));
    engine.Step();
  });
}

double FirstOfType(int n) {
  engine::Engine engine;
  Register<Sought>(engine, n);
  engine.LoadSceneNow("Bench");
  engine.StepFrames(2);
  // The first lookup after the load walks the type's list; the ones after it, in a scene that
  // does not change, are what a lookup made every frame costs.
  if (!engine::FindInScene::First<Sought>()) std::abort();
  constexpr int kLookups = 1000;
  return Seconds([&] {
           for (int i = 0; i < kLookups; ++i) {
             if (!engine::FindInScene::First<Sought>()) std::abort();
           }
         }) / kLookups;
}

double FirstAfterChange(int n) {
  engine::Engine engine;
  Register<Sought>(engine, n);
  engine.LoadSceneNow("Bench");
  engine.StepFrames(2);
  // Each change makes the next lookup compare every instance's place in the hierarchy.
  engine::SceneObject& toggled = *engine.ActiveScene()->Root(0)->Child(0);
  constexpr int kLookups = 20;
  return Seconds([&] {
           for (int i = 0; i < kLookups; ++i) {
             toggled.SetActive(i % 2 != 0);
             if (!engine::FindInScene::First<Sought>()) std::abort();
           }
         }) / kLookups;
}

double PendingCalls(int n) {
  engine::Engine engine;
  Register<Cancelling>(engine, n);
  engine.LoadSceneNow("Bench");
  engine.StepFrames(2);
  constexpr int kFrames = 200;
  return Seconds([&] { engine.StepFrames(kFrames); }) / kFrames;
}

}  // namespace

int main() {
  struct Cost {
    const char* name;
    std::function<double(int)> measure;
    int n;
  };
  const Cost costs[] = {
      {"creation", Creation, 4000},
      {"unload with cancels", UnloadWithCancels, 4000},
      {"destroy in a frame", DestroyInAFrame, 4000},
      {"first of type", FirstOfType, 1000},
      {"first after change", FirstAfterChange, 1000},
      {"pending calls (a frame)", PendingCalls, 4000},
  };
  fmt::print("{:<24} {:>8} {:>14} {:>12} {:>8}\n", "cost", "n", "time", "per item", "ratio");
  for (const Cost& cost : costs) {
    double previous = 0;
    for (int n = cost.n; n <= cost.n * 16; n *= 4) {
      const double t = Best(cost.measure, n);
      const std::string ratio = previous > 0 ? fmt::format("{:.2f}", t / previous) : "";
      fmt::print("{:<24} {:>8} {:>11.3f} us {:>9.3f} ns {:>8}\n", cost.name, n, t * 1e6, t / n * 1e9, ratio);
      previous = t;
    }
  }
  fmt::print("ratio: growth per 4 times the work (4: linear, 1: constant)\n");
}
