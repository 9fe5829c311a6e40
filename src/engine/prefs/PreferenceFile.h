#pragma once
// The SQLite file behind the preference store: opening it for writing, reading it without
// changing anything, and the few helpers both need. Internal to the store.

#include <sqlite3.h>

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
  BadFile,      // damaged, not a database, or its tables are not ours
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
// reads it and prepares the statements. A failure after the read still returns the rows.
OpenResult OpenWritable(const std::string& path);

// Reads the file as it is, without writing, creating, moving or repairing anything, side
// files included; works in a read-only folder and on a full disk.
OpenResult ReadWithoutChanging(const std::string& path);

Statement Prepare(sqlite3* db, const char* sql, int& rc);
std::string ErrorText(sqlite3* db, int rc);

// Steps a statement that returns no rows and resets it; true when it ran to the end.
bool StepOnce(sqlite3_stmt* statement, int* rc = nullptr);

// The text stays alive until the statement has run.
void BindText(sqlite3_stmt* statement, int index, std::string_view text);

bool Exists(const std::string& path);

// Moves a bad database and its side files to "<path>.corrupt-<time>", next to itself.
bool MoveAside(const std::string& path, std::string& aside, std::string& error);

// Makes a newly created file's name durable; not every file system syncs folders.
void SyncFolder(const std::string& path);

}  // namespace engine::prefs
