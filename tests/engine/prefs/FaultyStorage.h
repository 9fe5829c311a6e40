#pragma once
// Storage that fails on demand, for the preference store's tests: an SQLite file-system
// layer over the real one, installed as the default for as long as it lives, that governs
// the files of one folder. Works for every user, root included, with no mount.
//
// - A full disk: a write or truncate that would make a file (or the shared-memory index)
//   larger fails with SQLITE_FULL; rewriting bytes a file already has still works.
// - A read-only folder: no file can be created or deleted there, existing files open
//   read-only, and no write reaches them.
// - A read-only database file (mode 444, or immutable): it opens read-only, as SQLite
//   opens such a file when asked for read-write, while its log and index work.
// - A hook on SQLite's sleep while it waits for a lock, to release that lock mid-wait.
// - Held syncs: every fsync waits until released, so a test can show who waits for it.
// - A kill: the process is killed (SIGKILL) as it is about to make its n-th write to a
//   log (-wal) file, to stop a transaction at every point a crash could.
// Syncs are counted by thread.

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing {

class FaultyStorage {
 public:
  explicit FaultyStorage(std::string folder);
  ~FaultyStorage();
  FaultyStorage(const FaultyStorage&) = delete;
  FaultyStorage& operator=(const FaultyStorage&) = delete;

  void SetDiskFull(bool full) { diskFull_ = full; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  void SetFileReadOnly(bool readOnly) { fileReadOnly_ = readOnly; }
  // Runs (on the waiting thread) each time SQLite sleeps before trying a lock again.
  void OnSleep(std::function<void()> hook) { onSleep_ = std::move(hook); }

  // The n-th log write from now on (1: the next) kills the process instead.
  void KillAtLogWrite(int n) { writesBeforeKill_ = n; }

  void HoldSyncs();
  void ReleaseSyncs();

  // Syncs of governed files made by the thread that created this object.
  int SyncsOnCreatingThread() const { return syncsOnCreatingThread_; }
  int SyncsOnOtherThreads() const { return syncsOnOtherThreads_; }

  // Used by the file-system layer.
  sqlite3_vfs* Real() const { return real_; }
  bool Governs(const char* path) const;
  bool DiskFull() const { return diskFull_; }
  bool ReadOnly() const { return readOnly_; }
  bool FileReadOnly() const { return fileReadOnly_; }
  void BeforeSleep() {
    if (onSleep_) onSleep_();
  }
  void BeforeSync();
  void BeforeLogWrite();

 private:
  const std::string folder_;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::atomic<bool> diskFull_{false};
  std::atomic<bool> readOnly_{false};
  std::atomic<bool> fileReadOnly_{false};
  std::function<void()> onSleep_;
  std::atomic<int> writesBeforeKill_{0};
  std::atomic<int> syncsOnCreatingThread_{0};
  std::atomic<int> syncsOnOtherThreads_{0};
  const std::thread::id creatingThread_ = std::this_thread::get_id();
  std::mutex holdMutex_;
  std::condition_variable released_;
  bool holding_ = false;
};

}  // namespace engine::testing
