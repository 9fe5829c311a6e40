#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

// Durability, and why the database is set up the way it is:
//
// The database runs in WAL mode with synchronous=NORMAL. A commit then appends the
// transaction to the -wal file with write() and returns without an fsync. Once write()
// has returned, the bytes are in the operating system's page cache, which belongs to
// the kernel and not to our process: a crash or kill -9 of the game loses nothing that
// was committed, and the next open replays the WAL. Every write is its own committed
// transaction, so a write that has returned survives a process crash. Skipping the
// fsync keeps a write in the tens of microseconds, cheap enough for game code to call
// whenever a value changes.
//
// A power loss or kernel crash can drop page-cache contents, so that is what Flush()
// is for. It runs a FULL checkpoint: with synchronous=NORMAL SQLite fsyncs the WAL
// before copying it into the main file and fsyncs the main file after, so everything
// committed so far is on disk when Flush() returns. The first flush of a connection
// also fsyncs the folder, so that a newly created database file has a durable name.
//
// Where WAL is not available (a file system without shared memory), SQLite keeps its
// rollback journal; the store then asks for synchronous=FULL, which makes every commit
// durable against power loss on its own (slower, but never less safe).
//
// Failing storage never loses values: they stay in memory, and the next Flush() reopens
// the database and writes everything that changed while it was unavailable.

