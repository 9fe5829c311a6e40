/*
 * Runs short scripts against the test scenes and checks what the player prints and the status it
 * returns. Most tests hand a script to RunTestScript and search the output for exact pieces, so
 * the wording, line numbers and times in the expected texts are part of what is tested. The last
 * test calls the line splitter directly, without a scene. When a message of the player changes,
 * the expected texts here have to change with it.
 */
#include "app/ScriptParser.h"
#include "app/ScriptError.h"
#include "PlayerTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace app::testing {
namespace {

// Returns the matching lines in output order and without their line ends. A line that holds the
// text twice is still returned once, so the size of the result counts printed lines, not
// occurrences.
std::vector<std::string> LinesContaining(const std::string& output, const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(PlayerScriptTest, ReportsPassesFailuresAndScriptErrorsAndGoesOn) {
  const ScriptRun run = RunTestScript(
      "# a comment line\n"
      "expect scene Menu\n"
      "expect text Status \"Go!\"\n"
      "tap GoButton   # the tap takes effect before the next line\n"
      "expect text Status \"Go!\"\n"
      "bogus 1 2\n"
      "wait soon\n"
      "expect shown Panel\n");
  // One expectation failed as well, which alone would give 1; script errors take precedence.
  EXPECT_EQ(run.status, 2) << run.output;
  // The leading "] " is the end of the time stamp, so the match also checks that the result
  // follows it directly.
  EXPECT_NE(run.output.find("] ok: scene Menu\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("] FAILED line 3: text Status \"Go!\" — found \"Ready\"\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("] ok: text Status \"Go!\"\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("] error line 6: unknown command \"bogus\"\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("] error line 7: bad number for seconds: \"soon\"\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("] ok: shown Panel\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("done: 3 expectations passed, 1 failed, 2 script errors"), std::string::npos)
      << run.output;
}

TEST(PlayerScriptTest, ExitStatusIsOneForAFailedExpectationAndTwoForAScriptError) {
  // The fourth case has both a failed expectation and a script error and must give 2, not 1. An
  // empty script is a valid run with status 0.
  const struct {
    const char* script;
    int status;
  } cases[] = {
      {"", 0},
      {"expect scene Menu\nwait 0.5\nframes 3\n", 0},
      {"expect scene Second\n", 1},
      {"expect scene Second\nexpect\n", 2},
      {"frames -1\nexpect scene Menu\n", 2},
      {"expect text Status \"unclosed\n", 2},
      {"tap\n", 2},
  };
  for (const auto& c : cases) {
    const ScriptRun run = RunTestScript(c.script);
    EXPECT_EQ(run.status, c.status) << c.script << "\n" << run.output;
  }
}

TEST(PlayerScriptTest, PreferencesCompareByTheirStoredType) {
  // The tap stores Taps = 1 as an int and Name as a string, and the slide stores Volume as a
  // float. An int does not match "1.0", a string must match as a whole, and 0.3 has to match
  // although a float holds it only approximately.
  const ScriptRun run = RunTestScript(
      "tap GoButton\n"
      "slide Volume 0.3\n"
      "expect pref Taps 1\n"
      "expect pref Taps 1.0\n"
      "expect pref Volume 0.3\n"
      "expect pref Volume 0.31\n"
      "expect pref Name \"Player One\"\n"
      "expect pref Name Player\n"
      "expect pref Missing 1\n"
      "expect log \"Go pressed\"\n"
      "expect log \"never said\"\n");
  // A wrong type, a wrong value and a missing key are failed expectations, not script errors, so
  // the status is 1.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("FAILED line 4: pref Taps 1.0 — found 1 (int)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("FAILED line 6: pref Volume 0.31 — found 0.3 (float)"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("FAILED line 8: pref Name Player — found \"Player One\" (string)"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("FAILED line 9: pref Missing 1 — found no such key"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("FAILED line 11: log \"never said\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("done: 4 expectations passed, 5 failed, 0 script errors"), std::string::npos)
      << run.output;
}

