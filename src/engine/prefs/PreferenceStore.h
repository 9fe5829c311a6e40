#pragma once
// The engine's key-value store of ints, floats and strings: every saved value of the game.
//
// Reads are served from memory. What a write is promised, as it travels:
// - A write that has returned survives a crash or kill -9 of the process (it is in the
//   operating system, not in our memory), unless the storage failed, which is logged.
// - Writes made while a Batch is open are saved together when the outermost batch ends:
//   a crash keeps all of them or none. Until then they are in memory only.
// - Flush() returns at once: it hands everything saved so far to the store's writer
//   thread, which syncs it to storage; within the time of that fsync it survives a power
//   loss too. WaitUntilFlushed() waits for it (tests, tools). The engine flushes when the
//   application pauses, loses focus or quits, and destroying the store syncs what is left.
// - Failing storage never stops the game or loses a value: values stay in memory, and
//   every later write and every flush tries again to save everything not saved yet. One
//   error is logged when saving stops working and one line when it works again.
// - A damaged file is moved aside and the store starts empty. A file that can be read but
//   not written (a read-only file or folder, a full disk) gives its values; changes are
//   kept in memory and only they are written once the storage allows it: the file is never
//   overwritten with defaults.
// - No key is ever written over a file whose values this run has not read. Opening waits
//   up to `lockWait` for another program's lock (before the game's first scene, never in a
//   frame). A file that still cannot be read, locked or unreadable, is left alone for the
//   whole run: the store plays on in memory, from defaults, and says so once ("saved
//   values could not be read: ...; this run's changes will not be saved over them"). It
//   does not read the file later and replay this run's changes onto it: a store of values
//   cannot tell a purchase (take the price from the saved cash) from a setting (replace
//   it), so such a replay could only guess. The same holds when the file is replaced by
//   another one during the run.
// - A file deleted during the run is noticed at the next flush (and at the end), said so,
//   and made again from everything this run holds.
//
// Main thread only, like the rest of the engine. A key holds one value of one type;
// reading it as another type gives the default.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;
  using EntryMap = std::map<std::string, Value, std::less<>>;

  // An in-memory store with no file behind it (tests).
  static std::unique_ptr<PreferenceStore> OpenInMemory();
  // How long opening waits for another program's lock on the file.
  static constexpr std::chrono::milliseconds kLockWait{2000};

  // Opens or creates the database at `path`, creating missing parent folders. Every path
  // names a file (":memory:" too); an empty one gives a store in memory.
  static std::unique_ptr<PreferenceStore> Open(const std::string& path, std::chrono::milliseconds lockWait = kLockWait);
  // The default database path: $XDG_DATA_HOME/<app>/preferences.db, else ~/.local/share/<app>/...
  static std::string DefaultPath(std::string_view appName);

  // What a file holds, read without changing, creating, moving or repairing anything.
  struct FileContents {
    enum class Status { Ok, Missing, Damaged, NotOurs, Unreadable };
    Status status = Status::Ok;
    std::string reason;  // why, when not Ok
    EntryMap entries;
  };
  static FileContents ReadWithoutChanging(const std::string& path);

  // "key = value (type)" lines, sorted by key, each ending in a newline; control
  // characters in keys and texts are escaped, so that every entry is one line.
  static std::string Describe(const EntryMap& entries);

  // Groups writes: everything written while the outermost batch of a store is open is
  // saved in one transaction when it ends. Reads see the new values at once. A batch ends
  // before its store goes.
  class Batch {
   public:
    explicit Batch(PreferenceStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& store_;
  };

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

  // Saves what is not saved yet, then syncs everything saved to storage on the writer
  // thread; returns at once. A failure there is reported at a later call of the store.
  // Inside a batch it covers what was saved before the batch.
  void Flush();
  // Blocks until the flushes asked for so far have finished; true when every value is
  // saved and synced.
  bool WaitUntilFlushed();

  // Every key and value, sorted by key.
  const EntryMap& Entries() const;
  // Describe(Entries()).
  std::string Describe() const;

  // The path of the database, or empty when in memory.
  const std::string& Path() const;

  class Impl;

 private:
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
