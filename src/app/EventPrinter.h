#pragma once
// What a person holding the phone would notice, one line per event, each prefixed by the
// game time ("[   9.50] scene MainMenu loaded"): scene loads, UI objects shown or hidden,
// texts set, buttons made (not) interactable, links opened, the application quitting, and
// every engine log line with its level. It also keeps the log for `log` and `expect log`.
//
// Texts are printed by their value at the end of a frame (several changes in one frame are
// one change), and only when that value differs from the one last printed. A text that keeps
// changing (its 4th change within 5 s, such as a loading counter or a countdown) is printed
// once with "(keeps changing)" and then held until it has not changed for 1 s, when its
// final value is printed with the time it was set.

#include "app/PathResolver.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Widgets.h"

#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

class EventPrinter : public engine::EngineObserver, public engine::LogSink {
 public:
  // Observes `engine` and the process-wide log until destroyed.
  EventPrinter(engine::Engine& engine, std::ostream& out, bool quiet);
  ~EventPrinter() override;
  EventPrinter(const EventPrinter&) = delete;
  EventPrinter& operator=(const EventPrinter&) = delete;

  // "[   9.50] " at the current game time.
  std::string TimePrefix() const;
  // Prints an event line (not when quiet); the platform's events come here too.
  void Event(std::string_view line);

  // After every frame: prints the frame's text changes.
  void EndFrame();
  // At the end of the script: prints the final values of texts still held.
  void Finish();

  const std::vector<engine::LogEntry>& LogSinceStart() const { return log_; }
  // The log lines since the previous call (since the start for the first).
  std::vector<engine::LogEntry> TakeNewLog();

  // EngineObserver
  void OnSceneLoaded(const engine::Scene& scene) override;
  void OnActiveChanged(const engine::SceneObject& object) override;
  void OnTextChanged(const engine::Text& text) override;
  void OnInteractableChanged(const engine::Button& button) override;
  void OnUrlOpened(std::string_view url) override;
  void OnQuit() override;
  // LogSink
  void Write(engine::LogLevel level, std::string_view message) override;

 private:
  static constexpr int kChangesToKeepChanging = 4;
  static constexpr double kChangeWindowSeconds = 5.0;
  static constexpr double kSettleSeconds = 1.0;

  struct TextState {
    engine::Handle<const engine::Text> text;
    std::string path;
    std::string value;  // at its last change
    double set_at = 0;  // game time of that change
    std::string printed;
    bool printed_any = false;
    bool changed_this_frame = false;
    bool held = false;              // keeps changing: printed again when it settles
    std::deque<double> changes;     // unscaled times of recent changes
  };

  // Held texts are printed when they settle, are destroyed, or the script ends.
  void FlushTexts(bool script_ending);
  void PrintText(TextState& state, std::string_view note);

  engine::Engine& engine_;
  PathResolver paths_;
  std::ostream& out_;
  bool quiet_;
  std::unordered_map<const engine::LifeToken*, TextState> texts_;
  std::vector<const engine::LifeToken*> changed_;  // this frame, in order of first change
  std::vector<engine::LogEntry> log_;
  size_t log_taken_ = 0;
};

}  // namespace app
