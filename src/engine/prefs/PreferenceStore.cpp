#include "engine/prefs/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceFlusher.h"

// Durability, and why the database is set up the way it is:
//
// The database runs in WAL mode. The main thread's connection commits with
// synchronous=OFF: a commit appends the transaction to the -wal file with write() and
// returns without an fsync. Once write() has returned, the bytes are in the operating
// system's page cache, which belongs to the kernel and not to our process: a crash or
// kill -9 of the game loses nothing that was committed, and the next open replays the
// log. Every write (or batch) is its own committed transaction, so a write that has
// returned survives a process crash, in the tens of microseconds.
//
// The main connection never syncs and never checkpoints (automatic checkpoints are off,
// and so is the checkpoint on close), so no fsync can stall a frame. All of that is the
// writer thread's (PreferenceFlusher): on Flush(), and after every few hundred commits so
// that the log stays small, it runs a checkpoint on a connection of its own with
// synchronous=NORMAL, which syncs the log before copying it into the main file and syncs
// the main file after. Its connection closes last, so the final copy at shutdown is synced
// too. Power loss between flushes can lose the writes since the last flush, never more,
// and never the file: the main file changes only in those synced checkpoints.
//
// Where WAL is not available (a file system without shared memory), SQLite keeps its
// rollback journal; the store then asks for synchronous=FULL, which makes every commit
// durable against power loss on its own (slower, but never less safe), and Flush() has
// nothing left to do.
//
// What is changed but not saved is tracked by key. Every write, batch end and flush tries
// to save all of it in one transaction, so after a failure the file catches up as soon as
// the storage works again; nothing but those keys is ever written, so a file the store
// could only read is never overwritten with defaults.

namespace engine {

namespace {

namespace fs = std::filesystem;
using prefs::Connection;
using prefs::EntryMap;
using prefs::OpenResult;
using prefs::OpenStatus;

// After this many commits without a flush the writer thread checkpoints on its own, so the
// log stays small (a commit adds one page of 4 KiB to it).
constexpr int kCommitsPerCheckpoint = 200;

void BindValue(sqlite3_stmt* upsert, std::string_view key, const PreferenceStore::Value& value) {
  prefs::BindText(upsert, 1, key);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert, 2, prefs::kTypeInt);
    sqlite3_bind_int(upsert, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert, 2, prefs::kTypeFloat);
    sqlite3_bind_double(upsert, 3, *f);  // every float is exactly a double
  } else {
    sqlite3_bind_int(upsert, 2, prefs::kTypeString);
    prefs::BindText(upsert, 3, std::get<std::string>(value));
  }
}

// One line per key, whatever the text holds: line breaks, tabs and every other control
// character are written as escapes.
void AppendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
}

void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

}  // namespace

class PreferenceStore::Impl {
 public:
  explicit Impl(std::string path) : path_(std::move(path)) {}

  // Quitting: a last try for what is unsaved, then everything is synced before the store
  // goes. The main connection closes before the writer thread's, whose close copies the
  // log into the file.
  ~Impl() {
    batchDepth_ = 0;
    CheckFileStillThere();
    if (!unsaved_.empty() || cleared_) SaveAndReport();
    RequestFlush();
    if (flusher_) flusher_->Wait();
    connection_.reset();
    flusher_.reset();
  }

  // Opens the database for the first time, waiting up to `lockWait` for another program's
  // lock; the store works in memory when that fails.
  void Start(std::chrono::milliseconds lockWait) {
    OpenResult result = Connect(lockWait);
    if (result.rows) {
      entries_ = std::move(*result.rows);
      known_ = Known::Read;
    }
    if (result.connection) {
      Adopt(std::move(result.connection));
      return;
    }
    failure_ = result.reason;
    writeFailing_ = true;
    if (known_ != Known::Read && result.status == OpenStatus::Unavailable) {
      // The file may be fine while the storage refuses the side files a writer needs.
      OpenResult read = prefs::ReadWithoutChanging(path_);
      if (read.rows) {
        entries_ = std::move(*read.rows);
        known_ = Known::Read;
        failure_ += "; the saved values were read from the file as it is";
      }
    }
    if (known_ != Known::Read) {
      const std::optional<prefs::FileIdentity> file = prefs::IdentityOf(path_);
      if (file && !file->exists) {
        known_ = Known::Absent;
      } else {
        StopSaving(failure_);
        return;
      }
    }
    Report();
  }

  template <typename T>
  T Get(std::string_view key, T defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
      if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
  }

  bool HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