namespace engine {

namespace {

namespace fs = std::filesystem;
using EntryMap = std::map<std::string, PreferenceStore::Value, std::less<>>;

// Codes of the `type` column. They are stored on disk: never renumber them.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An open database with the statements the store keeps for its whole life.
// Members are destroyed in reverse order: the statements are finalized before the
// database is closed.
struct Connection {
  DatabaseHandle db;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  bool wal = false;
  bool folderSynced = false;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db != nullptr) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// How an attempt to open the database went.
enum class OpenStatus { Ok, BadFile, Unavailable };

struct OpenResult {
  OpenStatus status = OpenStatus::Ok;
  std::string reason;
  std::unique_ptr<Connection> connection;  // set when Ok
  std::optional<EntryMap> rows;             // what the file holds, when it could be read
};

OpenResult Fail(OpenStatus status, std::string reason) {
  OpenResult result;
  result.status = status;
  result.reason = std::move(reason);
  return result;
}

// Damage codes mean the file is bad; SQLITE_ERROR from compiling our own constant SQL
// means its tables are not ours. Anything else (locked, read-only, I/O) is the storage.
OpenStatus Classify(int rc, bool compiling) {
  if (IsDamage(rc)) return OpenStatus::BadFile;
  if (compiling && (rc & 0xff) == SQLITE_ERROR) return OpenStatus::BadFile;
  return OpenStatus::Unavailable;
}

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

// Runs a statement that returns at most one text row of interest (pragmas, DDL); `text` gets that row.
int RunSimple(sqlite3* db, const char* sql, std::string* text) {
  int rc = SQLITE_OK;
  Statement statement = Prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) {
    if (text != nullptr) {
      const unsigned char* value = sqlite3_column_text(statement.get(), 0);
      *text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    }
    rc = sqlite3_step(statement.get());
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool FitsInt(sqlite3_int64 value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Reads every row into `rows`. Rows of an unknown type, or whose value does not fit
// their type, are skipped with a warning and left in the file untouched.
int ReadRows(sqlite3* db, EntryMap& rows) {
  int rc = SQLITE_OK;
  Statement exists = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", rc);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(exists.get());
  if (rc == SQLITE_DONE) return SQLITE_OK;  // a new database: nothing to read
  if (rc != SQLITE_ROW) return rc;

  Statement select = Prepare(db, "SELECT key, type, value FROM prefs", rc);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const unsigned char* keyText = sqlite3_column_text(row, 0);
    if (keyText == nullptr) {
      Log::Warning("A preference without a key is skipped");
      continue;
    }
    std::string key(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    const char* typeName = nullptr;
    switch (type) {
      case kTypeInt:
        typeName = "int";
        if (storage == SQLITE_INTEGER && FitsInt(sqlite3_column_int64(row, 2))) {
          rows.insert_or_assign(std::move(key), static_cast<int>(sqlite3_column_int64(row, 2)));
          continue;
        }
        break;
      case kTypeFloat:
        typeName = "float";
        // SQLite keeps NaN as NULL, so a NULL float is the NaN that was written.
        if (storage == SQLITE_NULL) {
          rows.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
          continue;
        }
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
          rows.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
          continue;
        }
        break;
      case kTypeString:
        typeName = "string";
        if (storage == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
          rows.insert_or_assign(std::move(key),
                                std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
          continue;
        }
        break;
      default:
        Log::Warning("Preference \"{}\" has the unknown type {} and is skipped", key, type);
        continue;
    }
    Log::Warning("Preference \"{}\" holds a value that is not a {} and is skipped", key, typeName);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens `name` (a path or ":memory:"), checks it, reads it and prepares the statements.
OpenResult OpenDatabase(const std::string& name) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto connection = std::make_unique<Connection>();
  connection->db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) return Fail(OpenStatus::Unavailable, ErrorText(db, rc));
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed the checks it may be moved aside, and it must move as it
  // is: closing would otherwise copy its log into it and delete the log.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // SQLite reads lazily: a file that is not a database, or a damaged one, shows here.
  std::string check;
  rc = RunSimple(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Fail(Classify(rc, false), ErrorText(db, rc));
  if (check != "ok") return Fail(OpenStatus::BadFile, "integrity check: " + check);

  EntryMap rows;
  rc = ReadRows(db, rows);
  if (rc != SQLITE_OK) return Fail(Classify(rc, true), ErrorText(db, rc));

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // From here on a failure leaves the values read above usable in memory.
  auto unavailable = [&](int code, bool compiling) {
    OpenResult result = Fail(Classify(code, compiling), ErrorText(db, code));
    if (result.status == OpenStatus::Unavailable) result.rows = std::move(rows);
    return result;
  };
  std::string mode;
  rc = RunSimple(db, "PRAGMA journal_mode = WAL", &mode);
  if (rc != SQLITE_OK) return unavailable(rc, false);
  connection->wal = mode == "wal";
  rc = RunSimple(db, connection->wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", nullptr);
  if (rc != SQLITE_OK) return unavailable(rc, false);
  rc = RunSimple(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                 nullptr);
  if (rc != SQLITE_OK) return unavailable(rc, true);

  connection->upsert = Prepare(db,
                               "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               rc);
  if (rc != SQLITE_OK) return unavailable(rc, true);
  connection->erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", rc);
  if (rc != SQLITE_OK) return unavailable(rc, true);
  connection->eraseAll = Prepare(db, "DELETE FROM prefs", rc);
  if (rc != SQLITE_OK) return unavailable(rc, true);

  OpenResult result;
  result.connection = std::move(connection);
  result.rows = std::move(rows);
  return result;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return text;
}

// The files SQLite may keep next to a database. They belong to it and move with it:
// left behind, they would be replayed into the new, empty database.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Moves a bad database and its side files to "<path>.corrupt-<time>", next to itself.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
  const std::string base = path + ".corrupt-" + Timestamp();
  aside = base;
  for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n) aside = fmt::format("{}-{}", base, n);
  std::error_code ec;
  for (const char* suffix : kSideFiles) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) {
      error = fmt::format("cannot move {}{}: {}", path, suffix, ec.message());
      return false;
    }
  }
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

void SyncFolder(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // not every file system syncs folders; the data itself is synced already
  ::close(fd);
}

// The text stays alive until the statement has run. An empty view may carry a null
// pointer, which SQLite would store as NULL instead of an empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// One line per key, whatever the text holds: line breaks and tabs are written as escapes.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
}

}  // namespace

class PreferenceStore::Impl {
 public:
  explicit Impl(std::string path) : path_(std::move(path)) {}

