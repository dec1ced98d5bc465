// The lessons a placed unit gives in battle, by touch: reload an empty unit (then the lost-units
// lesson on its own for 5 s), and upgrade a unit by holding it. With HOLDLINE_TEST_SHOTS set, each
// lesson is saved as a picture for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/BotView.h"
#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "battle/UnitController.h"
#include "battle/UnitSelect.h"
#include "platform/render/Renderer.h"
#include "screens/TutorialController.h"

namespace hl {
namespace {

using TI = TutorialsIndex;
using test::TestLevel;

class UnitLessonsTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UsePlainEnemy("01");
        // The tests set ammunition and shot counts by hand; with no enemy about, no fighting
        // changes them.
        TestLevel level;
        level.waves = {{{120, {{"01", 1}}}}};  // nobody comes for a while
        UseLevels({level});
        StartBattle();
        // Place needs a card that can be afforded, since a card short of gold starts no drag.
        Gameplay()->gold = 2000;
        if (const char* dir = std::getenv("HOLDLINE_TEST_SHOTS")) {
            // shots_ is also the switch for pictures: while it is empty no renderer is attached
            // and Shot returns at once.
            shots_ = dir;
            ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
        }
    }
    void TearDown() override {
        if (!shots_.empty()) Renderer::Instance().Detach();
        BattleFixture::TearDown();
    }
    void Shot(const char* name) {
        if (shots_.empty()) return;
        // One more frame, so that the picture shows the state the test has just reached.
        engine_.Tick(test::kFrame);
        std::string error;
        EXPECT_TRUE(Renderer::Instance().SaveScreenshot(
            shots_ / (std::string("tutorial_") + name + ".png"), &error))
            << error;
    }
    // Drags the first card onto a free position of the middle lane and returns the unit placed.
    UnitController* Place() {
        UnitSelect* card = nullptr;
        for (UnitSelect* c : Gameplay()->gameplayRoot->GetComponentsInChildren<UnitSelect>())
            if (!c->isLock) {
                card = c;
                break;
            }
        GameObject* spot = nullptr;
        // There is no break, so the last free position of the lane is the one used.
        for (auto& [position, unit] : Lanes()->listUnitAtPosition)
            if (!unit && position && botview::LaneOfPosition(*position) == 2) spot = position.Get();
        if (!card || !spot) return nullptr;
        const Vec2 to = Gameplay()->camera->WorldToScreenPoint(spot->transform().position()).xy();
        Input& input = engine_.input();
        const Vec2 from = *Driver::ScreenPointOf(card->gameObject());
        input.PressAt(from);
        // The finger moves in ten equal steps with a frame after each, halfway at i = 5, so the
        // drag is seen as a movement and not as a jump.
        for (int i = 1; i <= 10; ++i) {
            input.MoveTo(from + (to - from) * (static_cast<float>(i) / 10.0f));
            Frames(1);
        }
        input.ReleaseAt(to);
        Frames(2);
        // Looks the unit up by the position aimed at, so a drag that placed nothing there gives
        // nullptr, which the tests assert against.
        for (auto& [position, unit] : Lanes()->listUnitAtPosition)
            if (position.Get() == spot && unit) return unit->GetComponent<UnitController>();
        return nullptr;
    }
    // Both parts are needed: the index says which lesson, isDoingTutorial whether one is being
    // shown at all.
    bool Running(int lesson) const {
        TutorialController* t = Master::Tutorial.Get();
        return t && t->isDoingTutorial && t->currentTutorialIndex == lesson;
    }
    // Call it only while a lesson runs, as the step and its "Arrows" child are used unchecked. The
    // arrow is seen through the lesson's overlay camera and the unit through the battle camera, so
    // the two can be compared in screen points but not in world positions.
    Vec2 ArrowOnScreen() const {
        TutorialController* t = Master::Tutorial.Get();
        GameObject* arrows = Master::GetChildByName(t->currentStepGO.Get(), "Arrows");
        return t->OverlayCamera()->WorldToScreenPoint(arrows->transform().position()).xy();
    }

    Driver driver_{engine_};
    std::filesystem::path shots_;
};

