// The preference store on storage that fails: a disk that fills and frees again, a file
// that can be read but not written, another program's lock at start, a file deleted or
// replaced during the run, a file size limit, and syncs that take their time. The
// failures come from FaultyStorage, so these run for every user without a mount.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
using testing::RawDatabase;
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
      if (c.diskFull) {
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "the disk is full")) << log_.Entries()[0].message;
      }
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

// A read-only folder, or a read-only file (which SQLite opens read-only without a word
// when asked for read-write): its values are read, and once the storage allows writing
// again the next write saves everything the run changed meanwhile.
TEST_F(PreferenceStorageFaults, ChangesMadeWhileTheFileCouldOnlyBeReadAreSavedWhenItCanBeWritten) {
  for (const bool wholeFolder : {true, false}) {
    SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only file");
    fs::remove_all(SaveFolder());
    fs::create_directories(SaveFolder());
    SaveAGame();
    log_.Clear();
    auto readOnly = [&](bool on) { wholeFolder ? storage_->SetReadOnly(on) : storage_->SetFileReadOnly(on); };
    readOnly(true);
    auto store = PreferenceStore::Open(DbPath());
    EXPECT_EQ(store->GetInt("Cash", 5000), 9000);
    store->SetInt("Cash", 11000);
    store->DeleteKey("Key0");
    store->Flush();
    EXPECT_FALSE(store->WaitUntilFlushed());
    EXPECT_EQ(OnDisk().at("Cash"), PreferenceStore::Value(9000));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    if (!wholeFolder) {
      EXPECT_TRUE(log_.Contains(LogLevel::Error, "the file is read-only"));
    }
    readOnly(false);
    store->SetInt("Quality", 2);
    EXPECT_EQ(log_.Count(LogLevel::Info), 1);
    EXPECT_EQ(OnDisk().at("Cash"), PreferenceStore::Value(11000));  // saved before the store goes
    store.reset();
    const PreferenceStore::EntryMap disk = OnDisk();
    EXPECT_EQ(disk.size(), 25u);
    EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(11000));
    EXPECT_EQ(disk.count("Key0"), 0u);
    EXPECT_EQ(disk.at("Key1"), PreferenceStore::Value(1));
    EXPECT_EQ(disk.at("Quality"), PreferenceStore::Value(2));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  }
}

// Another program holds the file locked against readers at start: a rollback-journal file
// under BEGIN EXCLUSIVE, or a log file in exclusive locking mode. Opening waits for the
// lock; released within the wait, the saved values are read and a purchase takes its
// price from the saved cash. Still held, the run plays on defaults and never writes over
// the file, not even after the lock is gone.
TEST_F(PreferenceStorageFaults, AFileLockedAtStartIsNeverOverwrittenWithValuesComputedFromDefaults) {
  struct Case {
    const char* name;
    const char* lock;
    bool releasedWithinTheWait;
  };
  const char* rollback = "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs";
  const char* log =
      "PRAGMA journal_mode = WAL; PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
      "INSERT INTO prefs VALUES('Locker', 1, 1); COMMIT";
  const Case cases[] = {
      {"rollback journal, held", rollback, false},
      {"log in exclusive mode, held", log, false},
      {"rollback journal, released within the wait", rollback, true},
      {"log in exclusive mode, released within the wait", log, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(SaveFolder());
    fs::create_directories(SaveFolder());
    SaveAGame();
    log_.Clear();
    auto locker = std::make_unique<RawDatabase>(DbPath());
    ASSERT_EQ(locker->Exec(c.lock), SQLITE_OK);
    int sleeps = 0;
    storage_->OnSleep([&] {
      if (++sleeps == 2 && c.releasedWithinTheWait) locker.reset();
    });
    // Held: the wait is short, so that the test does not take the game's two seconds.
    auto store = PreferenceStore::Open(DbPath(), std::chrono::milliseconds(c.releasedWithinTheWait ? 10000 : 50));
    storage_->OnSleep(nullptr);
    EXPECT_GE(sleeps, 2);  // it waited
    const int cash = store->GetInt("Cash", 5000);
    store->SetInt("Cash", cash - 3000);  // a purchase
    store->SetInt("Key3", 33);
    store->DeleteKey("Key0");
    locker.reset();
    store->SetInt("Cash", store->GetInt("Cash", 5000) - 1000);  // another, after the lock went
    store->Flush();
    EXPECT_EQ(store->WaitUntilFlushed(), c.releasedWithinTheWait);
    store.reset();

    const PreferenceStore::EntryMap disk = OnDisk();
    if (c.releasedWithinTheWait) {
      EXPECT_EQ(cash, 9000);
      EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(5000));
      EXPECT_EQ(disk.count("Key0"), 0u);
      EXPECT_EQ(log_.Entries().size(), 0u);
      continue;
    }
    EXPECT_EQ(cash, 5000);
    EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(9000));
    EXPECT_EQ(disk.at("Key3"), PreferenceStore::Value(3));
    EXPECT_EQ(disk.at("Key0"), PreferenceStore::Value(0));
    ASSERT_EQ(log_.Entries().size(), 1u);
    EXPECT_EQ(log_.Entries()[0].message,
              "Preferences at " + DbPath() +
                  ": saved values could not be read: database is locked; this run's changes will not be saved over "
                  "them");
  }
}

