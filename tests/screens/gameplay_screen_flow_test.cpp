// The battle screen's level title and music, the backdrop chosen by level number, and the desktop
// keys (Escape pauses and closes the pause dialog, Space toggles the speed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/Config.h"
#include "core/AudioController.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/BackgroundController.h"

namespace hl {
namespace {

using test::TestLevel;

// Stands in for the pause dialog: Back closes it.
class StandInDialog : public DialogController {};

// Shared set-up for the tests on the title, the backdrop and the desktop keys. The helpers press a
// key and then run one frame, so a test reads the state right after the press was handled.
class GameplayFlowTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
        TestLevel level;
        level.waves = {{{30, {{"01", 1}}}}};
        // Forty copies of one level, because the tests load battles by number up to level 40 and
        // only the number may make a difference between them.
        UseLevels(std::vector<TestLevel>(40, level));
        // The audio system is a singleton whose record outlives a test. The title test reads the
        // list from index 0, so sounds left by an earlier test would be counted as its own.
        AudioSystem::Instance().ClearRecordedOneShots();
    }
    // A stand-in pause dialog (Back closes it) when the real one is not there.
    void UsePauseDialog() {
        // The name registered here has to equal the "type" written in the prefab below, since the
        // prefab refers to the component by that string.
        ComponentRegistry::Get().Register<StandInDialog>("StandInDialog");
        res_.dir.Write("Prefabs/UI/Dialogs/PauseGame.json",
                       R"({"name": "PauseGame", "components": [{"type": "StandInDialog"},
                           {"type": "Panel", "depth": 60}]})");
        // Drops loaded resources, so that the next request reads the prefab just written and not a
        // copy cached earlier.
        Resources::ClearCache();
    }
    static size_t OpenDialogs() { return UIController::Dialog::listDialogShowing.size(); }
    void PressEscape() {
        engine_.input().PressBack();
        Frames(1);
    }
    void PressSpace() {
        engine_.input().PressKey(Input::Key::Space);
        Frames(1);
    }
};

// Sounds of the title at their moments (seconds after the first frame), then the battle starts.
TEST_F(GameplayFlowTest, TheTitlePlaysItsSoundsThenTheBattleStarts) {
    LoadBattle(7);
    // A reference to the live record, not a copy: the loop below sees the sounds that later frames
    // add to it.
    const auto& played = AudioSystem::Instance().recordedOneShots();
    std::vector<std::pair<std::string, double>> heard;
    // The -1 marks a battle that has not started. If it never starts, the value stays and the
    // check against 1.77 fails.
    double t = 0, startedAt = -1;
    ASSERT_TRUE(Screen()->levelTitle);
    EXPECT_EQ(Screen()->levelTitleLabel->text, "Level 7");
    EXPECT_FLOAT_EQ(Screen()->levelTitle->transform().position().x, Screen()->pos[2].x)
        << "it enters from the right";
    float readyX = 0;
    size_t seen = 0;
    for (; t < 2.5; t += test::kFrame) {
        // Takes in the sounds added since the last pass before the next frame runs, so each gets
        // the time `t` of the frames already played. `seen` lives outside both loops, so no sound
        // is counted twice.
        for (; seen < played.size(); ++seen) {
            const std::string& path = played[seen].path;
            // Keeps what follows the last slash. For a path without a slash, find_last_of gives
            // npos, and npos + 1 wraps to 0, which keeps the whole string.
            std::string name = path.substr(path.find_last_of('/') + 1);
            // rfind with position 0 is a test for the prefix. Other clips and the click sound are
            // left out, so only the title's own sequence is compared.
            if (name.rfind("snd_", 0) == 0 && name != "snd_click") heard.push_back({name, t});
            if (name == "snd_ready" && Screen()->levelTitle)
                readyX = Screen()->levelTitle->transform().position().x;
        }
        // Only the first frame that finds the battle started is recorded; the sign of `startedAt`
        // guards against overwriting it.
        if (Master::isGameStart && startedAt < 0) startedAt = t;
        Frames(1);
    }
    const std::vector<std::pair<std::string, double>> expected = {{"snd_showLevelTitle", 0.0},
                                                                  {"snd_ready", 0.27},
                                                                  {"snd_go", 1.22},
                                                                  {"snd_showLevelTitle", 1.47}};
    // Fatal on purpose: the loop below indexes `heard` by the size of `expected`.
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].first, expected[i].first) << i;
        EXPECT_NEAR(heard[i].second, expected[i].second, 0.06) << heard[i].first;
    }
    // The position was taken inside the loop, when the sound was heard, because the title object
    // no longer exists by now.
    EXPECT_NEAR(readyX, Screen()->pos[4].x - 72.0f, 1.0f) << "ready sounds at the first stop";
    EXPECT_NEAR(startedAt, 1.77, 0.08) << "the battle starts when the title has left";
    EXPECT_FALSE(Screen()->levelTitle) << "the title is gone";

    AudioController* audio = Master::Audio.Get();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->audioSource_Background);
    const std::string music = audio->audioSource_Background->clip;
    // Either of the two tracks is accepted, so the test does not depend on which one was picked.
    EXPECT_TRUE(music.ends_with("bg_gameplay_1") || music.ends_with("bg_gameplay_2")) << music;
}

