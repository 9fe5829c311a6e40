// The simulated consent SDK's controls, the person's answer to the form, and its check.
#include "app/PlatformCommands.h"
#include "app/Player.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "platform/device/SimulatedDevice.h"

#include <fmt/format.h>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Returns a reference, so the handlers below change the simulation's own settings.
platform::ConsentSimulation& Consent(Player& player) {
  return platform::SimulatedDevice::Of(player.Engine()).Consent();
}

// Builds one command for a fixed status, taking no arguments; the word forms both the name and the
// usage. The status is captured by value because the handler runs long after this call has
// returned.
Command SetStatus(std::string word, platform::ConsentStatus status, std::string help) {
  return {"consent " + word, "consent " + word, std::move(help), 0, 0,
          [status](Player& p, const Args&) { Consent(p).Settings().status = status; }};
}

// Both words are checked first, so the comparison that sets the flag can treat anything but
// "available" as unavailable.
void Form(Player& player, const Args& args) {
  if (args[0] != "available" && args[0] != "unavailable") {
    throw ScriptError(fmt::format("consent form takes available or unavailable, not \"{}\"", args[0]));
  }
  Consent(player).Settings().form_available = args[0] == "available";
}

void Fail(Player& player, const Args& args) {
  platform::ConsentSettings& settings = Consent(player).Settings();
  // Points at the chosen step's optional error, so that setting and clearing are written once for
  // all three steps. It stays null for an unknown step, which throws before anything is changed.
  std::optional<std::string>* step = nullptr;
  if (args[0] == "update") step = &settings.update_error;
  if (args[0] == "load") step = &settings.load_error;
  if (args[0] == "show") step = &settings.show_error;
  if (!step) throw ScriptError(fmt::format("consent fail takes update, load or show, not \"{}\"", args[0]));
  // "off" is a reserved word here: it empties the optional, so it cannot serve as an error text
  // itself.
  if (args[1] == "off") {
    step->reset();
  } else {
    *step = args[1];
  }
}

void Person(Player& player, const Args& args) {
  if (args[0] != "auto" && args[0] != "manual") {
    throw ScriptError(fmt::format("consent person takes auto or manual, not \"{}\"", args[0]));
  }
  Consent(player).Settings().manual = args[0] == "manual";
}

// Shared by consent accept and consent dismiss. Accept and Dismiss report through their result
// whether there was a form to answer; when there was none, this throws and no frame is stepped.
void Answer(Player& player, bool accept) {
  platform::ConsentSimulation& consent = Consent(player);
  if (!(accept ? consent.Accept() : consent.Dismiss())) {
    throw ScriptError(fmt::format("cannot {} the consent form: none is shown", accept ? "accept" : "dismiss"));
  }
  // Lets the game run one frame on the answer, so the next script line does not look at the state
  // from before it.
  player.StepFrame();
}

// A wrong word is a mistake in the script and throws; a form in the other state is a failed
// expectation and goes through Expect with the state found.
void ExpectConsent(Player& player, const Args& args) {
  if (args[0] != "shown" && args[0] != "hidden") {
    throw ScriptError(fmt::format("expect consent takes shown or hidden, not \"{}\"", args[0]));
  }
  const bool shown = Consent(player).FormShowing();
  player.Expect(shown == (args[0] == "shown"), "consent " + args[0], shown ? "shown" : "hidden");
}

}  // namespace

// The three status commands come from SetStatus, since they differ only in word, status and help.
// The other handlers index args unchecked, so their minimum counts must match what they read.
void RegisterConsentCommands(CommandRegistry& commands) {
  using platform::ConsentStatus;
  commands.Add(SetStatus("required", ConsentStatus::Required,
                         "the device needs the person's consent (the default, as at a first start)"));
  commands.Add(SetStatus("not-required", ConsentStatus::NotRequired, "the device needs no consent"));
  commands.Add(SetStatus("obtained", ConsentStatus::Obtained, "the person has already given consent"));
  commands.Add({"consent form", "consent form available|unavailable",
                "whether the consent SDK has a form to load (default available)", 1, 1, Form});
  commands.Add({"consent fail", "consent fail update|load|show \"TEXT\"|off",
                "that step of the consent SDK fails with TEXT, or works again", 2, 2, Fail});
  commands.Add({"consent person", "consent person auto|manual",
                "auto: the person accepts a shown form after 2 s; manual: only consent accept/dismiss", 1, 1,
                Person});
  commands.Add({"consent accept", "consent accept",
                "the person accepts the form on screen (consent obtained), then one frame", 0, 0,
                [](Player& p, const Args&) { Answer(p, true); }});
  commands.Add({"consent dismiss", "consent dismiss",
                "the person dismisses the form on screen (consent stays required), then one frame", 0, 0,
                [](Player& p, const Args&) { Answer(p, false); }});
  commands.Add({"expect consent", "expect consent shown|hidden", "the consent form is on screen / is not", 1, 1,
                ExpectConsent});
}

}  // namespace app