  template <typename T>
  void Set(std::string_view key, T value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
      entries_.emplace(std::string(key), std::move(value));
    } else {
      it->second = std::move(value);
    }
    Changed(key);
  }

  void SetString(std::string_view key, std::string_view value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
      entries_.emplace(std::string(key), std::string(value));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
      text->assign(value);
    } else {
      it->second = std::string(value);
    }
    Changed(key);
  }

  // Deleted on disk even when it is not in memory: the file may hold it while the store
  // could not read it, or as a row of a type this version does not know.
  void DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    Changed(key);
  }

  void DeleteAll() {
    entries_.clear();
    unsaved_.clear();
    cleared_ = true;
    if (batchDepth_ == 0) SaveAndReport();
  }

  void BeginBatch() { ++batchDepth_; }
  void EndBatch() {
    if (--batchDepth_ == 0) SaveAndReport();
  }

  void Flush() {
    CheckFileStillThere();
    TakeFlushOutcome();
    const bool recovering = writeFailing_;
    if (batchDepth_ == 0 && Save() && recovering) flushFailing_ = false;
    RequestFlush();
    Report();
  }

  bool WaitUntilFlushed() {
    if (flusher_) flusher_->Wait();
    TakeFlushOutcome();
    Report();
    return !writeFailing_ && !flushFailing_ && unsaved_.empty() && !cleared_;
  }

  const EntryMap& GetEntries() const { return entries_; }
  const std::string& Path() const { return path_; }

 private:
  void Changed(std::string_view key) {
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
    if (batchDepth_ == 0) SaveAndReport();
  }

  // When saving works again after failing, so does the outage's flush: it is asked for
  // again at once, and a new failure of it would be a new outage.
  void SaveAndReport() {
    TakeFlushOutcome();
    const bool recovering = writeFailing_;
    if (Save()) {
      if (recovering) flushFailing_ = false;
      if (recovering || flushFailing_ || commitsSinceFlush_ >= kCommitsPerCheckpoint) RequestFlush();
    }
    Report();
  }

  // Writes every key changed since the last save (and the clearing by DeleteAll) in one
  // transaction; opens the database first when it is not open.
  bool Save() {
    if (known_ == Known::Unread) return false;
    if (unsaved_.empty() && !cleared_ && connection_) return true;
    if (!connection_ && !Reconnect()) return false;
    Connection& connection = *connection_;
    int rc = SQLITE_OK;
    bool ok = prefs::StepOnce(connection.begin.get(), &rc);
    if (ok && cleared_) ok = prefs::StepOnce(connection.eraseAll.get(), &rc);
    for (auto key = unsaved_.begin(); ok && key != unsaved_.end(); ++key) {
      const auto entry = entries_.find(*key);
      if (entry == entries_.end()) {
        prefs::BindText(connection.erase.get(), 1, *key);
        ok = prefs::StepOnce(connection.erase.get(), &rc);
      } else {
        BindValue(connection.upsert.get(), *key, entry->second);
        ok = prefs::StepOnce(connection.upsert.get(), &rc);
      }
    }
    if (ok) ok = prefs::StepOnce(connection.commit.get(), &rc);
    if (!ok) {
      sqlite3* db = connection.db.get();
      failure_ = prefs::ErrorText(db, rc, path_);
      if (!sqlite3_get_autocommit(db)) prefs::StepOnce(connection.rollback.get());
      writeFailing_ = true;
      // A file made read-only after it was opened, or one SQLite opened read-only: the
      // next try opens it afresh, read-write once the storage allows it.
      if ((rc & 0xff) == SQLITE_READONLY) connection_.reset();
      return false;
    }
    unsaved_.clear();
    cleared_ = false;
    writeFailing_ = false;
    ++commitsSinceFlush_;
    return true;
  }

  // Creates the folder, opens the database and moves a bad file aside.
  OpenResult Connect(std::chrono::milliseconds lockWait) {
    if (path_.empty()) return prefs::OpenWritable(":memory:", lockWait);
    const fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) {
      std::error_code ec;
      fs::create_directories(folder, ec);
      if (ec) {
        OpenResult failed;
        failed.status = OpenStatus::Unavailable;
        failed.reason = fmt::format("cannot create {}: {}", folder.string(), ec.message());
        return failed;
      }
    }
    OpenResult result = prefs::OpenWritable(path_, lockWait);
    if (result.status != OpenStatus::BadFile && result.status != OpenStatus::NotOurs) return result;

    std::string aside;
    std::string error;
    if (!prefs::MoveAside(path_, aside, error)) {
      OpenResult failed;
      failed.status = OpenStatus::Unavailable;
      failed.reason = fmt::format("the file is not a usable database ({}) and cannot be moved to {}: {}",
                                  result.reason, aside, error);
      return failed;
    }
    Log::Error("Preference file {} {} ({}); it was moved to {} and a new, empty one is used", path_,
               result.status == OpenStatus::NotOurs ? "is a database of another kind, not a preference store"
                                                    : "is damaged or not a database",
               result.reason, aside);
    result = prefs::OpenWritable(path_, lockWait);
    if (result.status == OpenStatus::BadFile || result.status == OpenStatus::NotOurs) {
      result.status = OpenStatus::Unavailable;
    }
    return result;
  }

  // Opens the storage again after it failed, never waiting for a lock. When there was no
  // file at start, what one holds now joins what was written since: nothing is lost.
  // A file that is gone by now (deleted during the outage) is made again from everything
  // this run holds.
  bool Reconnect() {
    const std::optional<prefs::FileIdentity> before = prefs::IdentityOf(path_);
    OpenResult result = Connect(std::chrono::milliseconds(0));
    if (!result.connection) {
      failure_ = result.reason;
      return false;
    }
    if (known_ == Known::Read && before && !before->exists && !path_.empty()) {
      for (const auto& entry : entries_) unsaved_.emplace(entry.first);
    }
    if (known_ == Known::Absent && !cleared_ && result.rows) {
      for (auto& [key, value] : *result.rows) {
        if (unsaved_.find(key) == unsaved_.end()) entries_.emplace(key, std::move(value));
      }
    }
    known_ = Known::Read;
    Adopt(std::move(result.connection));
    return true;
  }

  void Adopt(std::unique_ptr<Connection> connection) {
    connection_ = std::move(connection);
    commitsSinceFlush_ = 1;  // opening may have created the file, its table or its log
    if (connection_->wal && !path_.empty() && !flusher_) flusher_ = std::make_unique<prefs::PreferenceFlusher>(path_);
    if (path_.empty()) return;
    file_ = prefs::IdentityOf(path_);
    sideFiles_.clear();
    for (const char* suffix : {"-wal", "-shm"}) {
      if (std::optional<prefs::FileIdentity> side = prefs::IdentityOf(path_ + suffix); side && side->exists) {
        sideFiles_.emplace_back(suffix, *side);
      }
    }
  }

  // From now on this run writes nothing: the file holds values it has not read.
  void StopSaving(const std::string& reason) {
    Log::Error("Preferences at {}: saved values could not be read: {}; this run's changes will not be saved over them",
               path_, reason);
    known_ = Known::Unread;
    writeFailing_ = true;
    outage_ = true;
  }

  // Writes go to the file that was opened, wherever its name now points: checked at each
  // flush. Deleted, it is made again from everything this run holds; replaced by another
  // file, whose values this run has not read, nothing more is written.
  void CheckFileStillThere() {
    if (!connection_ || !file_ || !file_->exists) return;
    const std::optional<prefs::FileIdentity> now = prefs::IdentityOf(path_);
    if (!now || *now == *file_) return;
    flusher_.reset();
    connection_.reset();
    lastFlushRequest_ = 0;
    flushFailing_ = false;
    // The log and index beside the name are the old file's (unless another program put
    // its own there): replayed into a file that now has the name, they would give it the
    // old file's pages.
    for (const auto& [suffix, identity] : sideFiles_) {
      if (prefs::IdentityOf(path_ + suffix) == identity) {
        std::error_code ec;
        fs::remove(path_ + suffix, ec);
      }
    }
    sideFiles_.clear();
    file_.reset();
    if (now->exists) {
      StopSaving("the file was replaced by another one while the game ran");
      return;
    }
    Log::Error("Preference file {} was deleted while the game ran; it is made again from the {} values this run holds",
               path_, entries_.size());
    for (const auto& entry : entries_) unsaved_.emplace(entry.first);
    cleared_ = false;
  }

  // Asks the writer thread to sync what was saved, unless nothing changed since it last did.
  void RequestFlush() {
    if (!flusher_ || !connection_ || (commitsSinceFlush_ == 0 && !flushFailing_)) return;
    lastFlushRequest_ = flusher_->Request();
    commitsSinceFlush_ = 0;
  }

  // A failed flush counts until a later one succeeds. The outcome of a request that a newer
  // one has replaced says nothing: the newer one decides.
  void TakeFlushOutcome() {
    if (!flusher_) return;
    std::optional<prefs::PreferenceFlusher::Outcome> outcome = flusher_->TakeOutcome();
    if (!outcome || outcome->request < lastFlushRequest_) return;
    flushFailing_ = !outcome->ok;
    if (!outcome->ok) flushFailure_ = std::move(outcome->reason);
  }

  // Logs once when saving stops working and once when it works again.
  void Report() {
    const bool failing = writeFailing_ || flushFailing_;
    if (failing == outage_) return;
    outage_ = failing;
    if (!failing) {
      Log::Info("Preferences are saved to {} again", path_);
    } else if (writeFailing_) {
      Log::Error(
          "Preferences cannot be saved to {}: {}. Changes are kept in memory, and every write and flush tries again",
          path_, failure_);
    } else {
      Log::Error(
          "Preferences cannot be synced to {}: {}. They are safe from a crash of the game but not yet from a power "
          "loss, and every write and flush tries again",
          path_, flushFailure_);
    }
  }

  std::string path_;  // empty: in memory
  EntryMap entries_;
  std::unique_ptr<Connection> connection_;  // null until the storage could be opened for writing
  std::unique_ptr<prefs::PreferenceFlusher> flusher_;
  std::optional<prefs::FileIdentity> file_;  // the file the connection writes to
  std::vector<std::pair<std::string, prefs::FileIdentity>> sideFiles_;  // its log and index, by suffix

  // What this run knows of the file's values: read them (entries_ started from them);
  // found no file at start; or could not read a file that is there, which it then never
  // writes.
  enum class Known { Read, Absent, Unread };
  Known known_ = Known::Absent;

  // What is not saved yet: keys changed or deleted since the last save, and a DeleteAll.
  std::set<std::string, std::less<>> unsaved_;
  bool cleared_ = false;
  int batchDepth_ = 0;
  int commitsSinceFlush_ = 0;  // commits not yet handed to the writer thread
  std::uint64_t lastFlushRequest_ = 0;

  bool writeFailing_ = false;
  bool flushFailing_ = false;
  bool outage_ = false;  // reported as failing
  std::string failure_;
  std::string flushFailure_;
};

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>(std::string());
  impl->Start(std::chrono::milliseconds(0));
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path, std::chrono::milliseconds lockWait) {
  // A name SQLite would read as "in memory" or as a URI is a file of that name here.
  const bool special = path == ":memory:" || path.rfind("file:", 0) == 0;
  auto impl = std::make_unique<Impl>(special ? "./" + path : path);
  impl->Start(lockWait);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::string PreferenceStore::DefaultPath(std::string_view appName) {
  fs::path base;
  // Relative values are to be ignored, as the base directory convention says.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
      const passwd* user = getpwuid(getuid());
      home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home != nullptr) base = fs::path(home) / ".local" / "share";
  }
  return (base / fs::path(appName) / "preferences.db").string();
}

