// `--print-prefs` looks without touching: whatever state the file is in, nothing in its
// folder changes, and a missing or damaged file is said plainly with exit status 1.

#include "app/PrintPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "engine/prefs/FaultyStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsTestFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReadFile;

// The folder is compared as a map from file name to bytes before and after each print. A new,
// removed or changed file makes the two maps differ.
class PrintPreferencesTest : public engine::testing::PrefsFolderTest {
 protected:
  void SetUp() override {
    PrefsFolderTest::SetUp();
    // Folder() iterates over this directory and would throw if it did not exist, even in the test
    // where no preferences were saved.
    fs::create_directories(SaveFolder());
  }
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(SaveFolder())) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  }
  // Calls the printing code inside the test process; RunPlayerPrint below starts the player as a
  // separate one.
  int Print(std::string& out) {
    std::ostringstream text;
    const int status = PrintPreferences(DbPath(), text);
    out = text.str();
    return status;
  }
  // One key of each stored type. 0.5 has an exact float value, so it prints without rounding.
  void SaveKeys(engine::PreferenceStore& store) {
    store.SetInt("Cash", 9000);
    store.SetFloat("Sound", 0.5f);
    store.SetString("CurrentEnv", "desert");
  }
};

// Sorted by key, not in the order SaveKeys writes them: CurrentEnv is saved last but listed
// second.
constexpr const char* kListing =
    "Cash = 9000 (int)\n"
    "CurrentEnv = \"desert\" (string)\n"
    "Sound = 0.5 (float)\n";

// The player itself, as a person runs it beside a running game: another process.
int RunPlayerPrint(const std::string& path, std::string& out) {
  // The single quotes let the paths hold spaces when the shell reads the command; a path must not
  // contain a single quote itself. Only standard output comes back through the pipe.
  const std::string command = fmt::format("'{}' --print-prefs --prefs '{}'", STUNTDRIVE_PLAYER_PATH, path);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  out.clear();
  // A line longer than 255 characters arrives in several pieces, which are joined again by
  // appending.
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  // The value from pclose is a wait status, not the exit code. A player killed by a signal gives
  // -1, which no real exit code (0 to 255) can be mistaken for.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrintPreferencesTest, ListsAClosedFileAndOneAGameStillHasOpenWithoutTouchingEither) {
  std::string out;
  {
    // The store stays open until the end of this block, so the player reads the file while another
    // process is using it.
    auto store = engine::PreferenceStore::Open(DbPath());
    SaveKeys(*store);
    const auto before = Folder();  // the game's log and index beside the file
    EXPECT_EQ(RunPlayerPrint(DbPath(), out), 0);
    EXPECT_EQ(out, "preferences at " + DbPath() + ": 3 keys\n" + kListing);
    // EXPECT_TRUE with == keeps a failure short; EXPECT_EQ would print the bytes of both folders.
    EXPECT_TRUE(Folder() == before);
  }
  const auto before = Folder();  // the file alone
  // Closing the store must leave a single file, or the second half would not test a closed one.
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(Print(out), 0);
  EXPECT_EQ(out, "preferences at " + DbPath() + ": 3 keys\n" + kListing);
  EXPECT_TRUE(Folder() == before);
}

TEST_F(PrintPreferencesTest, ListsWhatAKilledGameLeftInItsLog) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = engine::PreferenceStore::Open(DbPath());
    SaveKeys(*store);
    // SIGKILL cannot be caught, so the store's destructor does not run and its log stays behind as
    // after a crash. The _exit is reached only if the signal could not be sent.
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  // Waits until the child is gone, so that nothing has the file open when it is printed.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The order matters: the index is deleted for the second pass and does not come back. That pass
  // also relies on the first print having left the log in place.
  for (const bool withIndex : {true, false}) {
    SCOPED_TRACE(withIndex ? "log and index" : "log without index");
    if (!withIndex) fs::remove(DbPath() + "-shm");
    const auto before = Folder();
    std::string out;
    EXPECT_EQ(Print(out), 0);
    EXPECT_EQ(out, "preferences at " + DbPath() + ": 3 keys\n" + kListing);
    EXPECT_TRUE(Folder() == before);
  }
}

TEST_F(PrintPreferencesTest, ListsAFileInAReadOnlyFolder) {
  // The temporary store lives until the end of this statement, so the keys are saved and the file
  // is closed before the folder becomes read-only.
  SaveKeys(*engine::PreferenceStore::Open(DbPath()));
  engine::testing::FaultyStorage storage(SaveFolder().string());
  storage.SetReadOnly(true);
  std::string out;
  EXPECT_EQ(Print(out), 0);
  EXPECT_EQ(out, "preferences at " + DbPath() + ": 3 keys\n" + kListing);
}

TEST_F(PrintPreferencesTest, SaysPlainlyWhenTheFileIsMissingOrDamagedAndLeavesItAsItIs) {
  std::string out;
  EXPECT_EQ(Print(out), 1);
  EXPECT_EQ(out, "preferences at " + DbPath() + ": no such file\n");
  // Looking for a missing file must not create it.
  EXPECT_TRUE(Folder().empty());

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string damaged;
  {
    auto store = engine::PreferenceStore::Open(DbPath());
    // 200 texts of 100 bytes and their keys come to 21090 bytes, so the file reaches past the
    // range that is overwritten below.
    for (int i = 0; i < 200; ++i) store->SetString(fmt::format("key{}", i), std::string(100, 'x'));
  }
  // Read after the block has closed the store, so that the file alone holds the data.
  damaged = ReadFile(DbPath());
  // Overwrites bytes 8192 to 20479 and keeps the length. The start of the file stays intact, so
  // the damage shows only when later parts are read, unlike the other case, which is wrong from
  // its first byte.
  damaged.replace(2 * 4096, 3 * 4096, 3 * 4096, '\xff');
  for (const Case& c : {Case{"not a database", std::string(3000, 'G')}, Case{"damaged pages", damaged}}) {
    SCOPED_TRACE(c.name);
    engine::testing::WriteFile(DbPath(), c.bytes);
    EXPECT_EQ(Print(out), 1);
    // The open bracket is followed by a reason that may vary, so only the start of the message is
    // compared.
    EXPECT_EQ(out.rfind("preferences at " + DbPath() + ": the file is damaged or not a preference store (", 0), 0u)
        << out;
    EXPECT_NE(out.find("it was left as it is"), std::string::npos) << out;
    // No helper file may be left beside the damaged one.
    EXPECT_EQ(Folder().size(), 1u);
    EXPECT_TRUE(ReadFile(DbPath()) == c.bytes);
  }
}

}  // namespace
}  // namespace app
