// The frame cost of saving: one write-through write, one flush and one read of the
// preference store, against a database file in a fresh temp folder.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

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
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::PreferenceStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::PreferenceStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) (*store).SetInt("Cash", ++value);
}
BENCHMARK(BM_SetInt);

// What the fuel save does: one write, then a flush to storage.
void BM_SetFloatThenFlush(benchmark::State& state) {
  TempStore store;
  float fuel = 0.0f;
  for (auto _ : state) {
    (*store).SetFloat("SavedFuelValue", fuel += 0.25f);
    (*store).Flush();
  }
}
BENCHMARK(BM_SetFloatThenFlush)->UseRealTime();

// The flush alone, after one write that it has to make durable.
void BM_FlushAfterOneWrite(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (*store).SetInt("Cash", ++value);
    state.ResumeTiming();
    (*store).Flush();
  }
}
BENCHMARK(BM_FlushAfterOneWrite)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  TempStore store;
  (*store).SetInt("Cash", 5000);
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("Cash", 0));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
