#include "engine/prefs/PreferenceFlusher.h"

#include <utility>

#include "engine/prefs/PreferenceFile.h"

namespace engine::prefs {

namespace {
// A checkpoint that could not copy everything (a reader of another program still on an
// older state, or one that raced with the main thread's next write) is tried again at once
// this many times before it counts as failed.
constexpr int kCheckpointAttempts = 3;
}  // namespace

struct PreferenceFlusher::ThreadState {
  DatabaseHandle db;
  bool folderSynced = false;
};

PreferenceFlusher::PreferenceFlusher(std::string path)
    : path_(std::move(path)), state_(std::make_unique<ThreadState>()), thread_([this] { Run(); }) {}

PreferenceFlusher::~PreferenceFlusher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  state_->db.reset();
}

std::uint64_t PreferenceFlusher::Request() {
  std::uint64_t request = 0;
  {
    std::lock_guard lock(mutex_);
    request = ++requested_;
  }
  wake_.notify_one();
  return request;
}

std::optional<PreferenceFlusher::Outcome> PreferenceFlusher::TakeOutcome() {
  std::lock_guard lock(mutex_);
  return std::exchange(outcome_, std::nullopt);
}

void PreferenceFlusher::Wait() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return done_ >= requested_; });
}

void PreferenceFlusher::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || requested_ > done_; });
    if (requested_ == done_) return;  // stopping, and everything asked for is done
    // Requests that arrive while this one runs are served together by the next round.
    const std::uint64_t target = requested_;
    lock.unlock();
    Outcome outcome = Checkpoint();
    outcome.request = target;
    lock.lock();
    done_ = target;
    outcome_ = std::move(outcome);
    finished_.notify_all();
  }
}

PreferenceFlusher::Outcome PreferenceFlusher::Checkpoint() {
  ThreadState& state = *state_;
  if (!state.db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) return {false, ErrorText(raw, rc, path_), 0};
    sqlite3_extended_result_codes(raw, 1);
    // With synchronous=NORMAL a checkpoint syncs the log before it copies it into the
    // main file, and the main file after.
    if (sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      return {false, sqlite3_errmsg(raw), 0};
    }
    state.db = std::move(db);
  }
  sqlite3* db = state.db.get();
  for (int attempt = 0; attempt < kCheckpointAttempts; ++attempt) {
    int logFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
      Outcome failed{false, ErrorText(db, rc, path_), 0};
      state.db.reset();  // opened afresh next time
      return failed;
    }
    if (rc == SQLITE_OK && copied >= logFrames) {
      if (!state.folderSynced) {
        SyncFolder(path_);
        state.folderSynced = true;
      }
      return {};
    }
  }
  return {false, "the database is in use by another program", 0};
}

}  // namespace engine::prefs
