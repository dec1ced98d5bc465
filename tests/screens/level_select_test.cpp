// The level select on the menu: the hard lock, the energy check, the refill on the way into a
// battle, and a choice that starts one battle and spends one energy whatever the taps or a kill.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/Config.h"
#include "core/StatsController.h"
#include "platform/base/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "screens/FillEnergyDialog.h"
#include "screens/LevelSelectDialog.h"
#include "screens/Transition.h"
#include "screens/UIControllerMenu.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;
using test::TestLevel;

class LevelSelectTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
    }
    // A document of `count` small levels (normal and hard), the progress of a player who has won
    // `won` of them, and the menu loaded and settled.
    void OpenMenu(int count, int won) {
        TestLevel level;
        level.waves = {{{30, {{"01", 1}}}}};
        UseLevels(std::vector<TestLevel>(count, level), std::vector<TestLevel>(count, level));
        Prefs::SetInt("LastLevel", won);
        Prefs::Save();
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        Run(1.0);
        ASSERT_TRUE(Config::instance) << "the menu has no Config for the level buttons";
        ASSERT_TRUE(Master::UIMenu);
    }
    // What a level button does.
    LevelSelectDialog* Select(int level) {
        Config::instance->OpenSelectedPanel(level);
        Run(0.6);
        return Top<LevelSelectDialog>();
    }
    template <class T>
    T* Top() const {
        auto& list = Dialog::listDialogShowing;
        return list.empty() || !list.back() ? nullptr : list.back()->GetComponent<T>();
    }
    StatsController* Stats() const { return Master::Stats.Get(); }
    // Energy as a player who spent some a moment ago: the full interval to the next point.
    void SetEnergy(int energy) {
        Stats()->timeRemainingCountdownEnergy = Stats()->minuteFillPerEnergy() * 60;
        Stats()->SetEnergy(energy);
    }
    // The battle has loaded and taken its energy (on its first frame).
    bool InBattle() {
        return driver_.WaitForScene("Play", 3.0) &&
               driver_.WaitFor([] { return Master::Gameplay.Get() != nullptr; }, 1.0) &&
               driver_.WaitFor([] { return Master::isGameStart || Master::Gameplay->gold > 0; },
                               0.2);
    }

    Driver driver_{engine_};
};

TEST_F(LevelSelectTest, TheDialogNamesTheLevelPressedAndEasyStartsItBehindTheDoors) {
    OpenMenu(3, 1);
    LevelSelectDialog* dialog = Select(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->levelIndex, 2);
    EXPECT_EQ(dialog->levelTitleLabel->text, "Level 2");
    Master::isHardMode = true;  // left from an earlier choice
    GameObject* tutorial = engine_.CreateObject("Tutorial Root");
    tutorial->SetActive(false);  // hidden by the level button
    Master::tutorial = Ref<GameObject>(tutorial);
    const int energy = Stats()->Energy();
    ASSERT_TRUE(driver_.Tap("EasyButton"));
    EXPECT_FALSE(Master::isHardMode);
    Run(0.3);
    EXPECT_TRUE(Dialog::listDialogShowing.empty()) << "the dialog flew out first";
    EXPECT_TRUE(tutorial->activeSelf()) << "the tutorial shows again as the level starts";
    EXPECT_EQ(Stats()->Energy(), energy) << "the battle takes the energy, not the menu";
    ASSERT_TRUE(InBattle());
    EXPECT_EQ(LevelDataController::currentLevel, 2);
    EXPECT_EQ(Stats()->Energy(), energy - 1);
}

