// The kill trial: a writer process saves as the game does (grouped pairs, single values,
// a flush now and then) and reports every write as it returns; it is killed with SIGKILL
// at a random moment, again and again, on the same file. Not one reported write may be
// lost, no pair half-written, and the file must open without a complaint every time.
//
// Some writers meet hostile storage on the way, as a new user's phone may give it:
// - the file locked by another program at start and released mid-run: the writer plays
//   on defaults, and the file must come out exactly as it went in;
// - the file read-only at start and made writable mid-run: saving resumes, and what the
//   writer reports from then on must hold;
// - the file deleted mid-run: the next flush makes it again from what the writer holds
//   (a kill before that may leave no file: the person deleted it);
// - a file size limit: writes past it fail (SIGXFSZ ignored, as the player does) until a
//   flush lets the log start again; the writer reports only while saving works.
//
// PREFS_KILL_TRIALS sets the number of kills (default 200); scripts/prefs-kill-trial.sh
// runs it with more.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/log/Log.h"
#include "engine/prefs/FaultyStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int Trials() {
  const char* text = std::getenv("PREFS_KILL_TRIALS");
  const int trials = text != nullptr ? std::atoi(text) : 0;
  return trials > 0 ? trials : 200;
}

enum class Fault { None, LockedAtStart, ReadOnlyThenWritable, DeletedMidRun, SizeLimit };

// One trial in ten meets each fault, in turn.
Fault FaultOf(int trial) {
  switch (trial % 10) {
    case 3: return Fault::LockedAtStart;
    case 5: return Fault::ReadOnlyThenWritable;
    case 7: return Fault::DeletedMidRun;
    case 9: return Fault::SizeLimit;
    default: return Fault::None;
  }
}

// What the writer reports: a round whose writes have returned while saving works (a
// number from 1 up), a round written while its storage refuses (Unconfirmed(round)), and
// the moments around its faults.
constexpr int kOpened = -1;    // the store is open
constexpr int kDeleting = -2;  // about to delete the file
constexpr int kRemade = -3;    // the flush after the deletion has made the file again
constexpr int kStuck = -4;     // the file became writable, and saving did not resume
constexpr int Unconfirmed(int round) { return -100 - round; }

// The writer's rounds (from its start) at which its storage changes.
constexpr int kWritableAtRound = 20;
constexpr int kDeleteAtRound = 30;

