// The pause and refill dialogs over a running battle, driven by taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/Config.h"
#include "core/AudioController.h"
#include "core/StatsController.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "screens/FillEnergyDialog.h"
#include "screens/PauseGameDialog.h"
#include "screens/UIControllerMenu.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;
using test::TestLevel;

// Every test starts with a battle already running from SetUp. Tests that loop over cases from a
// fresh state call ResetClassState and then start a battle or load the menu again.
class PauseDialogTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
        TestLevel level;
        level.waves = {{{30, {{"01", 1}}}}};
        // Two levels are needed because the refill test from the menu goes on to level 2.
        UseLevels({level, level});
        StartBattle();
    }
    // What the battle's pause button does: freeze the game, then open the dialog.
    PauseGameDialog* Pause() {
        Time::timeScale = 0;
        GameObject* d =
            Screen()->ShowDialog(Dialog::ListDialogs::PauseGame, 0.3f, {}, nullptr, nullptr,
                                 DialogController::ShowDialogType::FromTop, true, false, true);
        // Slightly longer than the 0.3 given to ShowDialog, so the dialog has reached the centre
        // before a test taps its buttons.
        Run(0.4);
        return d ? d->GetComponent<PauseGameDialog>() : nullptr;
    }
    // The newest dialog is at the back of the list. The result is null when nothing is showing, so
    // callers assert on it before using it.
    template <class T>
    T* Top() const {
        return Dialog::listDialogShowing.empty()
                   ? nullptr
                   : Dialog::listDialogShowing.back()->GetComponent<T>();
    }
    // Asks for activeInHierarchy, so a child under a hidden parent counts as hidden too. A parent
    // or child that cannot be found also gives false.
    bool Shown(const std::string& parent, const std::string& child) const {
        GameObject* p = engine_.Find(parent);
        GameObject* c = p ? Master::GetChildByName(p, child) : nullptr;
        return c && c->activeInHierarchy();
    }

    Driver driver_{engine_};
};

TEST_F(PauseDialogTest, TheBattleStandsStillUnderThePauseAndResumesAtTheChosenSpeed) {
    // Both passes use the same battle. The second starts at the normal speed the first one resumed
    // to, and so has to tap the speed button.
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "double speed" : "normal speed");
        Config* config = engine_.Find("SpeedButton")->GetComponent<Config>();
        if (config->isDobleSpeed != doubled) {
            ASSERT_TRUE(driver_.Tap("SpeedButton"));
        }
        const float speed = doubled ? 2.0f : 1.0f;
        ASSERT_EQ(Time::timeScale, speed);

        ASSERT_NE(Pause(), nullptr);
        GameObject* dialog = &Top<PauseGameDialog>()->gameObject();
        EXPECT_NEAR(dialog->transform().position().y, Screen()->pos[UIController::kPosCenter].y,
                    1.0f)
            << "the dialog flies in on real time";
        // Taken after Pause() has set the time scale to 0, so the exact comparison below is right:
        // frozen time must not move even by one frame.
        const double gameTime = Time::time;
        const int gold = Gameplay()->gold;
        Run(3.0);
        EXPECT_EQ(Time::time, gameTime) << "game time is frozen";
        EXPECT_EQ(Gameplay()->gold, gold) << "no income while paused";

        // Pause() has overwritten the time scale with 0, so the old speed cannot be read back from
        // it. With the speed button doubled, resuming must bring back 2, not 1.
        ASSERT_TRUE(driver_.Tap("ResumeButton"));
        Run(0.5);
        EXPECT_TRUE(Dialog::listDialogShowing.empty());
        EXPECT_EQ(Time::timeScale, speed);
        EXPECT_TRUE(config->isDobleSpeed == doubled);
        // Together with the 0.5 before, this gives the battle 1.8 seconds to earn gold above the
        // amount noted during the pause.
        Run(1.3);
        EXPECT_GT(Gameplay()->gold, gold) << "the battle goes on";
    }
}

