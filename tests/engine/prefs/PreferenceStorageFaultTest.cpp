// The preference store on storage that fails: a disk that fills and frees again, a file
// that can be read but not written, and syncs that take their time. The failures come
// from FaultyStorage, so these run for every user without a mount.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/FaultyStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FaultyStorage;
using testing::FileNames;
using testing::ReadFile;

class PreferenceStorageFaults : public testing::PrefsFolderTest {
 protected:
  void SetUp() override {
    PrefsFolderTest::SetUp();
    fs::create_directories(SaveFolder());
    storage_ = std::make_unique<FaultyStorage>(SaveFolder().string());
  }
  void TearDown() override {
    storage_.reset();
    PrefsFolderTest::TearDown();
  }

  // What another run of the game would find in the file.
  PreferenceStore::EntryMap OnDisk() {
    PreferenceStore::FileContents contents = PreferenceStore::ReadWithoutChanging(DbPath());
    EXPECT_EQ(contents.status, PreferenceStore::FileContents::Status::Ok) << contents.reason;
    return contents.entries;
  }

  // A saved game of 25 keys, 9000 cash among them, closed as the game closes it.
  void SaveAGame() {
    auto store = PreferenceStore::Open(DbPath());
    store->SetInt("Cash", 9000);
    store->SetInt("YoutubeSub", 1);
    for (int i = 0; i < 23; ++i) store->SetInt(fmt::format("Key{}", i), i);
  }

  // The same, but the game was killed: its log and index are left beside the file.
  void SaveAGameAndGetKilled() {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveAGame();
      auto store = PreferenceStore::Open(DbPath());
      store->SetInt("Cash", 9000);  // in the log only
      kill(getpid(), SIGKILL);
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  }

  std::unique_ptr<FaultyStorage> storage_;
};

TEST_F(PreferenceStorageFaults, AfterTheDiskFreesTheNextWriteSavesEverythingWrittenMeanwhile) {
  auto store = PreferenceStore::Open(DbPath());
  store->SetInt("Cash", 9000);
  store->SetInt("Car1Unlock", 0);
  store->SetInt("Stale", 1);

  storage_->SetDiskFull(true);
  for (int i = 1; i <= 58; ++i) store->SetInt("Cash", 9000 + i);
  store->SetInt("Car1Unlock", 1);
  store->DeleteKey("Stale");
  store->Flush();
  EXPECT_FALSE(store->WaitUntilFlushed());
  EXPECT_EQ(store->GetInt("Cash"), 9058);  // the game goes on with what it wrote
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, DbPath()));
  EXPECT_EQ(OnDisk().at("Cash"), PreferenceStore::Value(9000));

  storage_->SetDiskFull(false);
  store->SetFloat("Sound", 0.5f);
  EXPECT_EQ(PreferenceStore::Describe(OnDisk()),
            "Car1Unlock = 1 (int)\n"
            "Cash = 9058 (int)\n"
            "Sound = 0.5 (float)\n");
  EXPECT_EQ(log_.Count(LogLevel::Info), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "again"));
  // The flush the outage left undone runs again too.
  EXPECT_TRUE(store->WaitUntilFlushed());
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_EQ(log_.Count(LogLevel::Info), 1);

  // A second outage is reported again, and a flush alone ends it too. (After the flush
  // the log starts afresh in the space it has: only a larger write needs more disk.)
  storage_->SetDiskFull(true);
  store->SetString("Replay", std::string(64 * 1024, 'r'));
  store->SetInt("Cash", 100);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
  storage_->SetDiskFull(false);
  store->Flush();
  EXPECT_TRUE(store->WaitUntilFlushed());
  EXPECT_EQ(log_.Count(LogLevel::Info), 2);
  EXPECT_EQ(OnDisk().at("Cash"), PreferenceStore::Value(100));
}

