// Leaving a battle, driven by taps: whatever road the player takes out (the pause to the menu,
// the result to the next level, a lost battle replayed), nothing of the old battle lives on: no
// deferred action or timer, no touch subscription, no sound loop, and the game runs at speed 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/EnemyController.h"
#include "battle/UnitSelect.h"
#include "core/AudioController.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scheduler.h"
#include "screens/LevelCompleteDialog.h"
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
        TestLevel bomb;
        bomb.waves = {{{0.2f, {{"07", 1}, {"09", 2}}}, {30, {{"01", 0}}}}};
        UseLevels({level, level, lost, bomb});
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
        // Right as the new scene is in, and again once it has settled.
        ASSERT_TRUE(Driver(engine_).WaitFor(
            [&] { return engine_.ActiveSceneName() == scene && !oldBattle_; }, 2.0));
        ExpectNoTaskOfTheBattle("as the new scene comes in");
        Run(2.0);
        ExpectNoTaskOfTheBattle("once the new scene has settled");
        EXPECT_EQ(Transition::FindRunning(), nullptr);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_TRUE(Dialog::listDialogShowing.empty());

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

    // Tasks scheduled between the arrival from the menu and the exit are the battle's.
    void ExpectNoTaskOfTheBattle(const char* when) {
        for (const Scheduler::LiveTask& t : engine_.scheduler().LiveTasks()) {
            if (t.id <= baselineTask_ || t.id > exitTask_) continue;
            // The energy clock ticks for the whole process.
            if (dynamic_cast<const StatsController*>(t.host)) continue;
            ADD_FAILURE() << "a task scheduled in the old battle still lives " << when << ": '"
                          << t.name << "' on "
                          << (t.host ? t.host->gameObject().name : std::string("no host"));
        }
    }

    // Waits for the result dialog's buttons to come in (acknowledging the unlock notices that
    // come first), then leaves by one.
    bool TapResult(const std::string& button) {
        auto in = [] {
            for (const Ref<GameObject>& d : Dialog::listDialogShowing)
                if (auto* result = d ? d->GetComponent<LevelCompleteDialog>() : nullptr)
                    return result->isCanClick;
            return false;
        };
        for (int notice = 0; notice < 4 && !driver_.WaitFor(in, 4.0);) {
            if (!driver_.Tap("OkButton")) return false;
            ++notice;
        }
        if (!in()) return false;
        Leaving();
        return driver_.Tap(button);
    }

    Driver driver_{engine_};
    uint64_t baselineTask_ = 0;
    uint64_t exitTask_ = 0;
    std::vector<Ref<Object>> baselineOwners_, battleOwners_;
    Ref<GameplayController> oldBattle_;
};

// A soldier just bought from the bar: it holds the touch, and its card sweeps its cooldown.
TEST_F(BattleExitTest, PauseThenMenuLeavesNothingOfTheBattle) {
    EnterBattle(1);
    GameObject* lane = Lanes()->positionOfLane.at(1).Get();
    GameObject* position = &lane->transform().GetChild(2)->gameObject();
    const Vec2 to = Gameplay()->camera->WorldToScreenPoint(position->transform().position()).xy();
    ASSERT_TRUE(driver_.Drag("UnitSelect", to));
    ASSERT_EQ(Gameplay()->unitsRoot->children().size(), 1u);
    auto cards = Gameplay()->gameplayRoot->GetComponentsInChildren<UnitSelect>();
    ASSERT_FALSE(cards.empty());
    ASSERT_TRUE(cards[0]->isCountingdown);
    Pause();
    Leaving();
    ASSERT_TRUE(driver_.Tap("MenuButton"));
    ExpectNothingLeftOf("Menu");
}

// The bomber's fuse outlives the bomber's own object, and the jammer's signal loops without end;
// neither may outlive the battle.
TEST_F(BattleExitTest, LeavingDuringABombFuseAndAJamLeavesNothingOfTheBattle) {
    EnterBattle(4);
    GameObject* enemies = Gameplay()->enemiesRoot.Get();
    ASSERT_TRUE(driver_.WaitFor([&] { return enemies->children().size() == 2; }, 3.0));
    EnemyController* bomber = nullptr;
    EnemyController* jammer = nullptr;
    for (const auto& child : enemies->children()) {
        EnemyController* e = child->GetComponent<EnemyController>();
        ASSERT_NE(e, nullptr);
        (e->enemyID == "07" ? bomber : jammer) = e;
    }
    ASSERT_TRUE(bomber && jammer);
    jammer->transform().localPosition.x = 480;  // it has reached the jam line
    AudioSource* jam = jammer->gameObject().GetComponent<AudioSource>();
    ASSERT_NE(jam, nullptr);
    ASSERT_TRUE(driver_.WaitFor([&] { return jam->isPlaying(); }, 3.0));
    AudioSystem& audio = AudioSystem::Instance();
    audio.ClearRecordedOneShots();
    bomber->GetHit(1e6f, false);
    auto fuseLit = [&] {
        for (const auto& shot : audio.recordedOneShots())
            if (shot.path.find("snd_countdownBomb") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(driver_.WaitFor(fuseLit, 3.0));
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

// The result's two roads: a victory goes on to the next level, a defeat is replayed.
TEST_F(BattleExitTest, AWonBattleGoesOnToTheNextLevelLeavingNothingBehind) {
    EnterBattle(1);
    engine_.Find("SpeedButton")->SendMessage("AutoWin");
    ASSERT_TRUE(TapResult("NextButton"));
    ExpectNothingLeftOf("Play");
    EXPECT_EQ(Master::LevelData->currentLevel, 2);
}

TEST_F(BattleExitTest, ALostBattleReplaysLeavingNothingBehind) {
    EnterBattle(3);
    ASSERT_TRUE(driver_.WaitFor([] { return Master::isLevelComplete; }, 2.0));
    ASSERT_TRUE(TapResult("ReplayButton"));
    ExpectNothingLeftOf("Play");
    EXPECT_EQ(Master::LevelData->currentLevel, 3);
}

}  // namespace
}  // namespace hl