// Hard opens once every level of the game has been won: totalLevel, or the last level of a
// shorter document. Locked, it shows the notice over the dialog and changes nothing.
TEST_F(LevelSelectTest, HardIsLockedUntilEveryLevelIsWon) {
    struct Case {
        const char* what;
        int levels, won;
        bool open;
    };
    const Case cases[] = {
        {"5 of 40 won", 40, 5, false},
        {"39 of 40 won", 40, 39, false},
        {"all 40 won", 40, 40, true},
        {"all 3 of a short document won", 3, 3, true},
        {"2 of a short document of 3 won", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetClassState();
        OpenMenu(c.levels, c.won);
        ASSERT_EQ(Master::LevelData->totalLevel, 40);
        LevelSelectDialog* dialog = Select(1);
        ASSERT_NE(dialog, nullptr);
        GameObject* lock = Master::GetChildByName(&dialog->gameObject(), "Lock");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->activeSelf(), !c.open) << "the hard button shows its lock";
        const int energy = Stats()->Energy();
        ASSERT_TRUE(driver_.Tap("HardButton"));
        Run(0.6);
        if (c.open) {
            EXPECT_TRUE(Master::isHardMode);
            ASSERT_TRUE(InBattle());
            EXPECT_EQ(Stats()->Energy(), energy - 1);
            continue;
        }
        EXPECT_FALSE(Master::isHardMode);
        ASSERT_EQ(Dialog::listDialogShowing.size(), 2u) << "the notice opens over the dialog";
        EXPECT_EQ(Dialog::listDialogShowing.back()->name, "HardModeCheck");
        ASSERT_TRUE(driver_.Tap("OkButton"));
        Run(0.5);
        ASSERT_EQ(Top<LevelSelectDialog>(), dialog) << "the level select stays";
        ASSERT_TRUE(driver_.Tap("EasyButton")) << "and easy still plays";
        ASSERT_TRUE(InBattle());
        EXPECT_FALSE(Master::isHardMode);
    }
}

// Without energy the choice opens the refill for that level: paying there starts the same level;
// short of gems the menu turns to its shop and nothing is charged.
TEST_F(LevelSelectTest, NoEnergyOpensTheRefillWhichStartsTheSameLevelOrOpensTheShop) {
    for (int extraGems : {4, -1}) {
        SCOPED_TRACE(extraGems);
        ResetClassState();
        OpenMenu(3, 2);
        SetEnergy(0);
        const int price = Stats()->MaxEnergy() * Stats()->GemPerEnergy();
        Stats()->SetGem(price + extraGems);
        ASSERT_NE(Select(3), nullptr);
        ASSERT_TRUE(driver_.Tap("EasyButton"));
        Run(0.7);
        FillEnergyDialog* fill = Top<FillEnergyDialog>();
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(Dialog::listDialogShowing.size(), 1u) << "the level select has gone";
        EXPECT_EQ(fill->agruments, (std::vector<std::string>{"GoToLevel", "3"}));
        EXPECT_EQ(engine_.ActiveSceneName(), "Menu");
        ASSERT_TRUE(driver_.Tap("UseGemButton"));
        ASSERT_TRUE(driver_.Tap("UseGemButton")) << "a second tap while it flies out";
        if (extraGems >= 0) {
            EXPECT_EQ(Stats()->Gem(), extraGems) << "paid once";
            ASSERT_TRUE(InBattle());
            EXPECT_EQ(LevelDataController::currentLevel, 3);
            EXPECT_EQ(Stats()->Energy(), Stats()->MaxEnergy() - 1);
            continue;
        }
        Run(2.0);
        EXPECT_EQ(engine_.ActiveSceneName(), "Menu");
        EXPECT_EQ(Master::UIMenu->currentPanel, 4) << "the shop";
        EXPECT_EQ(Master::UIMenu->titlePanel->text, "Shop");
        EXPECT_EQ(Stats()->Gem(), price - 1) << "nothing is charged";
        EXPECT_EQ(Stats()->Energy(), 0);
    }
}