TEST_F(UnitLessonsTest, AnEmptyUnitTeachesTheReloadThenTheLostUnitsLessonFollowsOnItsOwn) {
    ASSERT_NE(Master::Tutorial.Get(), nullptr) << "the battle screen brings the lessons";
    UnitController* unit = Place();
    ASSERT_NE(unit, nullptr);
    // The lesson is about reloading, so the unit placed must have a reload figure other than -1.
    ASSERT_NE(unit->data.NumberOfAmmoToReload, -1);
    unit->status.CurrentAmmo = 0;
    Run(0.3);
    ASSERT_TRUE(Running(TI::ReloadUnit));
    // 0.13 world units below the unit, put through the battle camera to match ArrowOnScreen.
    const Vec2 under =
        Gameplay()
            ->camera->WorldToScreenPoint(unit->transform().position() - Vec3(0, 0.13f, 0))
            .xy();
    EXPECT_NEAR(ArrowOnScreen().x, under.x, 0.5f) << "just below the unit";
    EXPECT_NEAR(ArrowOnScreen().y, under.y, 0.5f);
    Run(3.0);
    EXPECT_TRUE(Running(TI::ReloadUnit)) << "no auto finish: it waits for the tap";
    Shot("1_0_reload");

    auto at = botview::TouchPointOf(unit->gameObject(), *Gameplay());
    ASSERT_TRUE(at);
    ASSERT_TRUE(driver_.TapAt(*at));
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::ReloadUnit));
    EXPECT_TRUE(unit->action.Reload || unit->status.CurrentAmmo > 0) << "and the unit reloads";
    // 4.8 s and then 0.4 s more bracket the 5 s wait: not yet at 4.8 s, running by 5.2 s.
    Run(4.8);
    EXPECT_FALSE(Running(TI::UnitAllowedDead));
    Run(0.4);
    ASSERT_TRUE(Running(TI::UnitAllowedDead)) << "5 s after the reload lesson";
    Run(0.5);
    Shot("2_0_units_lost");
    // With the 0.5 s above, the lesson has had at least 5.1 s since it was seen running, enough
    // for its 5 s to end without a tap.
    Run(4.6);
    EXPECT_FALSE(Running(TI::UnitAllowedDead));
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::UnitAllowedDead));

    // Empties the unit again, the same condition that started the first lesson; a finished lesson
    // must stay away.
    unit->status.CurrentAmmo = 0;
    Run(1.0);
    EXPECT_FALSE(Master::Tutorial->isDoingTutorial) << "done: never shown again";
}

TEST_F(UnitLessonsTest, AnUpgradableUnitTeachesTheHoldAndTheUpgradeEndsTheLesson) {
    UnitController* unit = Place();
    ASSERT_NE(unit, nullptr);
    // Puts the count right at the upgrade threshold instead of waiting for that many shots.
    unit->status.CurrentShoot = unit->data.NumberOfShootToUpgrade;
    Run(0.3);
    ASSERT_TRUE(Running(TI::UpgradeUnitInGameplay));
    Shot("3_0_upgrade");
    auto at = botview::TouchPointOf(unit->gameObject(), *Gameplay());
    ASSERT_TRUE(at);
    Input& input = engine_.input();
    input.PressAt(*at);
    // The press is held for 1.5 s before the release, because the upgrade answers to a hold and
    // not to a tap.
    Run(1.5);
    input.ReleaseAt(*at);
    Frames(2);
    EXPECT_TRUE(unit->status.IsUpgraded);
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::UpgradeUnitInGameplay));
    EXPECT_FALSE(Master::Tutorial->isDoingTutorial);
}

TEST_F(UnitLessonsTest, TheUpgradeLessonEndsOnItsOwnAfterFiveSeconds) {
    UnitController* unit = Place();
    ASSERT_NE(unit, nullptr);
    unit->status.CurrentShoot = unit->data.NumberOfShootToUpgrade;
    Run(0.3);
    ASSERT_TRUE(Running(TI::UpgradeUnitInGameplay));
    // The lesson began at some point in the 0.3 s before, so another 5.0 s takes it past its five
    // seconds.
    Run(5.0);
    EXPECT_FALSE(Running(TI::UpgradeUnitInGameplay));
    EXPECT_TRUE(TutorialController::IsTutorialDone(TI::UpgradeUnitInGameplay));
    EXPECT_FALSE(unit->status.IsUpgraded) << "the lesson is over, the upgrade still open";
}

}  // namespace
}  // namespace hl
