/*
 * Plays whole battles in the loaded scene, from the title to victory, defeat or an exit, and
 * checks the gold coins that can be picked up on the way. A test first stores its levels, then
 * loads or starts the battle, which reads them, and then steps time, removes enemies or sets
 * counters to bring about the moment it wants. Much of the outcome is kept in state shared by the
 * game, such as the start and complete flags, the time scale and the saved progress. Loops over
 * several cases therefore reset that state before each new battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/Config.h"
#include "battle/GoldDrop.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Widgets.h"
#include "screens/Transition.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using test::TestLevel;
using test::TestSequence;

class BattleTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
    }
    // One wave: an enemy after 1 s, another 4 s later.
    static TestLevel TwoSequences() {
        // Each sequence is a delay followed by enemies with their lanes, and a delay counts from
        // the sequence before it. The first enemy comes 1 s into the battle in lane 1 and the
        // second at 1 + 4 = 5 s in lane 2.
        TestLevel level;
        level.allowedDead = 3;
        level.gold = 120;
        level.waves = {{{1, {{"01", 1}}}, {4, {{"01", 2}}}}};
        return level;
    }
    // Removes the enemies without hitting them. Destroyed objects leave at the end of the frame,
    // so a test that needs the field empty has to run a frame first.
    void DestroyEnemies() {
        for (auto& child : Gameplay()->enemiesRoot->children()) engine_.Destroy(child.get());
    }
    // Looks for part of a line, and only among the info messages written since the capture was
    // created.
    static bool Logged(const test::LogCapture& log, const std::string& text) {
        auto lines = log.Lines("info");
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(BattleTest, FirstFrameChargesThePlayBindsTheFieldAndStartsAfterTheTitle) {
    UseLevels({TwoSequences()});
    // A speed left over from before, so that the check below shows the new battle setting it back
    // to 1.
    Time::timeScale = 0.5f;
    LoadBattle();
    StatsController* stats = Master::Stats.Get();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->Energy(), stats->MaxEnergy() - 1);
    EXPECT_EQ(stats->TimesPlay(), 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    GameplayController* battle = Gameplay();
    EXPECT_EQ(battle->gold, 120);
    ASSERT_TRUE(battle->camera);
    EXPECT_EQ(TouchController::battleCamera.Get(), battle->camera.Get());
    const char* markers[] = {"OutOfScreenLeft", "OutOfScreenTop", "OutOfScreenRight",
                             "OutOfScreenBottom"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(battle->outOfScreenPos[i]) << markers[i];
        EXPECT_EQ(battle->outOfScreenPos[i]->name, markers[i]);
    }
    EXPECT_TRUE(battle->unitsRoot && battle->enemiesRoot && battle->skillsRoot);
    EXPECT_FALSE(Master::isGameStart);
    EXPECT_FALSE(Master::isLevelComplete);
    // Held as a Ref because the title is destroyed when the battle starts, and the test checks for
    // that.
    Ref<GameObject> title = Screen()->levelTitle;
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->activeSelf());
    EXPECT_EQ(Screen()->levelTitleLabel->text, "Level 1");

    Run(1.45);
    EXPECT_EQ(battle->gold, 120) << "no income before the battle runs";
    Run(0.35);
    EXPECT_TRUE(Master::isGameStart);
    EXPECT_FALSE(title) << "the title is gone";
    // At least 2.4 s of battle have passed by now, enough for two payments; a third would need 3.6
    // s.
    Run(2.4);
    EXPECT_EQ(battle->gold, 122) << "one gold every 1.2 s of running battle";
}

TEST_F(BattleTest, AStartBehindTheDoorsWaitsForThemToOpen) {
    UseLevels({TwoSequences()});
    std::string error;
    ASSERT_TRUE(engine_.LoadSceneNow("FirstMenu", &error)) << error;
    Frames(2);
    Master::UI->Transition([] { Engine::Get().LoadScene("Play"); }, nullptr, 0.6f, 0.2f);
    Run(0.7);
    ASSERT_EQ(engine_.ActiveSceneName(), "Play");
    // Without the doors 1.8 s is enough for the title to end and the battle to start, as in the
    // test above. Here it must not be.
    Run(1.8);
    EXPECT_FALSE(Master::isGameStart) << "the title waits for the doors";
    Run(0.8);
    EXPECT_TRUE(Master::isGameStart);
}

TEST_F(BattleTest, VictoryWaitsForTheLastSequenceAndItsEnemies) {
    // Two levels: the only level of a document would be its last, whose victory plays the ending.
    UseLevels({TwoSequences(), TwoSequences()});
    StartBattle();
    Run(1.1);
    ASSERT_EQ(EnemiesOn(1), 1u);
    DestroyEnemies();
    test::LogCapture log;
    // Stops at 4.1 s, before the second sequence is due at 5 s. The field is empty, yet that alone
    // must not win the level.
    Run(3.0);
    EXPECT_FALSE(Master::isLevelComplete) << "a sequence is still to come";
    Run(1.0);
    ASSERT_EQ(EnemiesOn(2), 1u);
    Run(1.5);
    EXPECT_FALSE(Master::isLevelComplete);
    DestroyEnemies();
    // The battle notices the empty field within about a second, not in the frame in which the last
    // enemy goes.
    Run(1.05);
    EXPECT_TRUE(Master::isLevelComplete);
    EXPECT_FALSE(Master::isGameStart);
    EXPECT_FALSE(Logged(log, "battle over")) << "the result waits 2 s";
    Run(2.0);
    EXPECT_TRUE(Logged(log, "battle over: victory"));
    // The result dialog records the progress, the battle controller does not.
    ASSERT_EQ(UIController::Dialog::listDialogShowing.size(), 1u);
    EXPECT_EQ(UIController::Dialog::listDialogShowing[0]->name, "LevelCompleteDialog");
    EXPECT_EQ(Master::LevelData->lastLevel, 1);
}

TEST_F(BattleTest, LossesEndTheLevelAsADefeat) {
    struct Case {
        const char* what;
        int unitsDead;
        int escaped;
        bool clearField;  // every sequence spawned and no enemy left
        bool ends;
    };
    const Case cases[] = {
        {"two of three allowed units lost", 2, 0, false, false},
        {"the third unit lost", 3, 0, false, true},
        {"one enemy escaped", 0, 1, false, true},
        {"the last enemy escaped", 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags and counters outlive a battle, so without this a finished case would leave the
        // next one already complete.
        ResetClassState();
        UseLevels({TwoSequences()});
        StartBattle();
        // With every sequence spawned and the field empty, the conditions for a victory hold too.
        // This case shows that an escape still makes it a defeat.
        if (c.clearField) {
            Run(5.1);
            DestroyEnemies();
            Frames(1);
        }
        test::LogCapture log;
        Gameplay()->unitsDead = c.unitsDead;
        Gameplay()->zombiesEscaped = c.escaped;
        // Called directly so that the result does not depend on when the battle would next check
        // by itself.
        Gameplay()->CheckLevelComplete();
        EXPECT_EQ(Master::isLevelComplete, c.ends);
        // The result is announced 2 s after the level ends, so the log is read just after that.
        Run(2.05);
        EXPECT_EQ(Logged(log, "battle over: defeat"), c.ends);
        EXPECT_FALSE(Logged(log, "victory"));
    }
}

TEST_F(BattleTest, WinningTheLastLevelRecordsItInsteadOfAResult) {
    TestLevel level;
    level.waves = {{{0.5f, {{"01", 1}}}}};
    UseLevels({level, level});
    StartBattle(2);
    // Level 2 of 2 is the last one, which takes the path that saves the progress without a result
    // dialog.
    Master::LevelData->totalLevel = 2;
    Run(0.6);
    DestroyEnemies();
    // Covers up to a second until the empty field is noticed and the 2 s before the result.
    Run(3.1);
    EXPECT_EQ(Master::LevelData->lastLevel, 2);
    EXPECT_EQ(Prefs::GetInt("LastLevel", 0), 2);
}

TEST_F(BattleTest, TheSpeedButtonTogglesAndTheChosenSpeedComesBackAfterThePause) {
    UseLevels({TwoSequences()});
    StartBattle();
    Driver driver(engine_);
    GameObject* button = engine_.Find("SpeedButton");
    ASSERT_NE(button, nullptr);
    Config* config = button->GetComponent<Config>();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->speedText);
    // The label names the speed that the next tap gives, not the current one, so it reads 2X at
    // normal speed.
    EXPECT_EQ(config->speedText->text, "2X");

    ASSERT_TRUE(driver.Tap("SpeedButton"));
    EXPECT_EQ(Time::timeScale, 2.0f);
    EXPECT_EQ(config->speedText->text, "1X");
    EXPECT_TRUE(config->isDobleSpeed);

    Time::timeScale = 0;  // the pause
    // Resuming has to bring back the speed chosen on the button, 2, and not simply 1.
    Gameplay()->ResumeGame();
    EXPECT_EQ(Time::timeScale, 2.0f);

    ASSERT_TRUE(driver.Tap("SpeedButton"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(config->speedText->text, "2X");
    EXPECT_FALSE(config->isDobleSpeed);
}

TEST_F(BattleTest, AutoWinStopsTheBattleAtOnce) {
    UseLevels({TwoSequences()});
    StartBattle();
    engine_.Find("SpeedButton")->SendMessage("AutoWin");
    EXPECT_FALSE(Master::isGameStart);
    EXPECT_TRUE(Master::isLevelComplete);
    // Longer than the 2 s a normal result waits, so a late step that started the battle again
    // would show.
    Run(3);
    EXPECT_TRUE(Master::isLevelComplete) << "stays stopped while there is no result dialog";
    EXPECT_FALSE(Master::isGameStart);
}

TEST_F(BattleTest, ExitsGoThroughTheDoorsAndReplayNeedsEnergy) {
    struct Case {
        const char* what;
        void (GameplayController::*exit)();
        int energy;
        const char* scene;  // loaded under the doors; null: the battle stays
    };
    const Case cases[] = {
        {"to the menu", &GameplayController::GoToMenu, 3, "Menu"},
        {"replay", &GameplayController::ReplayGame, 3, "Play"},
        {"replay without energy", &GameplayController::ReplayGame, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetClassState();
        UseLevels({TwoSequences()});
        StartBattle();
        Master::Stats->SetEnergy(c.energy);
        // A raised speed makes it visible that the newly loaded scene sets it back to 1.
        Time::timeScale = 2;
        // Only compared as an address later, because the battle it points to is destroyed along
        // with its scene.
        GameplayController* before = Gameplay();
        (Gameplay()->*c.exit)();
        EXPECT_EQ(Transition::FindRunning() != nullptr, c.scene != nullptr);
        Run(0.75);
        if (c.scene) {
            EXPECT_EQ(engine_.ActiveSceneName(), c.scene);
            EXPECT_EQ(Time::timeScale, 1.0f);
            EXPECT_NE(Gameplay(), before) << "the old battle went with its scene";
        } else {
            EXPECT_EQ(Gameplay(), before);
        }
        // Lets the doors finish before the next case loads a battle. The speed is then set by
        // hand, since a refused replay loads no scene that would reset it.
        Run(1.0);
        Time::timeScale = 1;
    }
}

TEST_F(BattleTest, TheScreenFollowsGoldAndLossesFlashesALossAndNamesAHardLevel) {
    TestLevel level = TwoSequences();
    // The second list holds the hard levels. Only that one has a level 2, so loading it shows that
    // the hard list is used.
    UseLevels({level}, {level, level});
    LoadBattle(2, true);
    EXPECT_EQ(Screen()->levelTitleLabel->text, "Level 2  Hard");
    Gameplay()->gold = 345;
    Gameplay()->unitsDead = 1;
    Frames(1);
    EXPECT_EQ(Screen()->totalGoldLabel->text, "345");
    Label* lost = Screen()->unitsDeadLabel.Get();
    EXPECT_EQ(lost->text, "1/3");
    Screen()->HightlightUnitDeadLabel();
    Run(0.1);
    EXPECT_NE(lost->color, Color::White());
    Run(0.4);
    // The second call comes 0.5 s into the first flash. If it started a new one, the label would
    // stay coloured until 1.5 s, but it has to be white at 1.05 s.
    Screen()->HightlightUnitDeadLabel();
    Run(0.55);
    EXPECT_EQ(lost->color, Color::White()) << "the first flash ends 1 s after it began";
    EXPECT_EQ(lost->transform().localScale.x, 1.0f);
}

TEST_F(BattleTest, TheNextLevelIsTheOneTheReloadedBattlePlays) {
    TestLevel first = TwoSequences();
    TestLevel second = TwoSequences();
    // Five lanes and 333 gold differ from the first level, so the checks show which level the
    // reloaded battle really read.
    second.lanes = 5;
    second.gold = 333;
    UseLevels({first, second});
    StartBattle(1);
    Gameplay()->GoToNextLevel();
    Run(0.75);
    ASSERT_EQ(engine_.ActiveSceneName(), "Play");
    EXPECT_EQ(Master::LevelData->currentLevel, 2);
    EXPECT_EQ(Lanes()->positionOfLane.size(), 5u);
    EXPECT_EQ(Gameplay()->gold, 333);
    Run(2.5);
    EXPECT_TRUE(Master::isGameStart) << "the new battle starts once the doors have opened";
    EXPECT_EQ(Screen()->levelIndexLabel->text, "Level 2");
}

class CoinTest : public BattleTest {
  protected:
    GameObject* DropCoin(Vec3 localInRoot) {
        GameObject* coin = engine_.Instantiate(Master::GetGameObjectInPrefabs("GoldDrop"),
                                               Gameplay()->gameplayRoot.Get());
        // An ASSERT cannot be used here because it returns without a value, so the failure is
        // recorded and the null pointer handed back.
        EXPECT_NE(coin, nullptr);
        if (coin) coin->transform().localPosition = localInRoot;
        return coin;
    }
};

TEST_F(CoinTest, HopsOnScreenWhereItPoppedOutAndLandsNearby) {
    UseLevels({TwoSequences()});
    StartBattle();
    Camera* battleCamera = Gameplay()->camera.Get();
    Camera* uiCamera = Screen()->camera.Get();
    ASSERT_TRUE(battleCamera && uiCamera);
    for (int drop = 0; drop < 6; ++drop) {
        SCOPED_TRACE(drop);
        GameObject* coin = DropCoin(Vec3(700, 300, 0));
        // The coin moves from the battle's root to the interface in its first frame, and each has
        // its own camera. Places are therefore compared in screen pixels, the only measure both
        // share.
        const Vec3 screenBefore = battleCamera->WorldToScreenPoint(coin->transform().position());
        Frames(1);
        EXPECT_EQ(coin->parent(), Screen()->uiRoot.Get());
        EXPECT_EQ(coin->layer, Layers::Index("UI"));
        const Vec3 screenAfter = uiCamera->WorldToScreenPoint(coin->transform().position());
        EXPECT_NEAR(screenAfter.x, screenBefore.x, 12);
        EXPECT_NEAR(screenAfter.y, screenBefore.y, 12);
        GoldDrop* gold = coin->GetComponent<GoldDrop>();
        ASSERT_NE(gold, nullptr);
        const Vec3 start = uiCamera->WorldToScreenPoint(Vec3(0, gold->firstY, 0));
        float top = start.y;
        // The body is removed on landing, which ends the loop; 120 frames is the limit for a coin
        // that never lands. The highest point is gathered along the way.
        for (int frame = 0; frame < 120 && gold->rgBody2d; ++frame) {
            Frames(1);
            top = std::max(top, uiCamera->WorldToScreenPoint(coin->transform().position()).y);
        }
        EXPECT_FALSE(gold->rgBody2d) << "the body goes once the coin is down";
        const Vec3 landed = uiCamera->WorldToScreenPoint(coin->transform().position());
        // The height of the hop is measured from where the coin started: more than 90 and less
        // than 160 pixels.
        EXPECT_GT(top - start.y, 90);
        EXPECT_LT(top - start.y, 160);
        EXPECT_NEAR(landed.y, start.y, 15);
        EXPECT_NEAR(landed.x, screenBefore.x, 200);
        EXPECT_GT(std::fabs(landed.x - screenBefore.x), 60) << "it hops to one side";
        // The height must match exactly after 30 more frames, because without its body nothing
        // should pull the coin further down.
        Frames(30);
        EXPECT_EQ(uiCamera->WorldToScreenPoint(coin->transform().position()).y, landed.y)
            << "it stays where it came down";
        engine_.Destroy(coin);
    }
}

TEST_F(CoinTest, ATouchSendsItToTheGoldCounterWhichGainsFifteenOnArrival) {
    UseLevels({TwoSequences()});
    StartBattle();
    GameObject* coin = DropCoin(Vec3(500, 400, 0));
    Run(1.0);
    Ref<GameObject> ref(coin);
    Driver driver(engine_);
    // The battle is stopped so that the passive gold cannot mix with the 15 that the coin brings.
    Master::SetGameState(false, false);  // no passive income meanwhile
    const int gold = Gameplay()->gold;
    ASSERT_TRUE(driver.Tap(coin->name)) << "the coin is hit through the interface camera";
    // The coin is still on its way at 0.6 s and has arrived by 0.75 s, so the gain belongs to the
    // arrival and not to the touch.
    Run(0.6);
    EXPECT_EQ(Gameplay()->gold, gold) << "not when touched";
    ASSERT_TRUE(ref);
    Run(0.15);
    EXPECT_EQ(Gameplay()->gold, gold + 15);
    EXPECT_FALSE(ref) << "the coin is gone";
    GameObject* label = Screen()->TotalGoldLabel();
    ASSERT_NE(label, nullptr);
}

}  // namespace
}  // namespace hl