TEST_F(GameplayFlowTest, TheBackdropFollowsTheLevelNumber) {
    // The levels sit on both sides of each change of backdrop: 15 and 16, 29 and 30, 34 and 35,
    // plus the first and last level.
    const std::map<int, int> stageOf = {{1, 1},  {15, 1}, {16, 2}, {29, 2},
                                        {30, 3}, {34, 3}, {35, 4}, {40, 4}};
    for (const auto& [level, stage] : stageOf)
        EXPECT_EQ(BackgroundController::StageForLevel(level), stage) << "level " << level;
    // One level for each of the four backdrops. The battles follow one another in one test, so a
    // backdrop kept from the battle before would fail the sprite check: 15 wants stage 1 and 16
    // right after it wants stage 2.
    for (int level : {15, 16, 30, 40}) {
        LoadBattle(level);
        Frames(1);
        BackgroundController* bg = Master::Background.Get();
        ASSERT_NE(bg, nullptr);
        ASSERT_TRUE(bg->backgroundTexture);
        EXPECT_EQ(bg->backgroundTexture->sprite,
                  "Textures/Background/bg_stage_" + std::to_string(stageOf.at(level)));
        EXPECT_TRUE(bg->camera) << "the screen shake has a camera to move";
        EXPECT_EQ(bg->backgroudRoot->name, "Background Root");
    }
}

TEST_F(GameplayFlowTest, EscapePausesAndClosesThePauseAgain) {
    StartBattle();
    PressEscape();
    EXPECT_EQ(Time::timeScale, 0.0f) << "frozen before the dialog flies in";
    ASSERT_EQ(OpenDialogs(), 1u);
    EXPECT_EQ(UIController::Dialog::listDialogShowing[0]->name, "PauseGame");
    // Run has to move the dialog although the time scale is 0; the second Escape is pressed after
    // this wait, not while the dialog is still arriving.
    Run(0.5);  // it flies in on real time while frozen
    PressEscape();
    Run(0.5);
    EXPECT_EQ(OpenDialogs(), 0u) << "Escape again closes it";
    EXPECT_EQ(Time::timeScale, 1.0f) << "and the battle goes on at its speed";
    // The time scale is static state, so it is put back to 1 even when the expectation above has
    // failed.
    Time::timeScale = 1;
}

TEST_F(GameplayFlowTest, SpaceTogglesTheSpeedExceptWhilePaused) {
    StartBattle();
    Config* config = Screen()->config.Get();
    ASSERT_NE(config, nullptr);
    PressSpace();
    EXPECT_EQ(Time::timeScale, 2.0f);
    EXPECT_TRUE(config->isDobleSpeed);
    PressSpace();
    EXPECT_EQ(Time::timeScale, 1.0f);

    // The template must be in place before the click that opens the pause dialog.
    UsePauseDialog();
    Screen()->PauseButton_OnClick();
    PressSpace();
    EXPECT_EQ(Time::timeScale, 0.0f) << "the pause keeps the game frozen";
    // The two presses above left the double speed off, so a press that got through the pause would
    // show here as true.
    EXPECT_FALSE(config->isDobleSpeed);
    Time::timeScale = 1;
}

// The battle on the shipped levels, one shot per backdrop with the first enemies on the field and
// the new-enemy button up, for a reviewer (written only when HOLDLINE_TEST_SHOTS names a folder).
class GameplayShotsTest : public test::BattleFixture {};

TEST_F(GameplayShotsTest, OneBattlePerBackdropForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the shots";
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    std::string error;
    // The first level of each backdrop: 1, 16, 30 and 35 give stages 1 to 4.
    for (int level : {1, 16, 30, 35}) {
        LoadBattle(level);
        // Half a second in, the title is still on the screen; it leaves at about 1.77 s.
        Run(0.5);
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / ("title_" + std::to_string(level) + ".png"), &error))
            << error;
        Run(9.0);
        Gameplay()->gold = 1234;
        // The button hides itself ten seconds after it is set, so it is set just before the second
        // shot and not at the start of the battle.
        Screen()->SetNewEnemy(level < 30 ? "02" : "07");
        Lanes()->ShowUnitPositionsAvailable();
        Run(0.5);
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / ("battle_" + std::to_string(level) + ".png"), &error))
            << error;
    }
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
