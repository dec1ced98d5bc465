// The enemy information dialog opened from the battle's new-enemy button: the battle stands still
// while it is open and goes on at the speed the player had chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/Config.h"
#include "platform/render/Renderer.h"
#include "screens/EnemyInfoDialog.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;
using test::TestLevel;

// Opens the enemy information dialog from a running battle and checks that Time::timeScale drops
// to 0 while it is open and returns to the player's 1 or 2 afterwards. SetUp starts a one-level
// battle, and SetNewEnemy then supplies the enemy that the "NewEnemy" button opens. Since game
// time stands still, the dialog's own movement has to run on real time, which is why Run still
// brings it in and out.
class EnemyInfoBattleTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
        TestLevel level;
        level.waves = {{{60, {{"01", 1}}}}};
        UseLevels({level});
        StartBattle();
    }
    Driver driver_{engine_};
};

TEST_F(EnemyInfoBattleTest, TheBattleStandsStillWhileItIsOpenAndResumesAtTheChosenSpeed) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "double speed" : "normal speed");
        Config* config = engine_.Find("SpeedButton")->GetComponent<Config>();
        // The button toggles, so it is tapped only when the state differs: not in the first pass,
        // once in the second.
        if (config->isDobleSpeed != doubled) {
            ASSERT_TRUE(driver_.Tap("SpeedButton"));
        }
        const float speed = doubled ? 2.0f : 1.0f;
        ASSERT_EQ(Time::timeScale, speed);

        Screen()->SetNewEnemy("02");
        ASSERT_TRUE(driver_.Tap("NewEnemy"));
        // Asserted rather than expected, because the next line reads entry 0.
        ASSERT_EQ(Dialog::listDialogShowing.size(), 1u);
        EnemyInfoDialog* info = Dialog::listDialogShowing[0]->GetComponent<EnemyInfoDialog>();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isOpenInGameplay);
        EXPECT_EQ(info->enemyName->text, "Runner");
        EXPECT_EQ(Time::timeScale, 0.0f);

        // Taken once the dialog is open. Two seconds of frames at scale 0 must add nothing, so the
        // comparison below is exact.
        const double gameTime = Time::time;
        const int gold = Gameplay()->gold;
        Run(2.0);
        EXPECT_EQ(Time::time, gameTime) << "game time is frozen";
        EXPECT_EQ(Gameplay()->gold, gold);
        EXPECT_NEAR(info->enemyCard->transform().position().x,
                    info->pos[0]->transform().position().x, 0.5f)
            << "the card slides aside on real time";
        EXPECT_FLOAT_EQ(info->enemyInfo->GetComponent<Panel>()->alpha, 1.0f);

        ASSERT_TRUE(driver_.Tap("CloseButton"));
        EXPECT_EQ(Time::timeScale, 0.0f) << "still frozen while it flies out";
        // Long enough for the fly-out with some time to spare. Game time advances only in that
        // remainder, so the last check proves that the battle really moves again and not just that
        // the scale was restored.
        Run(0.6);
        EXPECT_TRUE(Dialog::listDialogShowing.empty());
        EXPECT_EQ(Time::timeScale, speed);
        EXPECT_GT(Time::time, gameTime);
    }
}

TEST_F(EnemyInfoBattleTest, DialogOverTheBattleForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the picture";
    Screen()->SetNewEnemy("06");
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    std::string error;
    auto shot = [&](const char* name) {
        // Draws a frame first, so the picture shows the state reached by the steps before it.
        engine_.Tick(test::kFrame);
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / (std::string(name) + ".png"), &error))
            << error;
    };
    shot("battle_new_enemy");
    ASSERT_TRUE(driver_.Tap("NewEnemy"));
    Run(1.0);
    shot("battle_enemy_info");
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
