// A new player's first road through the lessons, headless through the real touch path: the title,
// the map with the build-unit lesson, level 1 held until the player drags the first soldier as the
// lesson shows, the battle won by the reference bot, the result's way to the menu, the unit panel
// lesson, and the free reward lesson once three levels are won. With HOLDLINE_TEST_SHOTS set to a
// folder, every lesson shown on the way is saved as a picture for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "app/Driver.h"
#include "app/GameComponents.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/UnitSelect.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "scenarios/RoadFixture.h"
#include "screens/SystemBrowser.h"
#include "screens/TutorialController.h"
#include "screens/TutorialStep.h"
#include "screens/UIController.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using TI = TutorialsIndex;

class TutorialRoadTest : public test::RoadFixture {
  protected:
    void SetUp() override {
        RoadFixture::SetUp();
        if (const char* dir = std::getenv("HOLDLINE_TEST_SHOTS")) {
            shots_ = dir;
            ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
        }
    }
    void TearDown() override {
        if (!shots_.empty()) Renderer::Instance().Detach();
        RoadFixture::TearDown();
    }
    TutorialController* Tutorial() const { return Master::Tutorial.Get(); }
    bool Running(int lesson, int step) const {
        TutorialController* t = Tutorial();
        return t && t->isDoingTutorial && t->currentTutorialIndex == lesson &&
               t->currentStepIndex == step;
    }
    void Shot(const std::string& name) {
        if (shots_.empty()) return;
        std::string error;
        EXPECT_TRUE(
            Renderer::Instance().SaveScreenshot(shots_ / ("tutorial_" + name + ".png"), &error))
            << error;
    }
    // Taps what the running step points at, as the player follows its hand.
    bool TapPointedAt() {
        TutorialController* t = Tutorial();
        GameObject* step = t ? t->currentStepGO.Get() : nullptr;
        TutorialStep* pointer = step ? step->GetComponent<TutorialStep>() : nullptr;
        GameObject* target = pointer ? pointer->Target() : nullptr;
        auto at = target ? Driver::ScreenPointOf(*target) : std::nullopt;
        return at && driver_->TapAt(*at);
    }

    std::filesystem::path shots_;
};

