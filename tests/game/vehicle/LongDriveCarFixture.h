/*
 * Builds a small playable scene in code, wires the car's components to plain widgets, and gives
 * tests short ways to act on it and read the result. The constructor only registers the scene;
 * Load builds it, looks up the component pointers and runs the first frame. Preferences written
 * between the two are therefore in place when the components start. The pointers belong to the
 * loaded scene, so after another scene load they must be refreshed with Find before use.
 * Process-wide state is reset at both ends of a fixture's life, so that one test does not start
 * from what another left.
 */
#pragma once
// A small long drive for the car's own behaviours: ground, the car (tag "Car") with its
// chassis, fuel tank, damage model and seat, a bare long-drive manager, two petrol cans, one
// fuel station 40 units ahead of the car, and a canvas with the gauges, buttons and panels.
// The player sits in the car unless a test gets out (seat->isExit).

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessWideReset.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/modes/GMLongDrive.h"
#include "game/state/PrefsManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarEnterExitController.h"
#include "game/vehicle/FuelStation.h"
#include "game/vehicle/VehicleFuelController.h"
#include "platform/vehicle/CarChassis.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::testing {

// Stands in for the manager where a test counts the named messages it receives.
class MessageCounter : public engine::SceneBehaviour {
 public:
  // Raised by the named messages below and never reset, so a test compares against the total since
  // the scene was built.
  int cashUpdates = 0;
  int carBlasts = 0;
  void CashUpdate() { ++cashUpdates; }
  void PlayerCarBlast() { ++carBlasts; }
  // Messages find their method by the text in this table, so the strings have to match what the
  // senders use. The table starts from the base class's methods, which keeps those reachable too.
  const engine::MethodTable& ExposedMethods() const override {
    static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
                                                 .Method("CashUpdate", &MessageCounter::CashUpdate)
                                                 .Method("PlayerCarBlast", &MessageCounter::PlayerCarBlast);
    return table;
  }
};

struct LongDriveCar {
  using Tune = std::function<void(VehicleFuelController&, CarController&)>;

  // The tuning function is copied into the scene's builder, since the builder outlives this call
  // and applies it again at every load. The builder also holds the fixture's address, so a fixture
  // must stay where it was constructed.
  explicit LongDriveCar(Tune tune = {}, double fps = 60) : engine(engine::Engine::Settings{.frame_seconds = 1.0 / fps}) {
    engine::ProcessWideReset::NewProcess();
    engine.RegisterScene("Drive", [this, tune](engine::Scene& scene) { Build(scene, tune); });
  }
  // This body runs before the members are destroyed, so the reset happens while the engine still
  // exists.
  ~LongDriveCar() { engine::ProcessWideReset::NewProcess(); }

  // Loads the scene; its starts run in the first frame, stepped here.
  void Load() {
    engine.LoadSceneNow("Drive");
    Find();
    // Set before the first frame, so that this frame already counts as driving. A test that needs
    // the player on foot from then on raises the flag itself.
    seat->isExit = false;
    engine.Step();
  }
  // Needed again after each scene load, because the old components are gone by then. Unlike Load,
  // it neither seats the player nor steps a frame.
  void Find() {
    engine::Scene& scene = *engine.ActiveScene();
    engine::SceneObject& car = *scene.FindPath("Car");
    fuel = car.GetComponent<VehicleFuelController>();
    damage = car.GetComponent<CarController>();
    seat = car.GetComponent<CarEnterExitController>();
    vehicle = car.GetComponent<platform::VehicleController>();
    receiver = scene.FindPath("Receiver")->GetComponent<MessageCounter>();
  }
  // A root-relative path, or one under the canvas.
  engine::SceneObject& At(const std::string& path) {
    engine::Scene& scene = *engine.ActiveScene();
    // The path is tried as given first and then under the canvas, so "FuelGauge/Fill" finds
    // "Canvas/FuelGauge/Fill". A wrong path throws with its name, which is easier to trace than a
    // null pointer.
    engine::SceneObject* object = scene.FindPath(path);
    if (!object) object = scene.FindPath("Canvas/" + path);
    if (!object) throw std::runtime_error("no object at " + path);
    return *object;
  }
  engine::Text& TextAt(const std::string& path) { return *At(path).GetComponent<engine::Text>(); }
  engine::Button& ButtonAt(const std::string& path) { return *At(path).GetComponent<engine::Button>(); }
  engine::PreferenceStore& Prefs() { return engine.Preferences(); }
  int Cash() { return PrefsManager::CashPref(); }
  // Compares whole messages, so a line with a different number or extra words does not count as
  // found.
  bool Logged(const std::string& line) const {
    for (const engine::LogEntry& e : log.Entries()) {
      if (e.message == line) return true;
    }
    return false;
  }
  // The cans are switched together, so tests expect 0 or 2; a 1 would mean that one can was left
  // out.
  int CanCollidersEnabled() {
    int enabled = 0;
    for (const char* can : {"Petrol Cans/Can0", "Petrol Cans/Can1"}) {
      enabled += At(can).GetComponent<engine::BoxCollider>()->Enabled() ? 1 : 0;
    }
    return enabled;
  }
  // A collision of the car at `speed` along its forward axis, against the ground.
  void Collide(float speed) {
    engine::SceneObject& ground = At("Ground");
    // The contact is made by hand and given straight to the damage model, without a physics step.
    // The speed lies along the world's z, which is the car's forward axis only while it keeps the
    // heading it is built with.
    engine::CollisionContact contact{*ground.GetComponent<engine::Collider>(), ground, nullptr,
                                     glm::vec3(0.0f, 0.0f, speed), glm::vec3(0.0f)};
    damage->OnCollisionEnter(contact);
  }

