/*
 * Supplies the recording behaviour and the engine fixture that the engine tests share. A test
 * hands its own list to the probes and registers scenes as lambdas, then loads and steps the
 * engine and compares the list.
 */
#pragma once
// A behaviour that records the hooks it receives, for lifecycle and frame-order tests.

#include "engine/core/Engine.h"
#include "engine/scene/SceneBehaviour.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace engine::testing {

class Probe : public SceneBehaviour {
 public:
  explicit Probe(std::vector<std::string>* log, std::string tag = "") : log_(log), tag_(std::move(tag)) {}

  void OnCreated() override { Record("created"); }
  void OnEnabled() override { Record("enabled"); }
  void Start() override { Record("start"); }
  void OnFrame() override { Record("frame"); }
  void OnGui() override { Record("gui"); }
  void OnSuspend(bool paused) override { Record(paused ? "suspend" : "resume"); }
  void OnFocusChanged(bool focus) override { Record(focus ? "focus" : "unfocus"); }
  void OnDisabled() override { Record("disabled"); }
  void OnTeardown() override { Record("teardown"); }

  // With the tag "keeper", "frame" becomes "keeper:frame"; without a tag the bare name is stored.
  void Record(const std::string& what) { log_->push_back(tag_.empty() ? what : tag_ + ":" + what); }

 private:
  // Not owned. It must outlive the engine, because teardown also records.
  std::vector<std::string>* log_;
  std::string tag_;
};

// An engine with scenes made of lambdas.
struct EngineFixture {
  EngineFixture() = default;
  explicit EngineFixture(Engine::Settings settings) : engine(settings) {}
  Engine engine;
  // Only registers the builder; a scene has to be loaded by name before its objects exist.
  void Scene(const std::string& name, SceneBuilder builder) { engine.RegisterScene(name, std::move(builder)); }
};

}  // namespace engine::testing
