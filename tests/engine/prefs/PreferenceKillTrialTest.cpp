// The kill trial: a writer process saves as the game does (grouped pairs, single values,
// a flush now and then) and reports every write as it returns; it is killed with SIGKILL
// at a random moment, again and again, on the same file. Not one reported write may be
// lost, no pair half-written, and the file must open without a complaint every time.
//
// PREFS_KILL_TRIALS sets the number of kills (default 200); scripts/prefs-kill-trial.sh
// runs it with more.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

int Trials() {
  const char* text = std::getenv("PREFS_KILL_TRIALS");
  const int trials = text != nullptr ? std::atoi(text) : 0;
  return trials > 0 ? trials : 200;
}

// Never returns: it is killed. Each round writes the pair in one batch, then the counter,
// then reports the round on `ack`.
[[noreturn]] void Write(const std::string& path, int ack) {
  auto store = PreferenceStore::Open(path);
  int round = std::max(store->GetInt("Counter"), store->GetInt("PairA"));
  for (;;) {
    ++round;
    {
      PreferenceStore::Batch batch(*store);
      store->SetInt("PairA", round);
      store->SetInt("PairB", round);
    }
    store->SetFloat("SavedFuelValue", static_cast<float>(round % 100));
    store->SetInt("Counter", round);
    if (round % 16 == 0) store->Flush();
    if (write(ack, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(2);
  }
}

class PreferenceKillTrial : public testing::PrefsFolderTest {};

TEST_F(PreferenceKillTrial, NoReportedWriteIsLostAndNoPairIsHalfWritten) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> roundsBeforeKill(0, 300);
  int lastReported = 0;
  const int trials = Trials();
  for (int trial = 0; trial < trials; ++trial) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Write(DbPath(), pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // Kill once the child has reported this many rounds; it goes on writing meanwhile, so
    // the kill lands anywhere in a write, a batch, a flush or the opening.
    const int wanted = roundsBeforeKill(random);
    int round = 0;
    for (int seen = 0; seen < wanted && read(pipeEnds[0], &round, sizeof round) == sizeof round; ++seen) {
      lastReported = round;
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in trial " << trial;
    while (read(pipeEnds[0], &round, sizeof round) == sizeof round) lastReported = round;
    close(pipeEnds[0]);

    auto store = PreferenceStore::Open(DbPath());
    const int counter = store->GetInt("Counter");
    const int pair = store->GetInt("PairA");
    ASSERT_GE(counter, lastReported) << "trial " << trial;
    ASSERT_LE(counter, lastReported + 1) << "trial " << trial;
    ASSERT_EQ(pair, store->GetInt("PairB")) << "trial " << trial;
    ASSERT_TRUE(pair == counter || pair == counter + 1) << "trial " << trial;
    ASSERT_EQ(log_.Entries().size(), 0u) << "trial " << trial << ": " << log_.Entries().front().message;
  }
  RecordProperty("kills", trials);
  RecordProperty("rounds", lastReported);
}

}  // namespace
}  // namespace engine
