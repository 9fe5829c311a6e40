#pragma once
// The SQLite file behind the preference store: opening it for writing, reading it without
// changing anything, and the few helpers both need. Internal to the store.

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine::prefs {

using EntryMap = PreferenceStore::EntryMap;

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

// A writable database with the statements the store keeps for its whole life. Members
// are destroyed in reverse order: the statements are finalized before the database closes.
struct Connection {
  DatabaseHandle db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  bool wal = false;  // else a rollback journal, where every commit is durable on its own
};

// How an attempt to open or read the file went.
enum class OpenStatus {
  Ok,
  Missing,      // no file (only when reading without changing)
  BadFile,      // damaged or not a database
  NotOurs,      // a sound database whose table named like ours is another program's
  Busy,         // another program holds a lock: try again later, never read around it
  Unavailable,  // the storage refuses: read-only, full, side files that cannot be made, I/O
};

struct OpenResult {
  OpenStatus status = OpenStatus::Ok;
  std::string reason;
  std::unique_ptr<Connection> connection;  // set when Ok and opened for writing
  std::optional<EntryMap> rows;             // what the file holds, when it could be read
};

// Opens `path` (":memory:" for none) for writing, creating it when missing: checks it,
// reads it and prepares the statements, waiting up to `lockWait` for another program's
// lock. A failure after the read still returns the rows.
OpenResult OpenWritable(const std::string& path, std::chrono::milliseconds lockWait);

// Reads the file as it is, without writing, creating, moving or repairing anything, side
// files included; works in a read-only folder and on a full disk.
OpenResult ReadWithoutChanging(const std::string& path);

Statement Prepare(sqlite3* db, const char* sql, int& rc);
// SQLite's message, with the cause in the operating system when it is one a person can
// act on (a full disk, a used-up quota, the process's file size limit, judged by the
// database at `path` and its side files when given).
std::string ErrorText(sqlite3* db, int rc, const std::string& path = {});

// Steps a statement that returns no rows and resets it; true when it ran to the end.
bool StepOnce(sqlite3_stmt* statement, int* rc = nullptr);

// The text stays alive until the statement has run.
void BindText(sqlite3_stmt* statement, int index, std::string_view text);

bool Exists(const std::string& path);

// Which file a path names, to notice one deleted or replaced behind an open connection.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// None when that cannot be told (a folder on the way that cannot be searched).
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Moves a bad database and its side files to "<path>.corrupt-<time>", next to itself.
bool MoveAside(const std::string& path, std::string& aside, std::string& error);

// Makes a newly created file's name durable; not every file system syncs folders.
void SyncFolder(const std::string& path);

}  // namespace engine::prefs
