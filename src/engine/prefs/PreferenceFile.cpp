#include "engine/prefs/PreferenceFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace engine::prefs {

namespace {

namespace fs = std::filesystem;

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Damage codes mean the file is bad; SQLITE_ERROR from compiling our own constant SQL
// means its tables are not ours. A lock is another program; anything else is the storage.
OpenStatus Classify(int rc, bool compiling) {
  const int primary = rc & 0xff;
  if (IsDamage(rc)) return OpenStatus::BadFile;
  if (compiling && primary == SQLITE_ERROR) return OpenStatus::NotOurs;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenStatus::Busy;
  return OpenStatus::Unavailable;
}

OpenResult Fail(OpenStatus status, std::string reason) {
  OpenResult result;
  result.status = status;
  result.reason = std::move(reason);
  return result;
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

// What a table named like ours holds instead of our columns.
std::string ForeignTable(sqlite3* db, const std::string& error) {
  int rc = SQLITE_OK;
  Statement info = Prepare(db, "SELECT name FROM pragma_table_info('prefs')", rc);
  std::string columns;
  while (rc == SQLITE_OK && sqlite3_step(info.get()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info.get(), 0);
    if (!columns.empty()) columns += ", ";
    columns += name != nullptr ? reinterpret_cast<const char*>(name) : "";
  }
  return fmt::format("its table \"prefs\" (columns {}) is another program's: {}", columns, error);
}

// Reads every row into `rows`. Rows of an unknown type, or whose value does not fit
// their type, are skipped with a warning and left in the file untouched. On failure
// `error` says why (taken at once: finalizing a statement resets the message).
int ReadRows(sqlite3* db, EntryMap& rows, std::string& error) {
  int rc = SQLITE_OK;
  Statement exists = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", rc);
  if (rc == SQLITE_OK) rc = sqlite3_step(exists.get());
  if (rc == SQLITE_DONE) return SQLITE_OK;  // a new database: nothing to read
  if (rc != SQLITE_ROW) {
    error = ErrorText(db, rc);
    return rc;
  }

  Statement select = Prepare(db, "SELECT key, type, value FROM prefs", rc);
  if (rc != SQLITE_OK) {
    error = (rc & 0xff) == SQLITE_ERROR ? ForeignTable(db, ErrorText(db, rc)) : ErrorText(db, rc);
    return rc;
  }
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
  if (rc == SQLITE_DONE) return SQLITE_OK;
  error = ErrorText(db, rc);
  return rc;
}

// Checks an open database and reads its rows. SQLite reads lazily: a file that is not a
// database, or a damaged one, shows here.
OpenResult CheckAndRead(sqlite3* db, const std::string& path = {}) {
  std::string check;
  int rc = RunSimple(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Fail(Classify(rc, false), ErrorText(db, rc, path));
  if (check != "ok") return Fail(OpenStatus::BadFile, "integrity check: " + check);
  EntryMap rows;
  std::string error;
  rc = ReadRows(db, rows, error);
  if (rc != SQLITE_OK) return Fail(Classify(rc, true), error);
  OpenResult result;
  result.rows = std::move(rows);
  return result;
}

// Opens with `flags`; `name` may be a URI. The database is closed again unless kept.
DatabaseHandle OpenHandle(const std::string& name, int flags, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  DatabaseHandle db(raw);
  if (raw != nullptr) sqlite3_extended_result_codes(raw, 1);
  return db;
}

OpenResult ReadWith(const std::string& name, int flags) {
  int rc = SQLITE_OK;
  DatabaseHandle db = OpenHandle(name, flags, rc);
  if (rc != SQLITE_OK) return Fail(Classify(rc, false), ErrorText(db.get(), rc));
  // Closing must never copy the log into the file or delete it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return CheckAndRead(db.get());
}

// "file://" and the absolute path with every byte but the plain ones percent-encoded, so
// that no character of the path can be read as a URI parameter.
std::string FileUri(const std::string& path, std::string_view parameters) {
  std::error_code ec;
  const std::string absolute = fs::absolute(path, ec).string();
  std::string uri = "file://";
  for (const char c : ec ? path : absolute) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '/' || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      uri += c;
    } else {
      uri += fmt::format("%{:02X}", byte);
    }
  }
  uri += '?';
  uri += parameters;
  return uri;
}

// SQLite's largest page: a write that ends within this of the size limit may have failed on it.
constexpr std::uintmax_t kLargestPage = 65536;

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// A log without its index, where no index may be made: read a private copy of the two.
OpenResult ReadCopy(const std::string& path) {
  std::string pattern = (fs::temp_directory_path() / "stuntdrive-prefs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    return Fail(OpenStatus::Unavailable, "no folder for a copy of the file and its log");
  }
  const fs::path folder = pattern;
  const std::string copy = (folder / "preferences.db").string();
  std::error_code ec;
  fs::copy_file(path, copy, ec);
  if (!ec) fs::copy_file(path + "-wal", copy + "-wal", ec);
  OpenResult result = ec ? Fail(OpenStatus::Unavailable, "cannot copy the file and its log: " + ec.message())
                         : ReadWith(copy, SQLITE_OPEN_READWRITE);
  fs::remove_all(folder, ec);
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

}  // namespace

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

std::string ErrorText(sqlite3* db, int rc, const std::string& path) {
  const std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  if (primary != SQLITE_IOERR && primary != SQLITE_FULL && primary != SQLITE_CANTOPEN) return text;
  const bool index = rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMMAP || rc == SQLITE_IOERR_SHMOPEN;
  const std::string where = index ? "its index (-shm) cannot grow: " : "";
  // SQLite keeps the system's error only now and then; a file at the process's size limit
  // tells that cause as well.
  const int os = db != nullptr ? sqlite3_system_errno(db) : 0;
  rlimit limit{};
  if (os == EFBIG || (!path.empty() && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                      [&] {
                        for (const char* suffix : {"", "-wal", "-shm"}) {
                          if (SizeOf(path + suffix) + kLargestPage >= limit.rlim_cur) return true;
                        }
                        return false;
                      }())) {
    return fmt::format("{}the file size limit of this process is reached ({})", where, text);
  }
  if (primary == SQLITE_FULL || os == ENOSPC) return fmt::format("{}the disk is full ({})", where, text);
  if (os == EDQUOT) return fmt::format("{}the disk quota is used up ({})", where, text);
  return text;
}

bool StepOnce(sqlite3_stmt* statement, int* rc) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc != nullptr) *rc = result;
  return result == SQLITE_DONE;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would store as NULL.
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