TEST(PlayerScriptTest, PrintsWhatAPersonWouldNoticeWithTheGameTime) {
  // The second's wait runs frames 0 to 59 at 60 frames a second, so the first tap falls on the
  // frame at 1.00. The second tap takes the next frame, at 1 + 1/60 s, which is printed as 1.02.
  const ScriptRun run = RunTestScript(
      "wait 1\n"
      "tap GoButton\n"
      "tap NextButton\n"
      "screen\n");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {
           "[   0.00] scene Menu loaded\n",
           "[   1.00] text Canvas/Status = \"Go!\"\n",
           "[   1.00] info: Go pressed\n",
           "[   1.00] shown Canvas/Panel\n",
           "[   1.00] interactable Canvas/LockedButton\n",
           "[   1.02] scene Second loaded\n",
           "[   1.02] screen: scene Second, time 1.02 s, time scale 1, volume 1\n",
           "            Status: text \"Second\"\n",
       }) {
    // One tap on GoButton causes four of these lines: the text, the log message, the shown panel
    // and the button that becomes interactable.
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
}

TEST(PlayerScriptTest, QuietPrintsOnlyResults) {
  const ScriptRun run = RunTestScript("tap GoButton\nexpect text Status \"Go!\"\nlog\n", "Menu", true);
  EXPECT_EQ(run.status, 0) << run.output;
  // These three would be the repeated command, the scene report and the text change; only results
  // of commands may remain.
  EXPECT_EQ(run.output.find("> tap"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("scene Menu loaded"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("text Canvas/Status"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ok: text Status \"Go!\""), std::string::npos) << run.output;
  // The log's result still shows what was logged.
  EXPECT_NE(run.output.find("log: 1 new line\n          info: Go pressed\n"), std::string::npos) << run.output;
}

TEST(PlayerScriptTest, WaitRunsFramesAtTimeScaleZeroAndAKeepsChangingTextIsHeld) {
  // The ticker stops game time and writes the frame number every frame.
  const ScriptRun run = RunTestScript("wait 2\nexpect text Counter \"119\"\n", "Ticker");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> texts = LinesContaining(run.output, "text Canvas/Counter =");
  // An assertion, because the next lines index into the vector. Of 120 changes only five are
  // printed: the fourth carries the "keeps changing" mark, and the fifth gives the last value once
  // the text is looked at again.
  ASSERT_EQ(texts.size(), 5u) << run.output;
  EXPECT_NE(texts[3].find("\"3\" (keeps changing)"), std::string::npos) << run.output;
  // The time is 0.00 because game time never moved.
  EXPECT_NE(texts[4].find("\"119\" (set at 0.00)"), std::string::npos) << run.output;
}

TEST(PlayerScriptTest, AQuitEndsTheRun) {
  // One script quits through the scene's own button, the other through the player's command. The
  // line after it would be a script error with status 2 if it were still read.
  for (const char* script : {"tap QuitButton\nbogus\n", "app quit\nbogus\n"}) {
    const ScriptRun run = RunTestScript(script);
    EXPECT_EQ(run.status, 0) << script << run.output;
    EXPECT_NE(run.output.find("application quit\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("bogus"), std::string::npos) << run.output;
  }
}

TEST(ScriptParserTest, SplitsWordsQuotedTextsAndComments) {
  // Quotes keep spaces together and are removed from the word; an unquoted # starts a comment.
  EXPECT_EQ(SplitScriptLine("  expect text A/B \"Fuel: 5 %\"  # note"),
            (std::vector<std::string>{"expect", "text", "A/B", "Fuel: 5 %"}));
  // After C++ unescaping the script holds \" and \n as two characters each, which the splitter
  // turns into a quote and a line break. The # is kept because it is inside quotes.
  EXPECT_EQ(SplitScriptLine("expect text T \"say \\\"hi\\\"\\nnow #1\""),
            (std::vector<std::string>{"expect", "text", "T", "say \"hi\"\nnow #1"}));
  // An empty quoted text is still a word, so a script can expect an empty text.
  EXPECT_EQ(SplitScriptLine("expect text T \"\""), (std::vector<std::string>{"expect", "text", "T", ""}));
  EXPECT_TRUE(SplitScriptLine("   # only a comment").empty());
  // Quote goes the other way and escapes the same two characters, so a printed text stays on one
  // line.
  EXPECT_EQ(Quote("say \"hi\"\nnow"), "\"say \\\"hi\\\"\\nnow\"");
  // In order: a quote that is not closed, a character straight after a closing quote, and an
  // escape that is not known.
  for (const char* bad : {"expect text T \"open", "expect text T \"a\"b", "x \"\\q\""}) {
    EXPECT_THROW(SplitScriptLine(bad), ScriptError) << bad;
  }
}

}  // namespace
}  // namespace app::testing
