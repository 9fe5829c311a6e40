// Calls by name, in place of what the scenes wire to events that nothing in this build fires
// yet (an activity beginning, an animation event, a mission step): the player sends the
// named message that such an event list would send.
#include "app/Player.h"
#include "app/PlayerExtensions.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/core/MethodTable.h"
#include "engine/scene/SceneBehaviour.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>

namespace app {

namespace {

using Args = std::vector<std::string>;

// The argument as the script gives it: none; a whole number as an int, another number as a
// float, then (should the method take neither) as the text it is; anything else as a text.
std::vector<engine::MessageArg> ArgumentsToTry(const Args& args) {
  if (args.size() < 3) return {engine::MessageArg{}};
  const std::string& text = args[2];
  int whole = 0;
  const char* end = text.data() + text.size();
  if (const auto [ptr, ec] = std::from_chars(text.data(), end, whole); ec == std::errc() && ptr == end) {
    return {engine::MessageArg{whole}, engine::MessageArg{text}};
  }
  try {
    const double number = ParseNumber(text, "the argument");
    return {engine::MessageArg{static_cast<float>(number)}, engine::MessageArg{text}};
  } catch (const ScriptError&) {
    return {engine::MessageArg{text}};
  }
}

void Message(Player& player, const Args& args) {
  engine::SceneObject& object = player.Paths().Resolve(args[0]);
  const std::string path = player.Paths().DisplayPath(object);
  const std::string& method = args[1];
  std::vector<engine::Handle<engine::SceneBehaviour>> takers;
  for (const auto& component : object.Components()) {
    auto* behaviour = dynamic_cast<engine::SceneBehaviour*>(component.get());
    if (behaviour && behaviour->ExposedMethods().FindMethod(method)) takers.emplace_back(behaviour);
  }
  if (takers.empty()) throw ScriptError(fmt::format("no behaviour of {} takes the message \"{}\"", path, method));

  // Delivered at the next frame's event step, as a tap is.
  auto refused = std::make_shared<std::string>();
  player.Engine().Post([takers, method, tries = ArgumentsToTry(args), refused] {
    for (const auto& taker : takers) {
      engine::SceneBehaviour* b = taker.Get();
      if (!b) continue;
      const engine::MethodTable::Call* call = b->ExposedMethods().FindMethod(method);
      bool taken = false;
      for (size_t i = 0; i < tries.size() && !taken; ++i) taken = (*call)(*b, tries[i]);
      if (!taken) *refused = fmt::format("\"{}\" cannot take {}", method, engine::DescribeMessageArg(tries.back()));
    }
  });
  player.StepFrame();
  if (!refused->empty()) throw ScriptError(fmt::format("cannot message {}: {}", path, *refused));
}

}  // namespace

void RegisterMessageCommands(CommandRegistry& commands) {
  commands.Add({"message", "message PATH METHOD [ARG]",
                "calls METHOD (with ARG, a number or a text) on the object's behaviours as a scene's event "
                "list would, then steps one frame",
                2, 3, Message});
}

}  // namespace app
