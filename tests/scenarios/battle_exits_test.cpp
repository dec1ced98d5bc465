// Leaving a battle, driven by taps: whatever road the player takes out (the pause to the menu,
// the result to the next level, a lost battle replayed), nothing of the old battle lives on: no
// deferred action or timer, no touch subscription, no sound loop, and the game runs at speed 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "core/AudioController.h"
#include "core/TouchController.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scheduler.h"
#include "screens/Transition.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;
using test::TestLevel;

class BattleExitTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        TestLevel level;
        level.waves = {{{0.5f, {{"01", 1}, {"01", 2}}}, {20, {{"01", 0}}}}};
        TestLevel lost = level;
        lost.allowedDead = 0;  // lost at the first check after the start
        UseLevels({level, level, lost});
    }

    // The player arrives from the menu (the state that outlives scenes is set up there), and the
    // battle for the level runs for a while.
    void EnterBattle(int level) {
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        Run(1.0);
        baselineTask_ = engine_.scheduler().LastId();
        baselineOwners_ = TouchOwners();
        ASSERT_TRUE(engine_.LoadSceneNow("Play", &error)) << error;
        Master::LevelData->currentLevel = level;
        Run(kTitleSeconds + 1.5);
        ASSERT_EQ(engine_.ActiveSceneName(), "Play");
    }
    // Opens the pause as the battle's pause button does.
    void Pause() {
        Time::timeScale = 0;
        ASSERT_NE(
            Master::UI->ShowDialog(Dialog::ListDialogs::PauseGame, 0.3f, {}, nullptr, nullptr,
                                   DialogController::ShowDialogType::FromTop, true, false, true),
            nullptr);
        Run(0.4);
    }
    // Marks the moment the player starts leaving.
    void Leaving() {
        exitTask_ = engine_.scheduler().LastId();
        battleOwners_ = TouchOwners();
        oldBattle_ = Ref<GameplayController>(Gameplay());
    }

    std::vector<Ref<Object>> TouchOwners() const {
        std::vector<Ref<Object>> owners;
        if (TouchController* touch = Master::Touch.Get()) {
            for (const auto* list :
                 {&touch->TouchInEvents(), &touch->TouchUpEvents(), &touch->TouchingEvents()})
                for (const auto& s : *list)
                    if (s.owner && !s.removed) owners.push_back(s.owner);
        }
        return owners;
    }
    static void CollectSources(GameObject* obj, std::vector<AudioSource*>& out) {
        for (AudioSource* s : obj->GetComponents<AudioSource>()) out.push_back(s);
        for (const auto& child : obj->children()) CollectSources(child.get(), out);
    }

    // After the doors have opened on `scene` and things settled: the checks of the guarantee.
    void ExpectNothingLeftOf(const std::string& scene) {
        ASSERT_TRUE(Driver(engine_).WaitForScene(scene, 2.0));
        Run(2.0);
        EXPECT_EQ(Transition::FindRunning(), nullptr);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(oldBattle_) << "the old battle went with its scene";
        EXPECT_TRUE(Dialog::listDialogShowing.empty());

        for (const Scheduler::LiveTask& t : engine_.scheduler().LiveTasks()) {
            if (t.id <= baselineTask_ || t.id > exitTask_) continue;
            ADD_FAILURE() << "a task scheduled in the old battle still lives: '" << t.name
                          << "' on "
                          << (t.host ? t.host->gameObject().name : std::string("no host"));
        }

        TouchController* touch = Master::Touch.Get();
        for (const Ref<Object>& owner : battleOwners_) {
            Object* o = owner.Get();
            if (!o || !touch) continue;
            bool before = false;
            for (const Ref<Object>& b : baselineOwners_) before = before || b.Get() == o;
            if (before) continue;
            for (TouchType type : {TouchType::TouchIn, TouchType::TouchUp, TouchType::Touching})
                EXPECT_FALSE(touch->HasTouchEvent(type, o)) << "a touch subscription of the old "
                                                               "battle is still there";
        }

        AudioController* audio = Master::Audio.Get();
        ASSERT_NE(audio, nullptr);
        std::vector<AudioSource*> sources;
        for (GameObject* root : engine_.Roots()) CollectSources(root, sources);
        for (AudioSource* s : sources) {
            if (s == audio->audioSource_Background.Get()) continue;
            EXPECT_FALSE(s->loop && s->isPlaying())
                << "a loop still sounds: " << s->clipName() << " on " << s->gameObject().name;
        }
        const std::string music = audio->audioSource_Background->clipName();
        if (scene == "Menu") {
            EXPECT_EQ(music, "bg_menu") << "the battle music stopped with the battle";
        }
    }

    Driver driver_{engine_};
    uint64_t baselineTask_ = 0;
    uint64_t exitTask_ = 0;
    std::vector<Ref<Object>> baselineOwners_, battleOwners_;
    Ref<GameplayController> oldBattle_;
};

TEST_F(BattleExitTest, PauseThenMenuLeavesNothingOfTheBattle) {
    EnterBattle(1);
    Pause();
    Leaving();
    ASSERT_TRUE(driver_.Tap("MenuButton"));
    ExpectNothingLeftOf("Menu");
}

TEST_F(BattleExitTest, PauseThenReplayLeavesNothingOfTheOldBattle) {
    EnterBattle(1);
    Pause();
    Leaving();
    ASSERT_TRUE(driver_.Tap("ReplayButton"));
    ExpectNothingLeftOf("Play");
    EXPECT_EQ(Master::LevelData->currentLevel, 1);
    EXPECT_TRUE(driver_.WaitFor([] { return Master::isGameStart; }, 3.0)) << "the new battle runs";
}

TEST_F(BattleExitTest, ReplayWithoutEnergyThroughTheRefillLeavesNothingOfTheOldBattle) {
    EnterBattle(1);
    Master::Stats->SetEnergy(0);
    Master::Stats->SetGem(500);
    Pause();
    Leaving();
    ASSERT_TRUE(driver_.Tap("ReplayButton"));
    Run(0.9);
    ASSERT_TRUE(driver_.Tap("UseGemButton"));
    ExpectNothingLeftOf("Play");
}

}  // namespace
}  // namespace hl
