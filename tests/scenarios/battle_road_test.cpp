// Whole battles played headless through the real touch path: the reference bot wins the first
// level, and a battle nobody touches is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "app/GameComponents.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"

namespace hl {
namespace {

class BattleRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        ResetClassState();
        Prefs::OpenInMemory();
        Random::Seed(7);
    }
    void TearDown() override {
        if (engine_) engine_->SendApplicationQuit();
        engine_.reset();
        ResetClassState();
        Time::Reset();
    }
    static void ResetClassState() {
        Master::ResetForTests();
        UIController::Dialog::Reset();
        SceneCameras::Reset();
        SystemBrowser::Reset();
    }
    void Open(int level) {
        engine_ = std::make_unique<Engine>();
        BattleChoice choice{level, false};
        std::string error;
        ASSERT_TRUE(LevelExists(choice, &error)) << error;
        ReachLevel(choice);
        ASSERT_TRUE(OpenBattle(*engine_, choice, &error)) << error;
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(BattleRoadTest, TheReferenceBotWinsTheFirstLevelComfortably) {
    Open(1);
    Bot bot(*engine_);
    BattleSummary summary = PlayBattle(
        *engine_, [&] { bot.BeforeFrame(); }, 1800);
    EXPECT_EQ(summary.outcome, BattleOutcome::Victory) << OutcomeName(summary.outcome);
    EXPECT_EQ(summary.enemiesEscaped, 0);
    EXPECT_LE(summary.unitsLost, 1) << "comfortably: at most one unit lost";
    EXPECT_GE(bot.counts().placed, 1);
}

TEST_F(BattleRoadTest, ABattleNobodyTouchesIsLostWhenTheFirstEnemyWalksOff) {
    Open(1);
    BattleSummary summary = PlayBattle(*engine_, nullptr, 1800);
    EXPECT_EQ(summary.outcome, BattleOutcome::Defeat) << OutcomeName(summary.outcome);
    EXPECT_EQ(summary.enemiesEscaped, 1) << "the battle ends at the first escape";
    EXPECT_EQ(summary.unitsLost, 0);
}

}  // namespace
}  // namespace hl