void Report(int ack, int value) {
  if (write(ack, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(2);
}

// Never returns: it is killed. It starts once `go` says so; each round writes the pair in
// one batch, then the counter, then reports the round on `ack`.
[[noreturn]] void Write(const std::string& path, int go, int ack, Fault fault, CapturingLogSink& log) {
  char start = 0;
  if (read(go, &start, 1) != 1) _exit(2);
  std::unique_ptr<testing::FaultyStorage> storage;
  if (fault == Fault::ReadOnlyThenWritable) {
    storage = std::make_unique<testing::FaultyStorage>(fs::path(path).parent_path().string());
    storage->SetFileReadOnly(true);
  }
  auto store = PreferenceStore::Open(path, std::chrono::milliseconds(fault == Fault::LockedAtStart ? 20 : 2000));
  Report(ack, kOpened);
  if (fault == Fault::SizeLimit) {
    signal(SIGXFSZ, SIG_IGN);
    std::error_code ec;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::max<rlim_t>(fs::file_size(path, ec), 64 * 1024) + 40 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Whether a write that has returned is in the file (a failed sync does not matter: the
  // kill is no power loss). Read-only: from the first save after the file became
  // writable. Under the size limit: until the first failure, as any later write may fail.
  auto confirmed = [&] {
    switch (fault) {
      case Fault::LockedAtStart: return false;
      case Fault::ReadOnlyThenWritable: return log.Contains(LogLevel::Info, "saved to " + path + " again");
      case Fault::SizeLimit: return log.Count(LogLevel::Error) == 0;
      default: return true;
    }
  };
  int round = std::max(store->GetInt("Counter"), store->GetInt("PairA"));
  for (int n = 1;; ++n) {
    ++round;
    if (fault == Fault::ReadOnlyThenWritable && n == kWritableAtRound) storage->SetFileReadOnly(false);
    if (fault == Fault::DeletedMidRun && n == kDeleteAtRound) {
      Report(ack, kDeleting);
      fs::remove(path);
      store->Flush();
      Report(ack, kRemade);
    }
    {
      PreferenceStore::Batch batch(*store);
      store->SetInt("PairA", round);
      store->SetInt("PairB", round);
    }
    store->SetFloat("SavedFuelValue", static_cast<float>(round % 100));
    store->SetInt("Counter", round);
    if (round % 16 == 0) store->Flush();
    if (fault == Fault::ReadOnlyThenWritable && n == kWritableAtRound && !confirmed()) Report(ack, kStuck);
    Report(ack, confirmed() ? round : Unconfirmed(round));
  }
}

class PreferenceKillTrial : public testing::PrefsFolderTest {};

TEST_F(PreferenceKillTrial, NoReportedWriteIsLostAndNoPairIsHalfWritten) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> roundsBeforeKill(0, 300);
  int lastReported = 0;
  int fileCounter = 0;  // what the file held after the last trial
  int filePair = 0;
  const int trials = Trials();
  for (int trial = 0; trial < trials; ++trial) {
    const Fault fault = FaultOf(trial);
    fs::create_directories(SaveFolder());
    int goEnds[2];
    int ackEnds[2];
    ASSERT_EQ(pipe(goEnds), 0);
    ASSERT_EQ(pipe(ackEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(goEnds[1]);
      close(ackEnds[0]);
      Write(DbPath(), goEnds[0], ackEnds[1], fault, log_);
    }
    close(goEnds[0]);
    close(ackEnds[1]);
    // Another program's lock, taken before the writer opens the file and let go once it
    // has given up waiting for it.
    std::unique_ptr<testing::RawDatabase> locker;
    if (fault == Fault::LockedAtStart) {
      locker = std::make_unique<testing::RawDatabase>(DbPath());
      ASSERT_EQ(locker->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                             "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); "
                             "INSERT INTO prefs VALUES('Locker', 1, 0) ON CONFLICT(key) DO NOTHING; COMMIT"),
                SQLITE_OK)
          << "trial " << trial;
    }
    ASSERT_EQ(write(goEnds[1], "g", 1), 1);
    close(goEnds[1]);

    // Kill once the child has reported this many rounds; it goes on writing meanwhile, so
    // the kill lands anywhere in a write, a batch, a flush or the opening.
    const int wanted = roundsBeforeKill(random);
    bool remaking = false;  // deleted, and not made again yet
    auto take = [&](int value) {
      if (value == kOpened) {
        locker.reset();
      } else if (value == kDeleting) {
        remaking = true;
      } else if (value == kRemade) {
        remaking = false;
      } else if (value == kStuck) {
        ADD_FAILURE() << "trial " << trial << ": saving did not resume once the file was writable";
      } else if (value > 0) {
        lastReported = value;
      }
    };
    int value = 0;
    for (int seen = 0; seen < wanted && read(ackEnds[0], &value, sizeof value) == sizeof value; ++seen) take(value);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself in trial " << trial << " (status " << status << ")";
    while (read(ackEnds[0], &value, sizeof value) == sizeof value) take(value);
    close(ackEnds[0]);
    locker.reset();
    if (remaking) lastReported = 0;  // killed between the deletion and the new file: it may be gone

    auto store = PreferenceStore::Open(DbPath());
    const int counter = store->GetInt("Counter");
    const int pair = store->GetInt("PairA");
    if (fault == Fault::LockedAtStart) {
      ASSERT_EQ(counter, fileCounter) << "trial " << trial << ": a file the writer could not read was written";
      ASSERT_EQ(pair, filePair) << "trial " << trial;
    }
    ASSERT_GE(counter, lastReported) << "trial " << trial;
    // A writer whose storage refused reports nothing of what it saves on recovery.
    if (fault == Fault::None) {
      ASSERT_LE(counter, std::max(lastReported, fileCounter) + 1) << "trial " << trial;
    }
    ASSERT_EQ(pair, store->GetInt("PairB")) << "trial " << trial;
    ASSERT_TRUE(pair == counter || pair == counter + 1) << "trial " << trial;
    ASSERT_EQ(log_.Entries().size(), 0u) << "trial " << trial << ": " << log_.Entries().front().message;
    fileCounter = counter;
    filePair = pair;
  }
  RecordProperty("kills", trials);
  RecordProperty("rounds", lastReported);
}

}  // namespace
}  // namespace engine