TEST_F(PauseDialogTest, BackResumesInsteadOfLeavingTheBattleFrozen) {
    ASSERT_NE(Pause(), nullptr);
    // Back has to do the same as the resume button: closing the dialog alone would leave the time
    // scale at 0.
    driver_.Back();
    Run(0.5);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseDialogTest, TheSwitchesTurnTheirChannelAtOnceAndTheLabelsFollow) {
    AudioController* audio = Master::Audio.Get();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(Pause(), nullptr);
    EXPECT_TRUE(Shown("BGSoundButton", "StatusSoundLabel"));
    EXPECT_TRUE(Shown("BGMusicButton", "StatusMusicLabel"));
    EXPECT_FALSE(Shown("BGSoundButton", "X"));

    struct Case {
        const char* button;
        const char* label;
        bool sound, music;
    };
    // The rows build on each other, since each tap flips one switch and leaves the other. From
    // both on, the pairs of sound and music run on/off, off/off, off/on, on/on, so the order must
    // stay as it is.
    const Case cases[] = {
        {"BGMusicButton", "StatusMusicLabel", true, false},
        {"BGSoundButton", "StatusSoundLabel", false, false},
        {"BGMusicButton", "StatusMusicLabel", false, true},
        {"BGSoundButton", "StatusSoundLabel", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(driver_.Tap(c.button));
        EXPECT_EQ(audio->isSoundOn, c.sound);
        EXPECT_EQ(audio->isBackgroundMusicOn, c.music);
        // Checked straight after the tap, with no Run in between and the time scale still 0, so
        // muting cannot wait for game time.
        EXPECT_EQ(audio->audioSource_Background->mute, !c.music) << "at once, while paused";
        EXPECT_EQ(Shown("BGSoundButton", "StatusSoundLabel"), c.sound);
        EXPECT_EQ(Shown("BGMusicButton", "StatusMusicLabel"), c.music);
        // The X is the opposite of the status label: exactly one of the two shows on each button.
        EXPECT_EQ(Shown("BGSoundButton", "X"), !c.sound);
        EXPECT_EQ(Shown("BGMusicButton", "X"), !c.music);
        // A key that was never stored reads as 1 here, so it is the rows expecting 0 that prove
        // the switch was saved.
        EXPECT_EQ(Prefs::GetInt("isSoundOn", 1), c.sound ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("isBackgroundMusicOn", 1), c.music ? 1 : 0);
    }
    EXPECT_EQ(Time::timeScale, 0.0f) << "the switches leave the pause as it is";
}

TEST_F(PauseDialogTest, ReplayWithoutEnergyOffersTheRefillForAReplay) {
    StatsController* stats = Master::Stats.Get();
    stats->SetEnergy(0);
    // Kept to compare with later: the same controller means the scene was not loaded again.
    GameplayController* battle = Gameplay();
    ASSERT_NE(Pause(), nullptr);
    ASSERT_TRUE(driver_.Tap("ReplayButton"));
    // Long enough for the pause dialog to leave and the refill to take its place.
    Run(0.9);
    FillEnergyDialog* fill = Top<FillEnergyDialog>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(Dialog::listDialogShowing.size(), 1u) << "the pause has gone";
    EXPECT_EQ(fill->agruments, (std::vector<std::string>{"ReplayScene"}));
    // Energy was set to 0, so the whole bar is missing and the price is the maximum times the gems
    // per point.
    EXPECT_EQ(fill->energyNeedToFill, stats->MaxEnergy());
    EXPECT_EQ(fill->gemRequire, stats->MaxEnergy() * stats->GemPerEnergy());
    EXPECT_EQ(fill->gemLabel->text, std::to_string(fill->gemRequire));
    EXPECT_EQ(Gameplay(), battle) << "the battle waits under the refill";
    EXPECT_EQ(Time::timeScale, 0.0f);
}

// Refill after a replay without energy: enough gems pay once and replay; too few charge nothing
// and land on the menu's shop (the next visit opens the home panel); closing it leaves for the
// menu's home panel.
TEST_F(PauseDialogTest, TheRefillPaysAndReplaysOrSendsTheShortPlayerToTheShop) {
    // A menuPanel of -1 marks the case that never reaches the menu but replays the battle.
    struct Case {
        const char* what;
        int extraGems;    // beyond the price
        const char* tap;  // in the refill dialog
        int menuPanel;    // where the menu opens, when the road leads there
    };
    // The gems held are price + 7, price - 1 and price + 100. The last case could easily pay, so
    // its unchanged gems show that closing the dialog is what avoids the charge.
    const Case cases[] = {{"enough gems", 7, "UseGemButton", -1},
                          {"one gem short", -1, "UseGemButton", 4},
                          {"closed", 100, "CloseButton", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has changed the scene, the gems and the energy, so each one starts from
        // a new battle and fetches its stats again.
        ResetClassState();
        StartBattle();
        StatsController* stats = Master::Stats.Get();
        stats->SetEnergy(0);
        const int price = stats->MaxEnergy() * stats->GemPerEnergy();
        stats->SetGem(price + c.extraGems);
        GameplayController* battle = Gameplay();
        ASSERT_NE(Pause(), nullptr);
        ASSERT_TRUE(driver_.Tap("ReplayButton"));
        Run(0.9);
        ASSERT_NE(Top<FillEnergyDialog>(), nullptr);
        ASSERT_TRUE(driver_.Tap(c.tap));
        // No frames are run between the two taps. If the second one paid as well, the gems would
        // end at 7 - price instead of 7.
        ASSERT_TRUE(driver_.Tap(c.tap)) << "a second tap while the dialog flies out";
        if (c.menuPanel < 0) {
            EXPECT_EQ(stats->Energy(), stats->MaxEnergy());
            EXPECT_EQ(stats->Gem(), c.extraGems) << "paid once";
            EXPECT_EQ(Prefs::GetInt("Gem", -1), c.extraGems) << "saved at once";
            Run(1.2);
            EXPECT_EQ(engine_.ActiveSceneName(), "Play");
            // The old pointer is only compared, never followed, because its battle has been
            // replaced by now.
            EXPECT_NE(Gameplay(), battle) << "the battle was loaded again";
            EXPECT_EQ(Time::timeScale, 1.0f);
            Run(1.0);
            // The refill filled the bar and starting the replay takes one point, so the result is
            // one below the maximum.
            EXPECT_EQ(Master::Stats->Energy(), Master::Stats->MaxEnergy() - 1)
                << "the replay spent one of the new points";
            continue;
        }
        // Checked before waiting for the menu, and the gems once more after it has loaded, so
        // neither the tap nor the scene change may charge.
        EXPECT_EQ(stats->Gem(), price + c.extraGems) << "nothing is charged";
        EXPECT_EQ(stats->Energy(), 0);
        EXPECT_TRUE(driver_.WaitForScene("Menu", 2.0));
        Run(1.0);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(Master::Stats->Gem(), price + c.extraGems);
        ASSERT_TRUE(Master::UIMenu);
        EXPECT_EQ(Master::UIMenu->currentPanel, c.menuPanel);
        // The panel choice is used up by one visit: the short player lands on panel 4, yet the
        // default is already back at 0.
        EXPECT_EQ(Master::defaultPanelMenu, 0) << "the next visit opens the home panel";
    }
}

// From the menu: no arguments only refill; "GoToLevel" starts that level; a full bar costs nothing
// and still goes on.
TEST_F(PauseDialogTest, FromTheMenuTheRefillGoesWhereThePlayerWasHeading) {
    // A level of 0 means the case starts no level, so the current level is not checked.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int energy;
        const char* scene;
        int level;
    };
    const Case cases[] = {
        {"the plus button", {}, 1, "Menu", 0},
        {"a level", {"GoToLevel", "2"}, 0, "Play", 2},
        {"a level with full energy", {"GoToLevel", "2"}, 5, "Play", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetClassState();
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        Run(1.0);
        StatsController* stats = Master::Stats.Get();
        ASSERT_NE(stats, nullptr);
        stats->SetEnergy(c.energy);
        // Only the missing points are paid for. With a full bar the price is 0, the player holds
        // just 3 gems, and the tap must still lead to the level.
        const int price = (stats->MaxEnergy() - c.energy) * stats->GemPerEnergy();
        // Three gems beyond the price, so every case must end at exactly 3, whatever its price
        // was.
        stats->SetGem(price + 3);
        ASSERT_NE(Master::UI->ShowDialog(
                      Dialog::ListDialogs::FillEnergyDialog, 0.5f, c.args, nullptr, nullptr,
                      DialogController::ShowDialogType::FromTop, true, false, true),
                  nullptr);
        Run(0.6);
        ASSERT_TRUE(driver_.Tap("UseGemButton"));
        EXPECT_EQ(stats->Gem(), 3);
        Run(1.5);
        EXPECT_EQ(engine_.ActiveSceneName(), c.scene);
        EXPECT_TRUE(Dialog::listDialogShowing.empty());
        if (c.level) {
            EXPECT_EQ(Master::LevelData->currentLevel, c.level);
        }
        Run(1.0);
    }
}

TEST_F(PauseDialogTest, DialogsOverTheBattleForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the pictures";
    std::filesystem::remove(res_.dir.path() / "Prefabs/Characters/Enemies/Enemy_01.json");
    TestLevel level;
    level.waves = {{{0.2f, {{"01", 0}, {"01", 1}, {"01", 2}}}}};
    // SetUp has already started a battle with other levels, so the new level only counts after the
    // reset and the second start.
    UseLevels({level});
    ResetClassState();
    StartBattle();
    Run(4.0);
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    std::string error;
    // Ticks one frame first so that the picture shows the latest change. A failed ASSERT inside a
    // lambda leaves only the lambda, so the test goes on to the next picture.
    auto shot = [&](const char* name) {
        engine_.Tick(test::kFrame);
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / (std::string(name) + ".png"), &error))
            << error;
    };
    ASSERT_NE(Pause(), nullptr);
    shot("pause");
    ASSERT_TRUE(driver_.Tap("BGMusicButton"));
    shot("pause_music_off");
    // Without energy, the replay button leads to the refill dialog instead of a new battle.
    Master::Stats->SetEnergy(0);
    ASSERT_TRUE(driver_.Tap("ReplayButton"));
    Run(0.9);
    shot("refill");
    // The renderer is one shared instance, so the offscreen target must not stay attached for
    // later tests.
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