OpenResult OpenWritable(const std::string& path, std::chrono::milliseconds lockWait) {
  int rc = SQLITE_OK;
  DatabaseHandle handle = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  sqlite3* db = handle.get();
  if (rc != SQLITE_OK) return Fail(Classify(rc, false), ErrorText(db, rc, path));
  // Another program's lock is waited for while opening only; the kept connection never
  // waits, so that no write can stall a frame.
  sqlite3_busy_timeout(db, static_cast<int>(lockWait.count()));
  // The store's writer thread checkpoints and syncs; this connection never does, not even
  // when it closes. Until the file has passed the checks it may also be moved aside, and
  // it must move as it is.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  OpenResult result = CheckAndRead(db, path);
  if (result.status != OpenStatus::Ok) return result;

  // From here on a failure leaves the values read above usable in memory.
  auto fail = [&](int code, bool compiling) {
    OpenResult failed = Fail(Classify(code, compiling), ErrorText(db, code, path));
    if (failed.status == OpenStatus::NotOurs) failed.reason = ForeignTable(db, failed.reason);
    failed.rows = std::move(result.rows);
    return failed;
  };
  // A file that may be read but not written opens read-only without a word: it is a
  // storage that refuses writes, to be opened again once it allows them.
  if (sqlite3_db_readonly(db, "main") == 1) {
    OpenResult failed = Fail(OpenStatus::Unavailable, "the file is read-only");
    failed.rows = std::move(result.rows);
    return failed;
  }
  auto connection = std::make_unique<Connection>();
  // In WAL mode a commit is one write() into the log and never syncs here (see the store),
  // and neither does turning a new file to WAL mode. A rollback journal gets no writer
  // thread: each commit then syncs on its own.
  rc = RunSimple(db, "PRAGMA synchronous = OFF", nullptr);
  if (rc != SQLITE_OK) return fail(rc, false);
  std::string mode;
  rc = RunSimple(db, "PRAGMA journal_mode = WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, false);
  connection->wal = mode == "wal";
  if (!connection->wal) {
    rc = RunSimple(db, "PRAGMA synchronous = FULL", nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);
  }
  if (connection->wal) {
    sqlite3_wal_autocheckpoint(db, 0);
  } else {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  rc = RunSimple(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                 nullptr);
  if (rc != SQLITE_OK) return fail(rc, true);

  struct Sql {
    Statement Connection::*member;
    const char* text;
  };
  const Sql statements[] = {
      {&Connection::begin, "BEGIN IMMEDIATE"},
      {&Connection::commit, "COMMIT"},
      {&Connection::rollback, "ROLLBACK"},
      {&Connection::upsert,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&Connection::erase, "DELETE FROM prefs WHERE key = ?1"},
      {&Connection::eraseAll, "DELETE FROM prefs"},
  };
  for (const Sql& sql : statements) {
    (*connection).*sql.member = Prepare(db, sql.text, rc);
    if (rc != SQLITE_OK) return fail(rc, true);
  }
  sqlite3_busy_timeout(db, 0);
  connection->db = std::move(handle);
  result.connection = std::move(connection);
  return result;
}

OpenResult ReadWithoutChanging(const std::string& path) {
  if (!Exists(path)) return Fail(OpenStatus::Missing, "no such file");
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  // Without a log, the file holds everything: read it as an unchanging file, which needs
  // no lock, no log and no index beside it.
  if (SizeOf(path + "-wal") == 0) return ReadWith(FileUri(path, "mode=ro&immutable=1"), flags);
  // A log and its index: read through them, as a reader beside a running game, without
  // writing to the index.
  if (Exists(path + "-shm")) {
    OpenResult result = ReadWith(FileUri(path, "mode=ro&readonly_shm=1"), flags);
    if (result.status != OpenStatus::Unavailable) return result;
  }
  return ReadCopy(path);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileIdentity{};
    return std::nullopt;
  }
  return FileIdentity{true, static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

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

}  // namespace engine::prefs
