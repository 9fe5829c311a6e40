// What the player makes of input a person gets wrong, or that an editor or another program
// made odd: empty names, a folder as the script, numbers beyond a float, control bytes, a
// byte-order mark, and a file size limit on the process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PlayerCommandLine.h"
#include "PlayerTestScenes.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

class PlayerInputErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("player-input-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(PlayerInputErrorsTest, TheCommandLineRefusesEmptyNamesAndAFolderAsTheScript) {
  struct Case {
    std::string arguments;
    const char* said;
  };
  const Case cases[] = {
      {"--script ''", "the script's file name is empty ('-' reads standard input"},
      {"''", "the script's file name is empty"},
      {"--prefs '' -", "the preference store's path is empty (--prefs-memory keeps the store in memory)"},
      {"--prefs-memory '" + dir_.string() + "'", "is a folder, not a file"},
  };
  for (const Case& c : cases) {
    int status = 0;
    const std::string output = RunPlayer(c.arguments, &status);
    EXPECT_EQ(status, 2) << c.arguments << "\n" << output;
    EXPECT_NE(output.find(c.said), std::string::npos) << c.arguments << "\n" << output;
    EXPECT_EQ(output.find("done:"), std::string::npos) << c.arguments << "\n" << output;
  }
}

TEST_F(PlayerInputErrorsTest, PrefsMemorySaysItIsAStoreInMemoryAndMakesNoFile) {
  int status = 0;
  const std::string output =
      RunShell("cd '" + dir_.string() + "' && echo prefs | " + STUNTDRIVE_PLAYER_PATH + " --quiet --prefs :memory: -",
               &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("--prefs :memory: is a preference store in memory, empty at the start and gone at the end"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("prefs (in memory):"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A script a person saved with an editor that writes a byte-order mark, with numbers a
// float cannot hold, and with control bytes in its words: the mark is skipped, the numbers
// refused, and every printed line has its control bytes escaped.
TEST_F(PlayerInputErrorsTest, ScriptBytesArePrintedEscapedAndFloatsBeyondRangeRefused) {
  const ScriptRun run = RunTestScript(
      "\xEF\xBB\xBFset-pref Small float 3.4e38\n"
      "set-pref Big float 1e39\n"
      "set-pref Low float -1e39\n"
      "set-pref Endless float inf\n"
      "set-pref \"Bell\x07\" string \"red\x1b[31m\r\"\n"
      "fra\x01mes 1\n"
      "prefs\n");
  EXPECT_EQ(run.status, 2) << run.output;
  for (const char* line : {
           "pref Small = 3.4e38 (float)\n",
           "error line 2: \"1e39\" is beyond what a float holds (at most 3.4028235e+38 either way)\n",
           "error line 3: \"-1e39\" is beyond what a float holds",
           "error line 4: bad number for value: \"inf\"\n",
           "> set-pref \"Bell\\x07\" string \"red\\x1b[31m\\r\"\n",
           "pref Bell\\x07 = red\\x1b[31m\\r (string)\n",
           "error line 6: unknown command \"fra\\x01mes\"\n",
           "          Bell\\x07 = \"red\\x1b[31m\\r\" (string)\n",
           "          Small = 3.4e+38 (float)\n",
           "done: 0 expectations passed, 0 failed, 4 script errors",
       }) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  EXPECT_EQ(run.output.find("Big ="), std::string::npos) << run.output;
  for (const char c : run.output) {
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
  }
}

// Under `ulimit -f` a write past the limit would kill the process with SIGXFSZ; the player
// ignores that signal, so the store sees the write fail and plays on, saying why.
TEST_F(PlayerInputErrorsTest, AFileSizeLimitIsAStorageOutageNotADeath) {
  const fs::path script = dir_ / "big.play";
  std::ofstream(script) << "set-pref Replay string \"" << std::string(64 * 1024, 'r') << "\"\nlog\n";
  int status = 0;
  const std::string output = RunShell("ulimit -f 32 && exec " + std::string(STUNTDRIVE_PLAYER_PATH) +
                                          " --quiet --prefs '" + (dir_ / "save" / "preferences.db").string() + "' '" +
                                          script.string() + "'",
                                      &status);
  EXPECT_EQ(status, 0) << output;
  const size_t error = output.find("error: Preferences cannot be saved to " + (dir_ / "save" / "preferences.db").string());
  EXPECT_NE(output.find("the file size limit of this process is reached", error), std::string::npos)
      << output.substr(output.find("log:") == std::string::npos ? 0 : output.find("log:"), 2000);
  EXPECT_NE(output.find("done: 0 expectations passed, 0 failed, 0 script errors"), std::string::npos);
}

}  // namespace
}  // namespace app::testing
