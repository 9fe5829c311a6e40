// What saving costs: the main thread's time for a write, for the first write after a flush
// (which starts the log afresh), for a grouped pair and for a flush; and how long a flush
// takes until it is on disk (the writer thread's checkpoint and fsyncs). Against a database
// file in a fresh temp folder. All in wall time: that is what a frame waits for.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file-backed store in its own temp folder, removed afterwards.
class TempStore {
 public:
  TempStore() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / fmt::format("prefs-bench-{}-{}", getpid(), counter++);
    fs::remove_all(dir_);
    store_ = engine::PreferenceStore::Open((dir_ / "preferences.db").string());
    // A save file of realistic size: the game keeps a few dozen keys.
    for (int i = 0; i < 40; ++i) store_->SetInt(fmt::format("Key{}", i), i);
    store_->Flush();
    store_->WaitUntilFlushed();
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::PreferenceStore* operator->() { return store_.get(); }

 private:
  fs::path dir_;
  std::unique_ptr<engine::PreferenceStore> store_;
};

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A write as the game makes it whenever a value changes.
void BM_Write(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) store->SetInt("Cash", ++value);
}
BENCHMARK(BM_Write)->UseRealTime();

// The first write after a flush has been synced: it starts the log from its beginning.
void BM_WriteAfterFlush(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) {
    store->Flush();
    store->WaitUntilFlushed();
    const Clock::time_point start = Clock::now();
    store->SetInt("Cash", ++value);
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_WriteAfterFlush)->UseManualTime();

// Two values saved together, as the social-link reward saves cash and its paid flag.
void BM_BatchOfTwo(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) {
    engine::PreferenceStore::Batch batch(*store.operator->());
    store->SetInt("Cash", ++value);
    store->SetInt("YoutubeSub", value);
  }
}
BENCHMARK(BM_BatchOfTwo)->UseRealTime();

// What Flush() costs the main thread after one write: it hands the sync to the writer thread.
void BM_Flush(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) {
    store->SetInt("SavedFuelValue", ++value);
    const Clock::time_point start = Clock::now();
    store->Flush();
    state.SetIterationTime(SecondsSince(start));
    store->WaitUntilFlushed();
  }
}
BENCHMARK(BM_Flush)->UseManualTime();

// From Flush() until what was written before it is on disk.
void BM_FlushUntilOnDisk(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) {
    store->SetInt("SavedFuelValue", ++value);
    const Clock::time_point start = Clock::now();
    store->Flush();
    store->WaitUntilFlushed();
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_FlushUntilOnDisk)->UseManualTime();

void BM_Read(benchmark::State& state) {
  TempStore store;
  store->SetInt("Cash", 5000);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Cash", 0));
}
BENCHMARK(BM_Read);

}  // namespace

BENCHMARK_MAIN();
