/*
 * Checks the preference store from outside, through its own interface and through the files it
 * leaves. The first tests use an in-memory store or no store at all: typed reads, the text listing
 * and the choice of default path. The PreferenceStoreFile tests then work on a real database in a
 * fresh folder, and judge the result by reopening the path, by copying files, or by looking in
 * through a second SQLite connection. Crash tests do their writing in a forked child that kills
 * itself, while the parent waits and then opens what is left. The captured log is part of what is
 * checked: most file tests count the errors, warnings or recovery notes a situation may produce.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Compares representations because == would call -0.0f and 0.0f equal, and the round-trip test has
// to tell them apart.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PreferenceStore, ReadsGiveDefaultsUnlessTheKeyHoldsThatType) {
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_EQ(store->Path(), "");
  EXPECT_FALSE(store->HasKey("Cash"));
  // With no default given, a missing integer reads as 0.
  EXPECT_EQ(store->GetInt("Cash"), 0);
  EXPECT_EQ(store->GetInt("Cash", 5000), 5000);
  EXPECT_EQ(store->GetFloat("Sound", 1.0f), 1.0f);
  EXPECT_EQ(store->GetString("Name", "none"), "none");

  store->SetInt("Cash", 120);
  store->SetFloat("Sound", 0.25f);
  store->SetString("Name", "driver");
  EXPECT_TRUE(store->HasKey("Cash"));
  EXPECT_EQ(store->GetInt("Cash", 5000), 120);
  // No conversion takes place between types: Cash holds the integer 120, yet a float read returns
  // the caller's 2.0 and not 120.0.
  EXPECT_EQ(store->GetFloat("Cash", 2.0f), 2.0f);
  EXPECT_EQ(store->GetString("Cash", "x"), "x");
  EXPECT_EQ(store->GetInt("Sound", 7), 7);
  EXPECT_EQ(store->GetFloat("Sound"), 0.25f);
  EXPECT_EQ(store->GetInt("Name", 3), 3);
  EXPECT_EQ(store->GetString("Name"), "driver");

  // A key holds one value of one type: writing another type replaces it.
  store->SetString("Cash", "lots");
  // The -1 shows that the earlier 120 is gone; a store keeping one value per type would still
  // return it here.
  EXPECT_EQ(store->GetInt("Cash", -1), -1);
  EXPECT_EQ(store->GetString("Cash"), "lots");

  store->DeleteKey("Cash");
  EXPECT_FALSE(store->HasKey("Cash"));
  EXPECT_TRUE(store->HasKey("Sound"));
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_EQ(store->GetFloat("Sound", 1.0f), 1.0f);
}

TEST(PreferenceStore, DescribeListsSortedTypedLines) {
  auto store = PreferenceStore::OpenInMemory();
  store->SetInt("Cash", 5000);
  store->SetFloat("Sound", 1.0f);
  store->SetFloat("Music", 0.5f);
  store->SetFloat("SavedFuelValue", 0.1f);
  store->SetFloat("Big", 5000.0f);
  // The raw literal holds real quotes and one real backslash. Describe must escape both, so the
  // expected line carries \" around hi and a doubled backslash before bye.
  store->SetString("Android_App_ID", R"(say "hi" \ bye)");
  store->SetString("Empty", "");
  store->SetString("Lines", "a\nb\tc");
  // Lines are ordered by key, not by the order of the writes above. Whole floats print without a
  // fraction, so the type in brackets is what separates Big = 5000 (float) from Cash = 5000 (int).
  // The newline and tab in Lines come out escaped, which keeps each entry on a single line.
  EXPECT_EQ(store->Describe(),
            "Android_App_ID = \"say \\\"hi\\\" \\\\ bye\" (string)\n"
            "Big = 5000 (float)\n"
            "Cash = 5000 (int)\n"
            "Empty = \"\" (string)\n"
            "Lines = \"a\\nb\\tc\" (string)\n"
            "Music = 0.5 (float)\n"
            "SavedFuelValue = 0.1 (float)\n"
            "Sound = 1 (float)\n");
  EXPECT_EQ(PreferenceStore::OpenInMemory()->Describe(), "");
}

TEST(PreferenceStore, DefaultPathFollowsTheDataHomeConvention) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied into strings before the first setenv, since changing the environment can invalidate the
  // pointers getenv returned.
  const std::string savedData = oldData ? oldData : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(PreferenceStore::DefaultPath("StuntDrive"), "/data/xdg/StuntDrive/preferences.db");
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // relative values are ignored
  EXPECT_EQ(PreferenceStore::DefaultPath("StuntDrive"), "/home/player/.local/share/StuntDrive/preferences.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PreferenceStore::DefaultPath("StuntDrive"), "/home/player/.local/share/StuntDrive/preferences.db");

  // XDG_DATA_HOME was just unset, so it needs restoring only if it had a value at the start. HOME
  // still holds the test's path and therefore needs the else branch as well.
  if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  if (oldHome) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

using testing::RawDatabase;
using testing::ReadFile;
using testing::WriteFile;

class PreferenceStoreFile : public testing::PrefsFolderTest {};

TEST_F(PreferenceStoreFile, ValuesSurviveReopeningExactly) {
  // Values that a detour through text or careless rounding would alter. The last literal, 2^24 +
  // 1, has no float of its own and is already rounded to 16777216 here; the test compares with the
  // array element, so that rounded value is what must come back.
  const float floats[] = {0.1f,
                          -0.0f,
                          1e-45f,  // smallest denormal
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          3.14159274f,
                          16777217.0f};
  const std::string injection = "a'); DROP TABLE prefs;--";
  // The length of 10 counts the embedded NUL: three characters, the NUL, then six more. Without it
  // the string would be built from "nul" alone.
  const std::string withNul("nul\0inside", 10);
  {
    auto store = PreferenceStore::Open(DbPath());
    EXPECT_EQ(store->Path(), DbPath());
    for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat(fmt::format("float{}", i), floats[i]);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    // Both key and value contain quotes and SQL text, so they survive only if they reach the
    // database as data and not as part of a statement.
    store->SetString(injection, "it's \"quoted\"; DELETE FROM prefs;");
    // The empty string is a usable key like any other.
    store->SetString("", withNul);
    store->SetString("empty", "");
    store->SetString("utf8", "Größe 🚗");
    store->SetInt("changedType", 3);
    // The second write changes the stored type too, so after reopening the integer read must fall
    // back to -1.
    store->SetFloat("changedType", 2.5f);
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = PreferenceStore::Open(DbPath());
  for (size_t i = 0; i < std::size(floats); ++i) {
    // The default 99.0 equals none of the array's values, so a lost key cannot pass as a match.
    EXPECT_TRUE(SameBits(store->GetFloat(fmt::format("float{}", i), 99.0f), floats[i])) << floats[i];
  }
  // NaN is tested apart from the array, as being NaN is all that is asked of it, not a particular
  // bit pattern.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetString(injection), "it's \"quoted\"; DELETE FROM prefs;");
  EXPECT_EQ(store->GetString(""), withNul);
  EXPECT_TRUE(store->HasKey("empty"));
  // A stored empty string is a value, so the default must not replace it.
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("utf8"), "Größe 🚗");
  EXPECT_EQ(store->GetInt("changedType", -1), -1);
  EXPECT_EQ(store->GetFloat("changedType"), 2.5f);
  EXPECT_FALSE(store->HasKey("gone"));
  // The 8 beyond the floats are nan, min, max, the SQL-like key, the empty key, empty, utf8 and
  // changedType. changedType counts once despite two writes, and gone was deleted.
  EXPECT_EQ(store->Entries().size(), std::size(floats) + 8);
  EXPECT_EQ(log_.Entries().size(), 0u);

  store->DeleteAll();
  store.reset();
  EXPECT_TRUE(PreferenceStore::Open(DbPath())->Entries().empty());
}

TEST_F(PreferenceStoreFile, ReturnedWritesSurviveAKilledProcess) {
  // The fork comes before any store is opened in this test, because an SQLite connection must not
  // be carried into a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PreferenceStore::Open(DbPath());
    for (int i = 0; i < 200; ++i) store->SetInt(fmt::format("Car{}", i), i);
    store->SetFloat("SavedFuelValue", 37.25f);
    store->SetString("Android_App_ID", "app-1");
    store->DeleteKey("Car7");
    store->SetInt("Car8", -8);
    // SIGKILL cannot be caught, so no destructor runs and nothing gets a last chance to save. What
    // the parent finds is what the calls above had already handed over when they returned.
    kill(getpid(), SIGKILL);
    // Reached only if the kill did not work. It stops the child from running on into the parent's
    // half of the test, and the normal exit then fails the WIFSIGNALED check.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = PreferenceStore::Open(DbPath());
  // 200 cars plus the float and the string, less the deleted Car7, make 201.
  EXPECT_EQ(store->Entries().size(), 201u);
  EXPECT_EQ(store->GetInt("Car0", -1), 0);
  EXPECT_EQ(store->GetInt("Car199", -1), 199);
  EXPECT_FALSE(store->HasKey("Car7"));
  EXPECT_EQ(store->GetInt("Car8"), -8);
  EXPECT_EQ(store->GetFloat("SavedFuelValue"), 37.25f);
  EXPECT_EQ(store->GetString("Android_App_ID"), "app-1");
  EXPECT_EQ(log_.Entries().size(), 0u);
}

TEST_F(PreferenceStoreFile, ABatchIsSavedWholeWhenItsOutermostScopeEnds) {
  auto store = PreferenceStore::Open(DbPath());
  // Reads through the path and not through the store object, so it shows what has reached the file
  // while the store may already hold newer values.
  auto onDisk = [&] { return PreferenceStore::Describe(PreferenceStore::ReadWithoutChanging(DbPath()).entries); };
  store->SetInt("Cash", 5000);
  {
    PreferenceStore::Batch outer(*store);
    store->SetInt("Cash", 7000);
    {
      PreferenceStore::Batch inner(*store);
      store->SetInt("YoutubeSub", 1);
      // Deleting and rewriting the same key within a batch must leave the last write standing,
      // both for reads and in the file.
      store->DeleteKey("Cash");
      store->SetInt("Cash", 7000);
    }
    EXPECT_EQ(store->GetInt("Cash"), 7000);  // reads see the batch at once
    EXPECT_EQ(store->GetInt("YoutubeSub"), 1);
    // The inner scope has ended by now but the outer one is still open, so the file must still
    // show the state from before the batch, without YoutubeSub.
    EXPECT_EQ(onDisk(), "Cash = 5000 (int)\n");
  }
  EXPECT_EQ(onDisk(), "Cash = 7000 (int)\nYoutubeSub = 1 (int)\n");
}

// A kill inside a batch keeps none of it; after the batch has ended, all of it.
TEST_F(PreferenceStoreFile, AKilledBatchIsNeverHalfWritten) {
  struct Case {
    const char* name;
    int writes;  // of the two, before the kill
    bool ended;
    const char* expected;
  };
  const Case cases[] = {
      {"after the first write", 1, false, "Cash = 5000 (int)\n"},
      {"after both writes", 2, false, "Cash = 5000 (int)\n"},
      {"after the batch ended", 2, true, "Cash = 7000 (int)\nYoutubeSub = 1 (int)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the whole save folder, including any log beside the database, so that each case sees
    // only what its own child wrote. The child's store creates the folder again.
    fs::remove_all(fs::path(DbPath()).parent_path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = PreferenceStore::Open(DbPath());
      store->SetInt("Cash", 5000);
      // The optional lets a case end the batch early through reset. In the other cases the batch
      // is still open when the kill arrives, and its destructor does not run.
      std::optional<PreferenceStore::Batch> batch(std::in_place, *store);
      store->SetInt("Cash", 7000);
      if (c.writes == 2) store->SetInt("YoutubeSub", 1);
      if (c.ended) batch.reset();
      kill(getpid(), SIGKILL);
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(PreferenceStore::Open(DbPath())->Describe(), c.expected);
  }
  EXPECT_EQ(log_.Entries().size(), 0u);
}

// Flush moves everything into the main file: a copy of that file alone, as a power
// loss could leave it without the unsynced log beside it, holds every value.
TEST_F(PreferenceStoreFile, FlushPutsEverythingInTheMainFile) {
  auto store = PreferenceStore::Open(DbPath());
  store->SetFloat("SavedFuelValue", 12.5f);
  store->SetInt("Cash", 900);
  const fs::path before = dir_ / "before.db";
  // Copies the main file without the log beside it. The two writes are still in that log, which is
  // why before.db turns out to have no Cash below.
  fs::copy_file(DbPath(), before);
  store->Flush();
  // The copy must wait for this: only a true result here says the flush has completed, so copying
  // right after Flush could catch the file too early.
  EXPECT_TRUE(store->WaitUntilFlushed());
  const fs::path after = dir_ / "after.db";
  fs::copy_file(DbPath(), after);

  EXPECT_FALSE(PreferenceStore::Open(before.string())->HasKey("Cash"));
  auto copy = PreferenceStore::Open(after.string());
  EXPECT_EQ(copy->GetFloat("SavedFuelValue"), 12.5f);
  EXPECT_EQ(copy->GetInt("Cash"), 900);
  EXPECT_EQ(log_.Entries().size(), 0u);
}

TEST_F(PreferenceStoreFile, BadFileIsMovedAsideUntouchedAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    bool damagePage;  // a database with one page overwritten; else no database at all
  };
  for (const Case& c : {Case{"garbage", false}, Case{"damaged page", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / (c.damagePage ? "damaged" : "garbage");
    const std::string path = (folder / "preferences.db").string();
    fs::create_directories(folder);
    if (c.damagePage) {
      // The state a crash leaves: part of the data still in the log beside the file.
      auto source = PreferenceStore::Open((dir_ / "source.db").string());
      // 300 values of 100 bytes take over 30,000 bytes, so the range overwritten below, 8192 up to
      // 24576, lies inside the file and does not merely extend it.
      for (int i = 0; i < 300; ++i) source->SetString(fmt::format("key{}", i), std::string(100, 'x'));
      source->Flush();
      ASSERT_TRUE(source->WaitUntilFlushed());
      source->SetInt("Cash", 1);
      // Copied while source is still open. By default SQLite folds the log into the file and
      // deletes it when the last connection closes, and then there would be no -wal file to copy.
      fs::copy_file(dir_ / "source.db", path);
      fs::copy_file(dir_ / "source.db-wal", path + "-wal");
      // Opening with both in and out keeps the existing contents; out alone would truncate the
      // file and leave no database around the damaged pages.
      std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(2 * 4096);
      const std::string garbage(4 * 4096, '\xff');  // more pages than the log replaces
      file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    } else {
      WriteFile(path, std::string(3000, 'G') + "not a database");
      WriteFile(path + "-wal", "stale log");
    }
    const std::string original = ReadFile(path);
    const std::string originalLog = ReadFile(path + "-wal");
    // Building the source database is not under test, so the error count below starts from this
    // point.
    log_.Clear();

    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(store->Entries().empty());
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    const std::string& message = log_.Entries().back().message;

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // regex_match has to cover the entire name, so the log moved along with the file, which ends
      // in -wal, is not counted as a second database.
      if (std::regex_match(name, std::regex(R"(preferences\.db\.corrupt-\d{8}T\d{6})"))) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    // Compared as a whole: a failure would print kilobytes of bytes otherwise.
    EXPECT_TRUE(ReadFile(aside[0]) == original);
    // The log must move under the same new name plus -wal, since SQLite finds a database's log by
    // that name. Left behind, it would sit beside the new database.
    EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == originalLog);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;

    store->SetInt("Cash", 42);
    store->Flush();
    store.reset();
    auto reopened = PreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetInt("Cash"), 42);
    EXPECT_EQ(reopened->Entries().size(), 1u);
    // Still the one error from the first Open: the replacement file has to open without complaint.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  }
}

TEST_F(PreferenceStoreFile, RowsOfUnknownTypeAreSkippedWithAWarningAndKept) {
  PreferenceStore::Open(DbPath())->SetInt("Cash", 10);
  {
    RawDatabase raw(DbPath());
    // Two different reasons to skip a row: a type number the store does not know, and a known type
    // whose value is text where an integer is needed. Each gives its own warning with the key in
    // it.
    ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES('FromTheFuture', 99, x'00ff'), ('NotAnInt', 1, 'text')"), SQLITE_OK);
  }
  auto store = PreferenceStore::Open(DbPath());
  EXPECT_EQ(store->GetInt("Cash"), 10);
  EXPECT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"FromTheFuture\""));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"NotAnInt\""));

  store->SetInt("Cash", 11);
  store.reset();
  RawDatabase raw(DbPath());
  // The skipped row is absent from Entries, yet a later write and a close must leave it in the
  // file.
  EXPECT_EQ(raw.CountRows("key = 'FromTheFuture'"), 1);
}

// A folder that is a regular file fails for every user, root included.
TEST_F(PreferenceStoreFile, StoreThatCannotOpenKeepsValuesAndSavesThemOnceItCan) {
  // DbPath lies inside dir_/save, so a plain file of that name keeps the store from creating its
  // folder.
  const fs::path blocker = dir_ / "save";
  WriteFile(blocker, "a file where the folder should be");

  auto store = PreferenceStore::Open(DbPath());
  ASSERT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, DbPath()));
  store->SetInt("Cash", 5100);
  store->SetFloat("SavedFuelValue", 20.5f);
  store->SetString("Android_App_ID", "app");
  store->SetInt("Temporary", 1);
  // Written and deleted while nothing could be saved, so the key must be missing from the
  // recovered file as well.
  store->DeleteKey("Temporary");
  store->Flush();  // still failing: silent
  store->SetInt("Cash", 5200);
  EXPECT_EQ(store->GetInt("Cash"), 5200);
  EXPECT_EQ(store->GetFloat("SavedFuelValue"), 20.5f);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_EQ(log_.Count(LogLevel::Info), 0);

  fs::remove(blocker);
  // Taking the blocker away does not save anything by itself; this flush is the next attempt, and
  // it brings the single Info message.
  store->Flush();
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, DbPath()));
  store->SetInt("AfterRecovery", 1);  // written through again
  store.reset();

  auto reopened = PreferenceStore::Open(DbPath());
  EXPECT_EQ(reopened->Describe(),
            "AfterRecovery = 1 (int)\n"
            "Android_App_ID = \"app\" (string)\n"
            "Cash = 5200 (int)\n"
            "SavedFuelValue = 20.5 (float)\n");
}

// Another connection holding the write lock makes every write fail, for root too.
TEST_F(PreferenceStoreFile, FailingWritesAreReportedOnceAndTheNextWorkingWriteOrFlushSavesEverything) {
  auto store = PreferenceStore::Open(DbPath());
  store->SetInt("Cash", 1);
  store->SetInt("Car1Unlock", 1);
  store->SetString("Android_App_ID", "old");
  RawDatabase other(DbPath());

  // BEGIN IMMEDIATE takes SQLite's write lock at once without changing a row, so the store's
  // writes fail until the COMMIT below.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store->SetInt("Cash", 2);
  store->DeleteKey("Car1Unlock");
  store->SetString("Android_App_ID", "new");
  store->SetFloat("SavedFuelValue", 3.5f);
  store->Flush();
  // Five calls failed in a row, four changes and a flush, but an outage is reported once.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, DbPath()));
  EXPECT_EQ(store->GetInt("Cash"), 2);
  EXPECT_FALSE(store->HasKey("Car1Unlock"));
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

  store->SetInt("Quality", 1);  // the next write saves what the failed ones could not
  EXPECT_EQ(log_.Count(LogLevel::Info), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "saved to " + DbPath() + " again"));
  EXPECT_EQ(other.CountRows("key = 'Quality' AND value = 1"), 1);
  // Deletions made during the outage have to be caught up too, not just the values that were set.
  EXPECT_EQ(other.CountRows("key = 'Car1Unlock'"), 0);
  EXPECT_EQ(other.CountRows("key = 'Cash' AND value = 2"), 1);
  EXPECT_EQ(other.CountRows("key = 'Android_App_ID' AND value = 'new'"), 1);
  EXPECT_EQ(other.CountRows("key = 'SavedFuelValue' AND value = 3.5"), 1);

  // A new outage is a new report; DeleteAll during it clears the file at recovery, here
  // by a flush.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store->DeleteAll();
  store->SetInt("Quality", 2);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  store->Flush();
  EXPECT_TRUE(store->WaitUntilFlushed());
  EXPECT_EQ(log_.Count(LogLevel::Info), 2);
  // The condition 1 is true for every row, so this is the total: Quality alone is left, and Cash
  // and the others went with the DeleteAll.
  EXPECT_EQ(other.CountRows("1"), 1);
  EXPECT_EQ(other.CountRows("key = 'Quality' AND value = 2"), 1);
}

// A table named like ours that is not ours is said to be so, with its columns, and the
// file moves aside untouched, as a damaged one does.
TEST_F(PreferenceStoreFile, AForeignTableNamedLikeOursIsSaidToBeAnotherProgramsAndMovedAside) {
  struct Case {
    const char* name;
    const char* table;
    const char* columns;
  };
  const Case cases[] = {
      {"other columns", "CREATE TABLE prefs(name TEXT, score INTEGER)", "(columns name, score)"},
      {"one of our columns missing", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER)", "(columns key, type)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears away the file the previous case moved aside, which would otherwise be counted at
    // the end of this one.
    fs::remove_all(dir_ / "save");
    fs::create_directories(dir_ / "save");
    {
      RawDatabase other(DbPath());
      ASSERT_EQ(other.Exec(c.table), SQLITE_OK);
    }
    const std::string original = ReadFile(DbPath());
    log_.Clear();

    // Classifies the file and leaves it in place, so the Open below still meets the foreign table
    // and has to deal with it itself.
    const PreferenceStore::FileContents contents = PreferenceStore::ReadWithoutChanging(DbPath());
    EXPECT_EQ(contents.status, PreferenceStore::FileContents::Status::NotOurs);
    EXPECT_NE(contents.reason.find(c.columns), std::string::npos) << contents.reason;

    auto store = PreferenceStore::Open(DbPath());
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    const std::string& message = log_.Entries().back().message;
    EXPECT_NE(message.find("is a database of another kind, not a preference store (its table \"prefs\" " +
                           std::string(c.columns) + " is another program's: "),
              std::string::npos)
        << message;
    // "not an error" is SQLite's text for a success code. Nothing fails inside SQLite when a table
    // merely has other columns, so that text must not slip in as the reason.
    EXPECT_EQ(message.find("not an error"), std::string::npos) << message;
    store->SetInt("Cash", 1);
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(DbPath())->Describe(), "Cash = 1 (int)\n");
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "save")) {
      if (!std::regex_match(entry.path().filename().string(), std::regex(R"(preferences\.db\.corrupt-\d{8}T\d{6})"))) {
        continue;
      }
      ++aside;
      EXPECT_TRUE(ReadFile(entry.path()) == original);
    }
    EXPECT_EQ(aside, 1);
  }
}

}  // namespace
}  // namespace engine
