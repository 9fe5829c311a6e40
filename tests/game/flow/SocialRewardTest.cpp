#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/GameSceneFixture.h"
#include "game/flow/Links.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/StateChangeController.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneKit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/FaultyStorage.h"

namespace game {
namespace {

// The real main menu, started and running.
class SocialRewardTest : public testing::GameSceneTest {
 protected:
  void OpenMenu() {
    engine_.LoadSceneNow("MainMenu");
    engine_.StepFrames(2);
  }
  std::string CashText() { return At("Canvas/CashText").GetComponent<engine::Text>()->Value(); }
  void ComeBack() {
    engine_.StepFrames(2);  // the opened link takes the focus away
    engine_.PostFocus(true);
    engine_.StepFrames(1);
  }
  engine::AudioSource& RewardSound() {
    return *At("MainMenuManager/RewardSound").GetComponent<engine::AudioSource>();
  }
  engine::PreferenceStore& Store() { return engine::Preferences(); }
};

TEST_F(SocialRewardTest, OneVisitPaysOnceAndHidesItsButtonForGood) {
  OpenMenu();
  EXPECT_EQ(CashText(), "5000");
  EXPECT_TRUE(Tap("Canvas/YoutubeSubButton"));
  EXPECT_TRUE(Tap("Canvas/YoutubeSubButton"));  // a second tap before coming back
  ASSERT_FALSE(engine_.App().OpenedUrls().empty());
  EXPECT_EQ(engine_.App().OpenedUrls().back(), links::kVideoChannel);
  EXPECT_EQ(Store().GetInt("Cash", -1), -1);

  ComeBack();
  EXPECT_EQ(Store().GetInt("Cash"), 7000);
  EXPECT_EQ(Store().GetInt("YoutubeSub"), 1);
  EXPECT_EQ(CashText(), "7000");
  EXPECT_FALSE(ShownSelf("Canvas/YoutubeSubButton"));
  EXPECT_TRUE(ShownSelf("Canvas/InstaFollowButton"));
  EXPECT_TRUE(RewardSound().IsPlaying());

  engine_.PostFocus(true);  // nothing pending any more
  engine_.StepFrames(1);
  EXPECT_EQ(Store().GetInt("Cash"), 7000);

  OpenMenu();  // the key keeps the button hidden on the next visit of the menu
  EXPECT_FALSE(ShownSelf("Canvas/YoutubeSubButton"));
}

TEST_F(SocialRewardTest, BothVisitsAtOneFocusGainPayBothAndRestartTheSound) {
  OpenMenu();
  Tap("Canvas/YoutubeSubButton");
  Tap("Canvas/InstaFollowButton");
  EXPECT_EQ(engine_.App().OpenedUrls().back(), links::kPhotoAccount);
  // Let the reward sound run a little first, so a restart is visible.
  RewardSound().Play();
  engine_.StepFrames(30);
  ComeBack();
  EXPECT_EQ(Store().GetInt("Cash"), 9000);
  EXPECT_EQ(Store().GetInt("YoutubeSub"), 1);
  EXPECT_EQ(Store().GetInt("InstaFollow"), 1);
  EXPECT_TRUE(RewardSound().IsPlaying());
  EXPECT_LT(RewardSound().PlaybackSeconds(), 0.02);  // restarted in the frame of the payment
  EXPECT_FALSE(ShownSelf("Canvas/InstaFollowButton"));
}

TEST_F(SocialRewardTest, WithoutInternetTheNoInternetPanelShowsAndNothingIsPending) {
  OpenMenu();
  engine_.App().SetReachability(engine::ReachabilityStatus::NotReachable);
  Tap("Canvas/InstaFollowButton");
  EXPECT_TRUE(ShownSelf("Canvas/NoInternetPanel"));
  EXPECT_TRUE(engine_.App().OpenedUrls().empty());
  ComeBack();
  EXPECT_FALSE(Store().HasKey("Cash"));
  EXPECT_FALSE(Store().HasKey("InstaFollow"));
  Tap("Canvas/NoInternetPanel/CloseButton");
  EXPECT_FALSE(ShownSelf("Canvas/NoInternetPanel"));
}

TEST_F(SocialRewardTest, StoredKeysDecideWhichButtonsShow) {
  Store().SetInt("YoutubeSub", 1);
  Store().SetInt("InstaFollow", 2);
  OpenMenu();
  EXPECT_FALSE(ShownSelf("Canvas/YoutubeSubButton"));
  EXPECT_TRUE(ShownSelf("Canvas/InstaFollowButton"));
}

// The game killed at each write the payment makes to the file, and once after it: the
// next start finds the reward either paid and marked paid, or neither.
TEST_F(SocialRewardTest, AKillDuringThePaymentNeverPaysWithoutMarkingItPaid) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / fmt::format("social-kill-{}", getpid());
  const std::string path = (folder / "preferences.db").string();
  bool sawUnpaid = false;
  bool sawPaid = false;
  for (int write = 1; write <= 12; ++write) {
    SCOPED_TRACE(fmt::format("killed at log write {}", write));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::testing::FaultyStorage storage(folder.string());
      auto store = engine::PreferenceStore::Open(path);
      engine_.SetPreferences(store.get());
      OpenMenu();
      Tap("Canvas/YoutubeSubButton");
      engine_.StepFrames(2);
      store->WaitUntilFlushed();  // the focus loss flushed: nothing else runs meanwhile
      storage.KillAtLogWrite(write);
      engine_.PostFocus(true);
      engine_.StepFrames(1);
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto store = engine::PreferenceStore::Open(path);
    const bool paid = store->GetInt("Cash", 5000) == 7000;
    EXPECT_EQ(paid, store->GetInt("YoutubeSub") == 1);
    (paid ? sawPaid : sawUnpaid) = true;
  }
  EXPECT_TRUE(sawUnpaid);  // the sweep started inside the payment
  EXPECT_TRUE(sawPaid);    // and ended after it
  fs::remove_all(folder);
}

TEST(SocialRewardWithoutMenu, PaysNothingAndKeepsTheVisitPending) {
  engine::Engine engine;
  engine::Handle<StateChangeController> social;
  engine::Handle<engine::SceneObject> menu;
  engine.RegisterScene("Lone", [&](engine::Scene& scene) {
    social = scene.CreateObject("Social").AddComponent<StateChangeController>();
    // A manager that is switched off is not found.
    engine::SceneObject& managerObject = scene.CreateObject("Menu");
    managerObject.AddComponent<MainMenuManager>();
    managerObject.SetActive(false);
    menu = managerObject;
  });
  engine.LoadSceneNow("Lone");
  engine.StepFrames(1);
  social->SubYoutube();
  engine.PostFocus(true);
  engine.StepFrames(1);
  EXPECT_TRUE(engine::Preferences().Entries().empty());

  menu->SetActive(true);  // the pending visit is paid at the next focus gain
  engine.PostFocus(true);
  engine.StepFrames(1);
  EXPECT_EQ(engine::Preferences().GetInt("Cash"), 7000);
  EXPECT_EQ(engine::Preferences().GetInt("YoutubeSub"), 1);
}

}  // namespace
}  // namespace game