  engine::Engine engine;
  engine::CapturingLogSink log;
  VehicleFuelController* fuel = nullptr;
  CarController* damage = nullptr;
  CarEnterExitController* seat = nullptr;
  platform::VehicleController* vehicle = nullptr;
  MessageCounter* receiver = nullptr;

 private:
  void Build(engine::Scene& scene, const Tune& tune) {
    scene.CreateObject("Ground").AddComponent<engine::GroundCollider>();
    GMLongDrive& manager = scene.CreateObject("Manager").AddComponent<GMLongDrive>();
    MessageCounter& counter = scene.CreateObject("Receiver").AddComponent<MessageCounter>();

    engine::SceneObject& cans = scene.CreateObject("Petrol Cans");
    for (int i = 0; i < 2; ++i) {
      engine::SceneObject& can = cans.CreateChild("Can" + std::to_string(i));
      // A height of 0.25 is half of the 0.5 box, so the cans rest on the ground. At x = 8 they
      // stand beside the car's straight line to the station.
      can.GetTransform().SetPosition(glm::vec3(8.0f, 0.25f, 20.0f * static_cast<float>(i + 1)));
      can.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    }

    engine::SceneObject& stations = scene.CreateObject("Stations");
    engine::SceneObject& station = stations.CreateChild("Station0");
    station.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 40.0f));
    // Centred 2 above the ground and 4 high, the zone reaches from the ground up. Along the road
    // it covers z = 35 to 45, so the car at z = 0 starts outside it.
    engine::BoxCollider& zone = station.AddComponent<engine::BoxCollider>(glm::vec3(10.0f, 4.0f, 10.0f));
    zone.SetTrigger(true);
    zone.SetCenter(glm::vec3(0.0f, 2.0f, 0.0f));
    station.AddComponent<FuelStation>();
    station.CreateChild("Sign").SetActive(false);

    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& gauge = canvas.CreateChild("FuelGauge");
    engine::Slider& slider = gauge.AddComponent<engine::Slider>(0.0f, 1.0f, 1.0f);
    slider.SetFillImage(&gauge.CreateChild("Fill").AddComponent<engine::Image>());
    engine::Text& fuelText = canvas.CreateChild("FuelText").AddComponent<engine::Text>();
    engine::SceneObject& lowFuel = canvas.CreateChild("LowFuelWarning");
    engine::Text& warningText = canvas.CreateChild("WarningText").AddComponent<engine::Text>();
    engine::Button& refuel = canvas.CreateChild("RefuelButton").AddComponent<engine::Button>();
    engine::SceneObject& cashPanel = canvas.CreateChild("CashNotAvailablePanel");
    engine::Slider& damageSlider = canvas.CreateChild("DamageSlider").AddComponent<engine::Slider>();
    engine::Button& repair = canvas.CreateChild("RepairButton").AddComponent<engine::Button>();
    engine::SceneObject& noCash = canvas.CreateChild("InsufficientCashPanel");
    engine::SceneObject& repairing = canvas.CreateChild("CarRepairingPanel");
    repairing.SetActive(false);
    manager.cashText = canvas.CreateChild("CashText").AddComponent<engine::Text>();

    engine::SceneObject& car = scene.CreateObject("Car");
    car.SetTag("Car");
    car.GetTransform().SetPosition(glm::vec3(0.0f, 0.1f, 0.0f));
    // The chassis comes first because the fuel tank below is bound to the vehicle controller it
    // returns.
    platform::VehicleController& chassis = platform::AddCarChassis(car);
    engine::SceneObject& explosion = car.CreateChild("Explosion");
    explosion.AddComponent<engine::ParticleSystem>(3.0);
    engine::AudioSource& warnings = car.CreateChild("Warnings").AddComponent<engine::AudioSource>();
    // One source serves both buying fuel and repairs; the tank and the damage model are bound to
    // it further down.
    engine::AudioSource& spend = car.CreateChild("CashSpend").AddComponent<engine::AudioSource>(engine::AudioClip{"cash", 1.0});
    engine::AudioSource& boom = car.CreateChild("Boom").AddComponent<engine::AudioSource>(engine::AudioClip{"boom", 2.0});
    car.AddComponent<CarEnterExitController>();

    VehicleFuelController& tank = car.AddComponent<VehicleFuelController>();
    tank.carController = chassis;
    tank.fuelSlider = slider;
    tank.fuelText = fuelText;
    tank.lowFuelWarning = lowFuel;
    tank.refuelButton = refuel;
    tank.warningText = warningText;
    tank.cashNotAvailablePanel = cashPanel;
    tank.warningAudioSource = warnings;
    tank.lowFuelWarningSound = engine::AudioClip{"low_fuel", 1.0};
    tank.outOfFuelSound = engine::AudioClip{"out_of_fuel", 1.5};
    tank.cashSpendSound = spend;

    CarController& wreck = car.AddComponent<CarController>();
    wreck.fuelStationTriggersParent = stations;
    wreck.damageSlider = damageSlider;
    wreck.explosionParticle = explosion;
    wreck.explosionSound = boom;
    wreck.insufficientCashPanel = noCash;
    wreck.carRepairingPanel = repairing;
    wreck.cashSpendSound = spend;
    wreck.repairButton = repair;
    // The damage model's messages go to the counter and not to the real manager, which is in the
    // scene with just its cash text bound.
    wreck.gmLogDerive = counter;

    if (tune) tune(tank, wreck);
  }
};

}  // namespace game::testing