// A double tap on easy, or easy then hard, starts one battle of the first choice for one energy.
TEST_F(LevelSelectTest, OneChoiceStartsOneBattle) {
    struct Case {
        const char* what;
        std::vector<const char*> taps;
    };
    const Case cases[] = {{"easy twice", {"EasyButton", "EasyButton"}},
                          {"easy then hard", {"EasyButton", "HardButton"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetClassState();
        OpenMenu(2, 2);
        ASSERT_NE(Select(1), nullptr);
        const int energy = Stats()->Energy();
        const int plays = Stats()->TimesPlay();
        for (const char* tap : c.taps) ASSERT_TRUE(driver_.Tap(tap));
        ASSERT_TRUE(InBattle());
        Run(3.0);
        EXPECT_FALSE(Master::isHardMode);
        EXPECT_EQ(Stats()->Energy(), energy - 1);
        EXPECT_EQ(Stats()->TimesPlay(), plays + 1);
        // A second road of the map while the doors move is refused as well.
        LevelSelectDialog::PlayLevel(1);
        LevelSelectDialog::PlayLevel(1);
        EXPECT_TRUE(driver_.WaitForScene("Play", 3.0));
        Run(3.0);
        EXPECT_EQ(Stats()->Energy(), energy - 2) << "two roads, but one at a time";
    }
}

// A kill during the doors into a battle: before they close nothing is spent; once the battle has
// taken its energy the store holds it with the energy clock, so the next start neither refills
// for free nor charges again.
TEST_F(LevelSelectTest, AKillDuringTheDoorsKeepsTheEnergySpentOnce) {
    struct Case {
        const char* what;
        double afterTap;  // real seconds between the choice and the kill
        int spent;
    };
    const Case cases[] = {{"doors closing", 0.5, 0}, {"battle loaded", 1.2, 1}};
    const Clock::TimePoint now = std::chrono::system_clock::from_time_t(1781352000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto file = dir.path() / "prefs.db";
        ResetClassState();
        Prefs::Open(file);
        Clock::Set(now);
        OpenMenu(2, 1);
        SetEnergy(3);
        const int countdown = Stats()->timeRemainingCountdownEnergy;
        ASSERT_NE(Select(2), nullptr);
        ASSERT_TRUE(driver_.Tap("EasyButton"));
        Run(c.afterTap);

        // The process dies: what was not committed is gone, and so are its doors.
        if (Transition* doors = Transition::FindRunning()) engine_.Destroy(&doors->gameObject());
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("Energy", -1), 3 - c.spent);
        EXPECT_EQ(Prefs::GetInt("LastLevel", -1), 1);
        EXPECT_EQ(Prefs::GetString("lastTimeInGame", ""),
                  Clock::FormatLocal(now, "yyyy-MM-dd HH:mm:ss"));
        // The countdown as it stood when the energy was last spent (the menu's clock is frozen
        // while the engine's real time runs).
        const int stored = Prefs::GetInt("lastTimeRemainingEnergy", -1);
        EXPECT_LE(stored, countdown);
        EXPECT_GE(stored, countdown - 3);
        // The next start (a fresh engine), 10 s later: the clock goes on from where it stood.
        Clock::Set(now + std::chrono::seconds(10));
        {
            Engine next;
            ResetClassState();
            std::string error;
            ASSERT_TRUE(next.LoadSceneNow("FirstMenu", &error)) << error;
            next.RunSeconds(0.1, test::kFrame);
            ASSERT_NE(Stats(), nullptr);
            EXPECT_EQ(Stats()->Energy(), 3 - c.spent);
            EXPECT_EQ(Stats()->timeRemainingCountdownEnergy, stored - 10);
            ResetClassState();
        }
        Clock::UseSystem();
        Prefs::OpenInMemory();
    }
}

TEST_F(LevelSelectTest, LevelSelectShotsForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the pictures";
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    std::string error;
    auto shot = [&](const char* name) {
        engine_.Tick(test::kFrame);
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / (std::string(name) + ".png"), &error))
            << error;
    };
    OpenMenu(40, 7);
    ASSERT_NE(Select(8), nullptr);
    shot("level_select_locked");
    ASSERT_TRUE(driver_.Tap("HardButton"));
    Run(0.6);
    shot("hard_mode_check");
    ResetClassState();
    OpenMenu(40, 40);
    ASSERT_NE(Select(40), nullptr);
    shot("level_select_open");
    SetEnergy(0);
    ASSERT_TRUE(driver_.Tap("EasyButton"));
    Run(0.7);
    shot("refill_for_level");
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
