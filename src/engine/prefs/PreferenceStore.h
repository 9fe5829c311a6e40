#pragma once
// The engine's key-value store of ints, floats and strings: every saved value of the game.
//
// Reads are served from memory. Every write goes to the database before it returns
// (write-through), so a returned write survives a crash of the process; Flush() makes
// everything written so far survive a power loss. A key holds one value of one type;
// reading it as another type gives the default.
//
// Bad storage never stops the game: a corrupt file is moved aside and the store starts
// empty; a store that cannot be written keeps its values in memory, logs one error and
// retries at the next Flush().

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // An in-memory store with no file behind it (tests).
  static std::unique_ptr<PreferenceStore> OpenInMemory();
  // Opens or creates the database at `path`, creating missing parent folders.
  static std::unique_ptr<PreferenceStore> Open(const std::string& path);
  // The default database path: $XDG_DATA_HOME/<app>/preferences.db, else ~/.local/share/<app>/...
  static std::string DefaultPath(std::string_view appName);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Full durability for everything written so far; retries writes that failed before.
  void Flush();

  // Every key and value, sorted by key.
  const std::map<std::string, Value, std::less<>>& Entries() const;
  // "key = value (type)" lines, sorted by key, each ending in a newline.
  std::string Describe() const;

  // The path of the database, or empty when in memory.
  const std::string& Path() const;

  class Impl;

 private:
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