PreferenceStore::FileContents PreferenceStore::ReadWithoutChanging(const std::string& path) {
  OpenResult read = prefs::ReadWithoutChanging(path);
  FileContents contents;
  contents.reason = std::move(read.reason);
  switch (read.status) {
    case OpenStatus::Ok: contents.status = FileContents::Status::Ok; break;
    case OpenStatus::Missing: contents.status = FileContents::Status::Missing; break;
    case OpenStatus::BadFile: contents.status = FileContents::Status::Damaged; break;
    case OpenStatus::NotOurs: contents.status = FileContents::Status::NotOurs; break;
    case OpenStatus::Busy:
    case OpenStatus::Unavailable: contents.status = FileContents::Status::Unreadable; break;
  }
  if (read.rows) contents.entries = std::move(*read.rows);
  return contents;
}

std::string PreferenceStore::Describe(const EntryMap& entries) {
  std::string out;
  auto inserter = std::back_inserter(out);
  for (const auto& [key, value] : entries) {
    AppendEscaped(out, key);
    out += " = ";
    if (const int* i = std::get_if<int>(&value)) {
      fmt::format_to(inserter, "{} (int)\n", *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      fmt::format_to(inserter, "{} (float)\n", *f);
    } else {
      AppendQuoted(out, std::get<std::string>(value));
      out += " (string)\n";
    }
  }
  return out;
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) { store_.impl_->BeginBatch(); }
PreferenceStore::Batch::~Batch() { store_.impl_->EndBatch(); }

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const { return impl_->Get(key, defaultValue); }
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return impl_->Get(key, defaultValue);
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return impl_->GetString(key, defaultValue);
}
bool PreferenceStore::HasKey(std::string_view key) const { return impl_->HasKey(key); }

void PreferenceStore::SetInt(std::string_view key, int value) { impl_->Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { impl_->SetString(key, value); }

void PreferenceStore::DeleteKey(std::string_view key) { impl_->DeleteKey(key); }
void PreferenceStore::DeleteAll() { impl_->DeleteAll(); }
void PreferenceStore::Flush() { impl_->Flush(); }
bool PreferenceStore::WaitUntilFlushed() { return impl_->WaitUntilFlushed(); }

const PreferenceStore::EntryMap& PreferenceStore::Entries() const { return impl_->GetEntries(); }
std::string PreferenceStore::Describe() const { return Describe(impl_->GetEntries()); }
const std::string& PreferenceStore::Path() const { return impl_->Path(); }

}  // namespace engine