  // Opens the database for the first time; the store works in memory when that fails.
  void Start() {
    OpenResult result = Connect();
    if (result.rows) {
      entries_ = std::move(*result.rows);
      loaded_ = true;
    }
    if (result.connection) {
      connection_ = std::move(result.connection);
    } else {
      ReportUnavailable(result.reason);
    }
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

  void SetInt(std::string_view key, int value) {
    Remember(key, value);
    if (!connection_) return;
    sqlite3_stmt* upsert = connection_->upsert.get();
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, kTypeInt);
    sqlite3_bind_int(upsert, 3, value);
    Run(upsert);
  }

  void SetFloat(std::string_view key, float value) {
    Remember(key, value);
    if (!connection_) return;
    sqlite3_stmt* upsert = connection_->upsert.get();
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, kTypeFloat);
    sqlite3_bind_double(upsert, 3, value);  // every float is exactly a double
    Run(upsert);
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
    if (!connection_) return;
    sqlite3_stmt* upsert = connection_->upsert.get();
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, kTypeString);
    BindText(upsert, 3, value);
    Run(upsert);
  }

  void DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    // Deleted on disk even when it is not in memory: the file may hold it while the
    // store could not read it, or as a row of a type this version does not know.
    if (connection_) {
      sqlite3_stmt* erase = connection_->erase.get();
      BindKey(erase, key);
      if (Run(erase)) return;
    }
    erased_.emplace(key);
  }

  void DeleteAll() {
    entries_.clear();
    if (connection_ && Run(connection_->eraseAll.get())) return;
    cleared_ = true;
    erased_.clear();
  }

  void Flush() {
    if (!connection_) Retry();
    if (!connection_ || path_.empty()) return;
    if (connection_->wal) {
      int logFrames = 0;
      int checkpointed = 0;
      const int rc = sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                               &checkpointed);
      if (rc != SQLITE_OK) {
        LoseConnection(ErrorText(connection_->db.get(), rc));
        return;
      }
      if (checkpointed < logFrames) {
        // Another connection still reads an older state; what is not copied yet is
        // not synced either. Treat it as a failed write: it is retried in full.
        LoseConnection("the database is in use by another program");
        return;
      }
    }
    if (!connection_->folderSynced) {
      SyncFolder(path_);
      connection_->folderSynced = true;
    }
  }

  const EntryMap& GetEntries() const { return entries_; }

  std::string Describe() const {
    std::string out;
    auto inserter = std::back_inserter(out);
    for (const auto& [key, value] : entries_) {
      out += key;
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

  const std::string& Path() const { return path_; }

 private:
  template <typename T>
  void Remember(std::string_view key, T value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
      entries_.emplace(std::string(key), value);
    } else {
      it->second = value;
    }
  }

  static void BindKey(sqlite3_stmt* statement, std::string_view key) { BindText(statement, 1, key); }

  // Steps a write statement once; on failure the store drops to memory only.
  bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
      return true;
    }
    std::string reason = ErrorText(connection_->db.get(), rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    LoseConnection(reason);
    return false;
  }

  // Creates the folder, opens the database and moves a bad file aside.
  OpenResult Connect() {
    if (path_.empty()) return OpenDatabase(":memory:");
    const fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) {
      std::error_code ec;
      fs::create_directories(folder, ec);
      if (ec) return Fail(OpenStatus::Unavailable, fmt::format("cannot create {}: {}", folder.string(), ec.message()));
    }
    OpenResult result = OpenDatabase(path_);
    if (result.status != OpenStatus::BadFile) return result;

    std::string aside;
    std::string error;
    if (!MoveAside(path_, aside, error)) {
      return Fail(OpenStatus::Unavailable,
                  fmt::format("the file is not a usable database ({}) and cannot be moved to {}: {}", result.reason,
                              aside, error));
    }
    Log::Error("Preference file {} is damaged or not a database ({}); it was moved to {} and a new, empty one is used",
               path_, result.reason, aside);
    result = OpenDatabase(path_);
    if (result.status == OpenStatus::BadFile) result.status = OpenStatus::Unavailable;
    return result;
  }

  // Called only when the storage stops working (or fails at start), so an outage is
  // reported once however many writes and flushes it lasts.
  void ReportUnavailable(const std::string& reason) {
    Log::Error(
        "Preferences cannot be saved to {}: {}. Values are kept in memory and saving is retried at the next flush",
        path_, reason);
  }

  void LoseConnection(const std::string& reason) {
    connection_.reset();
    ReportUnavailable(reason);
  }

  // Reopens the storage and writes what changed while it was unavailable: every value
  // in memory, the keys deleted meanwhile, and the clearing by DeleteAll(). A failed
  // attempt is silent; the outage was reported when it began.
  void Retry() {
    OpenResult result = Connect();
    if (!result.connection) return;
    Connection& connection = *result.connection;
    if (!WriteEverything(connection)) return;
    if (!loaded_ && result.rows && !cleared_) {
      // The file could not be read at start: keep what it holds beside what was set since.
      for (auto& [key, value] : *result.rows) {
        if (erased_.find(key) == erased_.end()) entries_.emplace(key, std::move(value));
      }
    }
    loaded_ = true;
    cleared_ = false;
    erased_.clear();
    connection_ = std::move(result.connection);
    Log::Info("Preferences are saved to {} again", path_);
  }

  bool WriteEverything(Connection& connection) {
    sqlite3* db = connection.db.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    auto step = [](sqlite3_stmt* statement) {
      const int rc = sqlite3_step(statement);
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
      return rc == SQLITE_DONE;
    };
    bool ok = !cleared_ || step(connection.eraseAll.get());
    for (auto it = erased_.begin(); ok && it != erased_.end(); ++it) {
      BindKey(connection.erase.get(), *it);
      ok = step(connection.erase.get());
    }
    sqlite3_stmt* upsert = connection.upsert.get();
    for (auto it = entries_.begin(); ok && it != entries_.end(); ++it) {
      BindKey(upsert, it->first);
      if (const int* i = std::get_if<int>(&it->second)) {
        sqlite3_bind_int(upsert, 2, kTypeInt);
        sqlite3_bind_int(upsert, 3, *i);
      } else if (const float* f = std::get_if<float>(&it->second)) {
        sqlite3_bind_int(upsert, 2, kTypeFloat);
        sqlite3_bind_double(upsert, 3, *f);
      } else {
        const std::string& text = std::get<std::string>(it->second);
        sqlite3_bind_int(upsert, 2, kTypeString);
        BindText(upsert, 3, text);
      }
      ok = step(upsert);
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  std::string path_;  // empty: in memory
  EntryMap entries_;
  std::unique_ptr<Connection> connection_;  // null while the storage is unavailable
  bool loaded_ = false;                     // entries_ started from what the file held
  // What happened while the storage was unavailable, besides the values in memory.
  bool cleared_ = false;
  std::set<std::string, std::less<>> erased_;
};

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>(std::string());
  impl->Start();
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
  auto impl = std::make_unique<Impl>(path);
  impl->Start();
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

void PreferenceStore::SetInt(std::string_view key, int value) { impl_->SetInt(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { impl_->SetFloat(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { impl_->SetString(key, value); }

void PreferenceStore::DeleteKey(std::string_view key) { impl_->DeleteKey(key); }
void PreferenceStore::DeleteAll() { impl_->DeleteAll(); }
void PreferenceStore::Flush() { impl_->Flush(); }

const std::map<std::string, PreferenceStore::Value, std::less<>>& PreferenceStore::Entries() const {
  return impl_->GetEntries();
}
std::string PreferenceStore::Describe() const { return impl_->Describe(); }
const std::string& PreferenceStore::Path() const { return impl_->Path(); }

}  // namespace engine