TEST_F(TutorialRoadTest, ANewPlayerIsGuidedFromTheMapThroughTheFirstBattleToTheUnitPanel) {
    std::string error;
    ASSERT_TRUE(engine_->LoadSceneNow("FirstMenu", &error)) << error;
    driver_->Frames(2);
    EXPECT_FALSE(Tutorial() && Tutorial()->isDoingTutorial) << "the title teaches nothing";
    ASSERT_TRUE(driver_->Tap("Button_Play"));
    ASSERT_TRUE(driver_->WaitForScene("Menu", 2.0));
    driver_->Seconds(1.2);
    ASSERT_TRUE(Running(TI::BuildUnitInGameplay, 0)) << "the map shows the first lesson";
    Shot("0_0_map");

    // The hand points at level 1: the player taps what it points at. Closing the level selection
    // brings the hand back; choosing easy goes on.
    for (bool play : {false, true}) {
        ASSERT_TRUE(TapPointedAt());
        EXPECT_TRUE(Running(TI::BuildUnitInGameplay, 1));
        ASSERT_TRUE(Master::tutorial);
        EXPECT_FALSE(Master::tutorial->activeSelf()) << "hidden under the level selection";
        driver_->Seconds(0.8);
        if (play) break;
        ASSERT_TRUE(driver_->Tap("CloseButton"));
        driver_->Seconds(0.8);
        EXPECT_TRUE(Master::tutorial->activeSelf());
        EXPECT_TRUE(Running(TI::BuildUnitInGameplay, 0)) << "back on the map step";
    }
    ASSERT_TRUE(driver_->Tap("EasyButton"));
    ASSERT_TRUE(driver_->WaitForScene("Play", 2.0));

    // The battle waits for the first soldier.
    ASSERT_TRUE(driver_->WaitFor([&] { return Running(TI::BuildUnitInGameplay, 2); }, 10.0))
        << "the level title gives way to the lesson";
    driver_->Seconds(3.0);
    EXPECT_FALSE(Master::isGameStart) << "no wave before the first placement";
    EXPECT_TRUE(Master::Lane->GetCharactersInLaneByTag(1, "Enemy").empty());
    Shot("0_2_card");

    GameplayController& battle = *Master::Gameplay;
    UnitSelect* card = nullptr;
    for (UnitSelect* c : battle.gameplayRoot->GetComponentsInChildren<UnitSelect>())
        if (!c->isLock) {
            card = c;
            break;
        }
    ASSERT_NE(card, nullptr);
    GameObject* spot = nullptr;
    for (auto& [position, unit] : Master::Lane->listUnitAtPosition)
        if (!unit && position) {
            spot = position.Get();
            break;
        }
    ASSERT_NE(spot, nullptr);
    const Vec2 from = *Driver::ScreenPointOf(card->gameObject());
    const Vec2 to = battle.camera->WorldToScreenPoint(spot->transform().position()).xy();

    // A drop beside the lanes sends the lesson back to the card.
    Input& input = engine_->input();
    input.PressAt(from);
    driver_->Frames(2);
    EXPECT_TRUE(Running(TI::BuildUnitInGameplay, 3)) << "the finger is on the card";
    driver_->Seconds(0.4);
    Shot("0_3_drag");
    input.ReleaseAt(from);
    driver_->Frames(2);
    EXPECT_TRUE(Running(TI::BuildUnitInGameplay, 2));

    input.PressAt(from);
    driver_->Seconds(0.8);
    EXPECT_TRUE(Running(TI::BuildUnitInGameplay, 4)) << "held: now the drop";
    for (int i = 1; i <= 20; ++i) {
        input.MoveTo(from + (to - from) * (static_cast<float>(i) / 20.0f));
        engine_->Tick(1.0 / 60);
    }
    Shot("0_4_drop");
    input.ReleaseAt(to);
    driver_->Frames(2);
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::BuildUnitInGameplay));
    EXPECT_TRUE(Master::isGameStart) << "the first placement starts the battle";
    EXPECT_TRUE(card->isCountingdown);

    // The bot plays on; every lesson the battle brings is pictured once.
    Bot bot(*engine_);
    std::set<int> seen;
    int shownFor = 0, last = -1;
    BattleSummary result = PlayBattle(
        *engine_,
        [&] {
            bot.BeforeFrame();
            TutorialController* t = Tutorial();
            const int now = t && t->isDoingTutorial ? t->currentTutorialIndex : -1;
            shownFor = now == last ? shownFor + 1 : 0;
            last = now;
            if (now >= 0 && shownFor == 20 && seen.insert(now).second)
                Shot(std::to_string(now) + "_0_battle");
        },
        1800);
    ASSERT_EQ(result.outcome, BattleOutcome::Victory) << OutcomeName(result.outcome);
    EXPECT_FALSE(seen.count(TI::BuildUnitInGameplay));

    // Enough stars for an upgrade: the result shows the way to the menu.
    Master::Stats->SetStar(200);
    ResultSummary shown = PlayResult(*engine_, result);
    ASSERT_TRUE(shown.shown);
    driver_->Seconds(0.3);
    ASSERT_TRUE(Running(TI::ReturnToMenu, 0));
    Shot("7_0_result");
    ASSERT_TRUE(TapPointedAt()) << "the hand points at the menu button";
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::ReturnToMenu));
    ASSERT_TRUE(driver_->WaitForScene("Menu", 3.0));
    driver_->Seconds(1.2);

    ASSERT_TRUE(Running(TI::UpgradeStatsOfUnit, 0)) << "the units button";
    Shot("4_0_units_button");
    ASSERT_TRUE(TapPointedAt());
    EXPECT_TRUE(Running(TI::UpgradeStatsOfUnit, 1));
    driver_->Seconds(2.0);  // the doors open and let touches through
    Shot("4_1_upgrade_button");
    const int stars = Master::Stats->Star();
    ASSERT_TRUE(TapPointedAt()) << "an upgrade button";
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::UpgradeStatsOfUnit));
    EXPECT_LT(Master::Stats->Star(), stars) << "the upgrade was bought";
    driver_->Frames(2);
    for (GameObject* root : engine_->Roots())
        EXPECT_TRUE(root->name != "Tutorial Root" || root->destroyRequested()) << "no overlay left";

    // Three levels won: back home, the free reward lesson.
    Master::LevelData->SetLastLevel(3);
    ASSERT_TRUE(driver_->Tap("BackButton"));
    driver_->Seconds(2.0);
    ASSERT_TRUE(Running(TI::GetFreeReward, 0));
    Shot("5_0_free_reward");
    // Closed without taking, the hand goes back to the button; then the player takes it.
    for (bool take : {false, true}) {
        ASSERT_TRUE(TapPointedAt());
        EXPECT_TRUE(Running(TI::GetFreeReward, 1));
        driver_->Seconds(0.8);
        if (take) break;
        ASSERT_TRUE(driver_->Tap("CloseButton"));
        driver_->Seconds(0.8);
        EXPECT_TRUE(Running(TI::GetFreeReward, 0));
    }
    Shot("5_1_get");
    ASSERT_TRUE(TapPointedAt());
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::GetFreeReward));
}

}  // namespace
}  // namespace hl
