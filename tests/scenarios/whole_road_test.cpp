// The whole road a new player takes, headless through the real touch path: the title's Play, the
// map, level 1 chosen easy, the battle won by the reference bot, the result's way home, and the map
// showing level 1 with its stars and level 2 open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BattleRun.h"
#include "app/Bot.h"
#include "app/Driver.h"
#include "app/GameComponents.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/StatsController.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "scenarios/RoadFixture.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "screens/menu/HomePanelController.h"
#include "screens/menu/LevelButton.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

class WholeRoadTest : public test::RoadFixture {
  protected:
    // The map's button of a level, or null while the slot holds none.
    LevelButton* ButtonOf(int level) {
        HomePanelController* home =
            engine_->Find("HomePanel")
                ? engine_->Find("HomePanel")->GetComponent<HomePanelController>()
                : nullptr;
        GameObject* slot =
            home ? Master::GetChildByName(home->levelButtons.Get(), std::to_string(level))
                 : nullptr;
        if (!slot) return nullptr;
        for (auto& child : slot->children())
            if (!child->destroyRequested())
                if (auto* button = child->GetComponent<LevelButton>()) return button;
        return nullptr;
    }
};

TEST_F(WholeRoadTest, ANewPlayerWinsLevelOneAndFindsItOnTheMapWithLevelTwoOpen) {
    std::string error;
    ASSERT_TRUE(engine_->LoadSceneNow("FirstMenu", &error)) << error;
    driver_->Frames(2);
    ASSERT_TRUE(driver_->Tap("Button_Play"));
    ASSERT_TRUE(driver_->WaitForScene("Menu", 2.0));
    driver_->Seconds(1.2);  // the doors open
    ASSERT_NE(ButtonOf(1), nullptr);
    EXPECT_TRUE(!ButtonOf(2) || !ButtonOf(2)->isActive) << "level 2 is still locked";

    ASSERT_TRUE(driver_->Tap("LevelSelect_1"));
    driver_->Seconds(0.8);  // the level selection flies in
    ASSERT_TRUE(driver_->Tap("EasyButton"));
    ASSERT_TRUE(driver_->WaitForScene("Play", 2.0));

    Bot bot(*engine_);
    BattleSummary battle = PlayBattle(
        *engine_, [&] { bot.BeforeFrame(); }, 1800);
    ASSERT_EQ(battle.outcome, BattleOutcome::Victory) << OutcomeName(battle.outcome);
    EXPECT_EQ(Master::Stats->Energy(), 4) << "the battle took its energy";
    ResultSummary result = PlayResult(*engine_, battle);
    ASSERT_TRUE(result.shown);
    EXPECT_GE(result.stars, 1);

    ASSERT_TRUE(driver_->Tap("MenuButton"));
    ASSERT_TRUE(driver_->WaitForScene("Menu", 3.0));
    driver_->Seconds(1.2);
    LevelButton* first = ButtonOf(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->starTexture);
    EXPECT_EQ(first->starTexture->picture,
              std::string(LevelButton::kStarsPrefix) + std::to_string(result.stars))
        << "level 1 shows the stars it was won with";
    LevelButton* second = ButtonOf(2);
    ASSERT_NE(second, nullptr) << "level 2 is open";
    EXPECT_TRUE(second->isActive);
    EXPECT_TRUE(driver_->Tap("LevelSelect_2")) << "and playable by touch";
}

}  // namespace
}  // namespace hl