// Deleted during the run (the file, with its side files, or the whole folder): the next
// flush notices, says so and makes the file again from everything the run holds. Replaced
// by another file, whose values the run has not read: nothing more is written over it.
TEST_F(PreferenceStorageFaults, AFileDeletedDuringTheRunIsMadeAgainFromWhatTheRunHolds) {
  enum class Gone { File, FileAndSideFiles, Folder, ReplacedByAnother };
  struct Case {
    const char* name;
    Gone gone;
  };
  const Case cases[] = {
      {"the file", Gone::File},
      {"the file and its side files", Gone::FileAndSideFiles},
      {"the whole folder", Gone::Folder},
      {"replaced by another file", Gone::ReplacedByAnother},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(SaveFolder());
    fs::create_directories(SaveFolder());
    SaveAGame();
    const fs::path other = dir_ / "other.db";
    fs::remove(other);
    PreferenceStore::Open(other.string())->SetInt("Cash", 100);
    log_.Clear();

    auto store = PreferenceStore::Open(DbPath());
    store->SetInt("Cash", 8000);
    switch (c.gone) {
      case Gone::File: fs::remove(DbPath()); break;
      case Gone::FileAndSideFiles:
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(DbPath() + suffix);
        break;
      case Gone::Folder: fs::remove_all(SaveFolder()); break;
      case Gone::ReplacedByAnother: fs::rename(other, DbPath()); break;
    }
    store->SetInt("Cash", 7000);
    store->SetString("CurrentEnv", "desert");
    store->Flush();
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    const std::string& message = log_.Entries().back().message;
    if (c.gone == Gone::ReplacedByAnother) {
      EXPECT_EQ(message, "Preferences at " + DbPath() +
                             ": saved values could not be read: the file was replaced by another one while the game "
                             "ran; this run's changes will not be saved over them");
      EXPECT_FALSE(store->WaitUntilFlushed());
      store.reset();
      EXPECT_EQ(PreferenceStore::Describe(OnDisk()), "Cash = 100 (int)\n");
      continue;
    }
    EXPECT_EQ(message, "Preference file " + DbPath() +
                           " was deleted while the game ran; it is made again from the 26 values this run holds");
    EXPECT_TRUE(store->WaitUntilFlushed());
    PreferenceStore::EntryMap disk = OnDisk();
    EXPECT_EQ(disk.size(), 26u);
    EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(7000));
    EXPECT_EQ(disk.at("Key22"), PreferenceStore::Value(22));
    store->SetInt("Cash", 6500);  // saving goes on in the new file
    store.reset();
    disk = OnDisk();
    EXPECT_EQ(disk.size(), 26u);
    EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(6500));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  }
}

// Deleted while saving fails (a person removes the read-only file to mend it): the
// write that works again makes the file from everything the run holds, not from its
// changes alone.
TEST_F(PreferenceStorageFaults, AFileDeletedDuringAnOutageIsMadeAgainWhole) {
  SaveAGame();
  storage_->SetFileReadOnly(true);
  auto store = PreferenceStore::Open(DbPath());
  store->SetInt("Cash", 8500);
  storage_->SetFileReadOnly(false);
  fs::remove(DbPath());
  store->SetInt("Quality", 1);
  store.reset();
  const PreferenceStore::EntryMap disk = OnDisk();
  EXPECT_EQ(disk.size(), 26u);
  EXPECT_EQ(disk.at("Cash"), PreferenceStore::Value(8500));
  EXPECT_EQ(disk.at("Key7"), PreferenceStore::Value(7));
}

// Under a file size limit (ulimit -f) with SIGXFSZ ignored, as the player runs, a write
// past the limit fails with EFBIG: an outage like a full disk, said as such, and saving
// resumes once the limit allows it. In a child process, whose limit goes with it.
TEST_F(PreferenceStorageFaults, AFileSizeLimitIsAnOutageThatSavingRecoversFrom) {
  SaveAGame();
  EXPECT_EXIT(
      {
        signal(SIGXFSZ, SIG_IGN);
        auto store = PreferenceStore::Open(DbPath());
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 128 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        store->SetString("Replay", std::string(256 * 1024, 'r'));
        store->SetInt("Cash", 9500);
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        store->SetInt("Quality", 2);
        store.reset();
        for (const LogEntry& entry : log_.Entries()) std::fprintf(stderr, "%s\n", entry.message.c_str());
        const PreferenceStore::EntryMap disk = OnDisk();
        std::fprintf(stderr, "on disk: Cash %d, Quality %d, Replay of %zu bytes\n", std::get<int>(disk.at("Cash")),
                     std::get<int>(disk.at("Quality")), std::get<std::string>(disk.at("Replay")).size());
        std::fflush(stderr);
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "cannot be saved to .*: the file size limit of this process is reached .*saved to .* again.*"
      "on disk: Cash 9500, Quality 2, Replay of 262144 bytes");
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
