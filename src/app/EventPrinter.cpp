/*
 * Turns engine callbacks and log lines into timed output lines. Most events are printed as they
 * arrive, but a text change is just recorded in texts_ and changed_ until FlushTexts runs, at the
 * end of a frame, before a scene-load line or at the end of the script. EndFrame therefore has to
 * be called after each frame, and Finish once the script is over.
 */
#include "app/EventPrinter.h"

#include "app/ScriptParser.h"

#include <fmt/format.h>

namespace app {

EventPrinter::EventPrinter(engine::Engine& engine, std::ostream& out, bool quiet)
    : engine_(engine), paths_(engine), out_(out), quiet_(quiet) {
  engine_.AddObserver(this);
  engine::Log::AddSink(this);
}

EventPrinter::~EventPrinter() {
  engine::Log::RemoveSink(this);
  engine_.RemoveObserver(this);
}

std::string EventPrinter::TimePrefix() const { return fmt::format("[{:7.2f}] ", engine_.GetClock().Now()); }

void EventPrinter::Event(std::string_view line) {
  if (quiet_) return;
  out_ << TimePrefix() << Printable(line) << '\n';
}

void EventPrinter::EndFrame() { FlushTexts(false); }

void EventPrinter::Finish() { FlushTexts(true); }

// log_taken_ is an index into log_, which only grows, so it stays valid. After 3 lines the first
// call returns those 3; after 2 more, the next returns just the 2.
std::vector<engine::LogEntry> EventPrinter::TakeNewLog() {
  std::vector<engine::LogEntry> lines(log_.begin() + static_cast<std::ptrdiff_t>(log_taken_), log_.end());
  log_taken_ = log_.size();
  return lines;
}

void EventPrinter::OnSceneLoaded(const engine::Scene& scene) {
  // What the old scene showed last comes before the new scene.
  FlushTexts(false);
  Event(fmt::format("scene {} loaded", scene.Name()));
}

void EventPrinter::OnActiveChanged(const engine::SceneObject& object) {
  if (!engine::IsUi(object)) return;
  // Under a hidden parent nothing a person could see has changed.
  const engine::SceneObject* parent = object.Parent();
  if (parent && !parent->ActiveInHierarchy()) return;
  Event(fmt::format("{} {}", object.ActiveSelf() ? "shown" : "hidden", paths_.DisplayPath(object)));
}

void EventPrinter::OnTextChanged(const engine::Text& text) {
  // Keyed by the text's life token, so the entry can be found in FlushTexts without touching a
  // text that may have been destroyed.
  TextState& state = texts_[text.Life().get()];
  if (!state.text) state.text = engine::Handle<const engine::Text>(text);
  state.value = text.Value();
  state.set_at = engine_.GetClock().Now();
  if (!state.changed_this_frame) {
    state.changed_this_frame = true;
    // The path is stored now because the object may be gone by the time its text is printed.
    state.path = paths_.DisplayPath(text.Owner());
    changed_.push_back(text.Life().get());
  }
}

void EventPrinter::OnInteractableChanged(const engine::Button& button) {
  Event(fmt::format("{} {}", button.Interactable() ? "interactable" : "not interactable",
                    paths_.DisplayPath(button.Owner())));
}

void EventPrinter::OnUrlOpened(std::string_view url) { Event(fmt::format("url opened {}", url)); }

void EventPrinter::OnQuit() { Event("application quit"); }

void EventPrinter::Write(engine::LogLevel level, std::string_view message) {
  // Stored before Event, which drops the line when quiet, so the log is complete in either mode.
  log_.push_back({level, std::string(message)});
  Event(fmt::format("{}: {}", engine::LogLevelName(level), message));
}

void EventPrinter::PrintText(TextState& state, std::string_view note) {
  Event(fmt::format("text {} = {}{}", state.path, Quote(state.value), note));
  state.printed = state.value;
  state.printed_any = true;
}

// Unscaled time drives the window and the settling, so a paused game does not stop them. Changes
// at 0, 1, 2 and 3 s make the text held at 3 s, and it settles at 4 s if nothing more happens.
void EventPrinter::FlushTexts(bool script_ending) {
  const double now = engine_.GetClock().UnscaledNow();
  for (const engine::LifeToken* key : changed_) {
    TextState& state = texts_[key];
    state.changed_this_frame = false;
    // Recorded even for a held text, which restarts its settling time. The new entry also keeps
    // the loop below from emptying the deque.
    state.changes.push_back(now);
    while (state.changes.front() < now - kChangeWindowSeconds) state.changes.pop_front();
    if (state.held) continue;
    if (state.printed_any && state.value == state.printed) continue;
    if (static_cast<int>(state.changes.size()) >= kChangesToKeepChanging) {
      state.held = true;
      PrintText(state, " (keeps changing)");
    } else {
      PrintText(state, "");
    }
  }
  changed_.clear();

  for (auto it = texts_.begin(); it != texts_.end();) {
    TextState& state = it->second;
    const bool gone = !state.text;
    if (state.held) {
      // changes is not empty while held is set, since both are reset together. The epsilon absorbs
      // rounding in the summed frame times.
      const bool settled = now - state.changes.back() >= kSettleSeconds - engine::Clock::kEpsilon;
      if (settled || gone || script_ending) {
        state.held = false;
        state.changes.clear();
        if (state.value != state.printed) PrintText(state, fmt::format(" (set at {:.2f})", state.set_at));
      }
    }
    // erase returns the next iterator; the entry is dropped after its last value has been printed.
    it = gone ? texts_.erase(it) : std::next(it);
  }
}

}  // namespace app