// A file that can be read but not written, with or without what a killed game left
// beside it: its values are read, changes stay in memory, and nothing in the folder
// changes. Once the storage allows it, only the changes are written.
TEST_F(PreferenceStorageFaults, AStoreThatCannotMakeItsSideFilesReadsItsValuesAndNeverWritesDefaults) {
  enum class Left { Nothing, LogAndIndex, LogOnly };
  struct Case {
    const char* name;
    bool diskFull;  // else a read-only folder
    Left left;
  };
  const Case cases[] = {
      {"read-only folder", false, Left::Nothing},
      {"read-only folder, killed game", false, Left::LogAndIndex},
      {"read-only folder, log without index", false, Left::LogOnly},
      {"full disk at start", true, Left::Nothing},
      {"full disk at start, killed game", true, Left::LogAndIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(SaveFolder());
    fs::create_directories(SaveFolder());
    if (c.left == Left::Nothing) {
      SaveAGame();
    } else {
      SaveAGameAndGetKilled();
      ASSERT_TRUE(fs::exists(DbPath() + "-wal"));
      if (c.left == Left::LogOnly) fs::remove(DbPath() + "-shm");
    }
    const std::set<std::string> files = FileNames(SaveFolder());
    const std::string bytes = ReadFile(DbPath());
    storage_->SetReadOnly(!c.diskFull);
    storage_->SetDiskFull(c.diskFull);
    log_.Clear();
    {
      auto store = PreferenceStore::Open(DbPath());
      EXPECT_EQ(store->Entries().size(), 25u);
      EXPECT_EQ(store->GetInt("Cash", 5000), 9000);
      EXPECT_EQ(store->GetInt("YoutubeSub"), 1);
      store->SetInt("Cash", 9500);
      store->Flush();
      EXPECT_FALSE(store->WaitUntilFlushed());
      EXPECT_EQ(store->GetInt("Cash"), 9500);
      EXPECT_EQ(log_.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log_.Contains(LogLevel::Error, DbPath()));
    }
    if (!c.diskFull) {
      EXPECT_EQ(FileNames(SaveFolder()), files);
      EXPECT_TRUE(ReadFile(DbPath()) == bytes);
    }

    storage_->SetReadOnly(false);
    storage_->SetDiskFull(false);
    auto store = PreferenceStore::Open(DbPath());
    store->SetInt("Cash", 9700);
    store.reset();
    const PreferenceStore::EntryMap disk = OnDisk();
    EXPECT_EQ(disk.size(), 25u);
    EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(9700));
    EXPECT_EQ(disk.at("Key22"), PreferenceStore::Value(22));
  }
}

TEST_F(PreferenceStorageFaults, ChangesMadeWhileTheFileCouldOnlyBeReadAreSavedWhenItCanBeWritten) {
  SaveAGame();
  storage_->SetReadOnly(true);
  auto store = PreferenceStore::Open(DbPath());
  store->SetInt("Cash", 11000);
  store->DeleteKey("Key0");
  storage_->SetReadOnly(false);
  store->SetInt("Quality", 2);
  EXPECT_EQ(log_.Count(LogLevel::Info), 1);
  store.reset();
  const PreferenceStore::EntryMap disk = OnDisk();
  EXPECT_EQ(disk.size(), 25u);
  EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(11000));
  EXPECT_EQ(disk.count("Key0"), 0u);
  EXPECT_EQ(disk.at("Key1"), PreferenceStore::Value(1));
  EXPECT_EQ(disk.at("Quality"), PreferenceStore::Value(2));
}

// No sync ever runs on the thread that writes and flushes, not even for the first write
// after a flush (which starts the log afresh); a flush whose sync is held returns at once.
TEST_F(PreferenceStorageFaults, SyncsRunOnTheWriterThreadAndAFlushNeverWaitsForThem) {
  auto store = PreferenceStore::Open(DbPath());
  store->SetInt("Cash", 1);
  store->Flush();
  ASSERT_TRUE(store->WaitUntilFlushed());
  EXPECT_GT(storage_->SyncsOnOtherThreads(), 0);
  store->SetInt("Cash", 2);
  {
    PreferenceStore::Batch batch(*store);
    store->SetInt("Cash", 3);
    store->SetInt("YoutubeSub", 1);
  }

  storage_->HoldSyncs();
  store->SetFloat("SavedFuelValue", 40.0f);
  store->Flush();
  store->SetFloat("SavedFuelValue", 39.5f);  // writes go on while the sync is held
  store->Flush();
  storage_->ReleaseSyncs();
  EXPECT_TRUE(store->WaitUntilFlushed());
  EXPECT_EQ(storage_->SyncsOnCreatingThread(), 0);
  EXPECT_EQ(log_.Entries().size(), 0u);

  // Flushed means in the main file: a copy of it alone holds everything.
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(DbPath(), copy);
  auto copied = PreferenceStore::Open(copy.string());
  EXPECT_EQ(copied->GetFloat("SavedFuelValue"), 39.5f);
  EXPECT_EQ(copied->GetInt("Cash"), 3);
}

}  // namespace
}  // namespace engine
