// The lesson controller with the shipped overlay: who may start, move on and finish a lesson, the
// stored done flags, the pointer, and a lesson cut short by a scene change.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Tween.h"
#include "screens/ScreenFixture.h"
#include "screens/TutorialController.h"
#include "screens/TutorialStep.h"

namespace hl {
namespace {

using TI = TutorialsIndex;

// Takes TutorialController through whole lessons and checks its public state after each call. A
// lesson is started, moved from step to step and finished through the CheckAnd... methods, which
// return false when the request does not fit the running lesson. Finishing stores a flag in Prefs
// that bars a later start, so tests that reuse a lesson reset its flag first. Time passes only
// when a test runs the engine, which is how the timed finish, the pointer's movement and the scene
// changes are reached.
class TutorialControllerTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        tutorial_ = TutorialController::Ensure();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null controller or without the overlay template.
        ASSERT_NE(tutorial_, nullptr);
        ASSERT_EQ(Master::Tutorial.Get(), tutorial_);
        ASSERT_TRUE(tutorial_->pf_tutorialRoot) << "the shipped overlay template loads";
    }
    void Run(double seconds) { engine_.RunSeconds(seconds); }
    static bool Done(int lesson) { return TutorialController::IsTutorialDone(lesson); }
    // The object of the step on screen, or null once the lesson is finished, so a test may use the
    // result only while a lesson runs.
    GameObject* Shown() const { return tutorial_->currentStepGO.Get(); }

    Engine engine_;
    // Not owned here. A scene change destroys the controller, so the test that loads scenes reads
    // Master::Tutorial again instead of using this pointer.
    TutorialController* tutorial_ = nullptr;
};

TEST_F(TutorialControllerTest, TheOverlayHoldsEveryLessonWithItsSteps) {
    // The steps each lesson's callers move to: build unit 0..4, unit panel and free reward 0..1.
    const int steps[TI::Count] = {5, 1, 1, 1, 2, 2, 1, 1};
    for (int lesson = 0; lesson < TI::Count; ++lesson) {
        SCOPED_TRACE(lesson);
        ASSERT_TRUE(tutorial_->CheckAndStartTutorial(lesson));
        GameObject* root = tutorial_->tutorialRoot.Get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, "Tutorial Root");
        // The overlay holds the objects of all lessons at once, and only the running lesson's
        // object is active.
        EXPECT_EQ(tutorial_->listTutorialsGO.size(), static_cast<size_t>(TI::Count));
        ASSERT_TRUE(tutorial_->currentTutorialGO);
        EXPECT_EQ(tutorial_->currentTutorialGO->name, "Tutorial_" + std::to_string(lesson));
        EXPECT_TRUE(tutorial_->currentTutorialGO->activeSelf());
        EXPECT_EQ(tutorial_->steps.size(), static_cast<size_t>(steps[lesson]));
        ASSERT_EQ(Shown(), tutorial_->steps[0].Get()) << "a lesson opens on its first step";
        for (const Ref<GameObject>& other : tutorial_->listTutorialsGO)
            if (other.Get() != tutorial_->currentTutorialGO.Get())
                EXPECT_FALSE(other->activeSelf()) << other->name;
        // Nothing in the overlay takes a touch away from the screen below.
        for (Widget* w : root->GetComponentsInChildren<Widget>(true))
            EXPECT_FALSE(w->raycastTarget) << w->gameObject().name;
        // Needed before the next turn of the loop, since a start is refused while another lesson
        // runs.
        ASSERT_TRUE(tutorial_->CheckAndFinishTutorial(lesson));
    }
}

TEST_F(TutorialControllerTest, StartContinueAndFinishFollowTheRunningLesson) {
    // As a lesson number, -1 means whichever lesson is running, but with none running it is
    // refused like any other.
    EXPECT_FALSE(tutorial_->CheckAndFinishTutorial(-1)) << "nothing runs";
    EXPECT_FALSE(tutorial_->CheckAndFinishTutorial(TI::GetFreeReward));
    EXPECT_FALSE(tutorial_->CheckAndContinueNextStepTutorial(TI::GetFreeReward, -1));

    ASSERT_TRUE(tutorial_->CheckAndStartTutorial(TI::GetFreeReward));
    EXPECT_TRUE(tutorial_->isDoingTutorial);
    EXPECT_EQ(tutorial_->currentTutorialIndex, TI::GetFreeReward);
    EXPECT_FALSE(tutorial_->CheckAndStartTutorial(TI::ReloadUnit)) << "one lesson at a time";
    EXPECT_FALSE(tutorial_->CheckAndFinishTutorial(TI::ReloadUnit)) << "not the running one";
    // A refused call must leave the running lesson as it was, which the step index, still 0,
    // shows.
    EXPECT_FALSE(tutorial_->CheckAndContinueNextStepTutorial(TI::ReloadUnit, -1));
    EXPECT_EQ(tutorial_->currentStepIndex, 0);
    EXPECT_FALSE(Done(TI::ReloadUnit));

    // As a step number, -1 means the one after the current step, here from 0 to 1.
    ASSERT_TRUE(tutorial_->CheckAndContinueNextStepTutorial(TI::GetFreeReward, -1));
    EXPECT_EQ(tutorial_->currentStepIndex, 1);
    EXPECT_EQ(Shown(), tutorial_->steps[1].Get());
    EXPECT_FALSE(tutorial_->steps[0]->activeSelf());

    // Taken before the finish, which clears tutorialRoot. The object is only marked for
    // destruction then, and no frame runs in between, so the pointer can still be read below.
    GameObject* root = tutorial_->tutorialRoot.Get();
    ASSERT_TRUE(tutorial_->CheckAndFinishTutorial(TI::GetFreeReward));
    EXPECT_TRUE(Done(TI::GetFreeReward));
    EXPECT_EQ(Prefs::GetInt("isTutorialDone_5", 0), 1);
    EXPECT_FALSE(tutorial_->isDoingTutorial);
    EXPECT_EQ(tutorial_->currentTutorialIndex, -1);
    EXPECT_EQ(tutorial_->currentStepIndex, 0);
    EXPECT_FALSE(tutorial_->tutorialRoot);
    EXPECT_FALSE(tutorial_->currentStepGO);
    EXPECT_TRUE(root->destroyRequested()) << "the overlay goes with the lesson";
    EXPECT_FALSE(tutorial_->CheckAndStartTutorial(TI::GetFreeReward)) << "done: never again";

    // -1 finishes whatever runs; the other flags stay untouched.
    ASSERT_TRUE(tutorial_->CheckAndStartTutorial(TI::ReturnToMenu));
    ASSERT_TRUE(tutorial_->CheckAndFinishTutorial(-1));
    EXPECT_TRUE(Done(TI::ReturnToMenu));
    // The list leaves out 5 and 7, the two lessons finished in this test.
    for (int lesson : {0, 1, 2, 3, 4, 6}) EXPECT_FALSE(Done(lesson)) << lesson;
}

TEST_F(TutorialControllerTest, AnyStoredValueButZeroMeansDone) {
    const struct {
        int stored;
        bool done;
    } cases[] = {{0, false}, {1, true}, {7, true}, {-1, true}};
    for (const auto& c : cases) {
        // Written anew for each row because the finish at the end of the loop stores the lesson as
        // done, which would decide the next row.
        Prefs::SetInt("isTutorialDone_2", c.stored);
        EXPECT_EQ(Done(TI::UnitAllowedDead), c.done) << c.stored;
        EXPECT_EQ(tutorial_->CheckAndStartTutorial(TI::UnitAllowedDead), !c.done) << c.stored;
        // Ends the lesson in the one row where it started, so that a refusal in the next row comes
        // from the stored flag and not from a running lesson. In the other rows nothing runs and
        // the call has no effect.
        tutorial_->CheckAndFinishTutorial(-1);
    }
    Prefs::DeleteKey("isTutorialDone_3");
    EXPECT_FALSE(Done(TI::UpgradeUnitInGameplay)) << "absent: not done";
}

TEST_F(TutorialControllerTest, ThePointerMovesOnlyWhenAskedAndAutoFinishRunsOnGameTime) {
    // An arrow at the origin stays where the layout has it.
    ASSERT_TRUE(tutorial_->CheckAndStartTutorial(TI::ReloadUnit, Vec3(0, 0, 0), false, -1));
    GameObject* arrows = Master::GetChildByName(Shown(), "Arrows");
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->transform().position().x, 0.0f);
    EXPECT_EQ(arrows->transform().position().y, 0.0f);
    // The -1 passed as the last argument of the start above sets no automatic finish, so the
    // lesson is ended by hand.
    tutorial_->CheckAndFinishTutorial(-1);

    // Without a battle the position is the interface's; auto finish after the given game time.
    ASSERT_TRUE(
        tutorial_->CheckAndStartTutorial(TI::UpgradeUnitInGameplay, Vec3(120, -80, 0), true, 5.0f));
    // Looked up again because the earlier arrow belonged to the overlay of the finished lesson.
    arrows = Master::GetChildByName(Shown(), "Arrows");
    EXPECT_NEAR(arrows->transform().position().x, 120.0f, 0.01f);
    EXPECT_NEAR(arrows->transform().position().y, -80.0f, 0.01f);
    // Six seconds pass in the engine, more than the five asked for, but none of them counts at
    // time scale 0.
    Time::timeScale = 0;
    Run(6.0);
    EXPECT_TRUE(tutorial_->isDoingTutorial) << "a frozen battle holds the lesson";
    Time::timeScale = 1;
    // The wait still needs its full five seconds here, as the frozen time added nothing; the extra
    // 0.2 leaves room for whole frames.
    Run(5.2);
    EXPECT_FALSE(tutorial_->isDoingTutorial);
    EXPECT_TRUE(Done(TI::UpgradeUnitInGameplay));
}

TEST_F(TutorialControllerTest, TheDragPointerPlaysOnlyOnStepThreeOfTheBuildUnitLesson) {
    ASSERT_TRUE(tutorial_->CheckAndStartTutorial(TI::BuildUnitInGameplay));
    // Counted after the start, so tweens that are already active do not disturb the comparison.
    const size_t before = Tween::ActiveCount();
    tutorial_->SetActiveStep(3);  // shown, but the step number is still 0
    EXPECT_EQ(Tween::ActiveCount(), before);
    // Sets the step number as well as the shown object, and only then does the drag add its one
    // tween.
    tutorial_->GoToNextStep(3);
    EXPECT_EQ(Tween::ActiveCount(), before + 1);
    GameObject* arrows = Master::GetChildByName(Shown(), "Arrows");
    // Both positions are read before any frame runs, while the arrow is still at its starting
    // point.
    const Vec3 start = arrows->transform().position();
    const Vec3 to = Master::GetChildByName(Shown(), "ToUnitBuildPos")->transform().position();
    Run(0.4);
    EXPECT_NE(arrows->transform().position().x, start.x) << "on its way";
    // One second in all, after which the arrow has completed its way and is at the start again.
    Run(0.6);
    EXPECT_NEAR(arrows->transform().position().x, start.x, 0.01f) << "back where it began";
    // Guards the test itself: if the target had the same x as the start, the checks on x would say
    // nothing about the drag.
    EXPECT_NE(start.x, to.x);
    // Here -1 means one step back, from 3 to 2.
    tutorial_->GoToPreviousStep(-1);
    EXPECT_EQ(tutorial_->currentStepIndex, 2);
    EXPECT_EQ(Shown(), tutorial_->steps[2].Get());
}

TEST_F(TutorialControllerTest, AStepThatFollowsAnAbsentObjectFadesOutAndNeverBlocks) {
    ASSERT_TRUE(tutorial_->CheckAndStartTutorial(TI::GetFreeReward));
    TutorialStep* step = Shown()->GetComponent<TutorialStep>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->follow, "FreeReward");
    // The step looks for its object while frames run, so the alpha is read only after a few of
    // them.
    Run(0.1);
    EXPECT_EQ(Shown()->GetComponent<Panel>()->alpha, 0.0f) << "no button to point at";

    GameObject* ui = engine_.CreateObject("UI Root");
    ui->SetLayerByName("UI");
    Camera* camera = engine_.CreateObject("Camera", ui)->AddComponent<Camera>();
    // Half the height of the view, so y runs from -360 to 360 and the button at -200 lies inside
    // it.
    camera->orthographicSize = 360;
    // The button and its root are put on the UI layer, which is the only one this camera draws.
    camera->cullingMask = Layers::Mask({"UI"});
    GameObject* button = engine_.CreateObject("FreeReward", ui);
    button->SetLayerByName("UI");
    button->transform().localPosition = {300, -200, 0};
    Run(0.1);
    EXPECT_EQ(Shown()->GetComponent<Panel>()->alpha, 1.0f);
    const Vec3 at = Master::GetChildByName(Shown(), "Arrows")->transform().position();
    // The expected place is the button's position plus the step's own offset, read from the step
    // so that a change of the layout does not break the test.
    EXPECT_NEAR(at.x, 300 + step->offset.x, 0.5f);
    EXPECT_NEAR(at.y, -200 + step->offset.y, 0.5f);
}

// A lesson cut short by a scene change: the build-unit lesson goes on in the battle at step 1;
// any other counts as not done, and no overlay is left behind.
TEST_F(TutorialControllerTest, ALessonCutShortBySceneChangeResumesOrCountsAsNotDone) {
    struct Case {
        int lesson;
        int step;
        const char* scene;
        bool resumes;
    };
    // The build-unit lesson resumes only on the way into the battle and only from a step after 0.
    // Steps 1 and 3 both come back at step 1.
    const Case cases[] = {
        {TI::BuildUnitInGameplay, 1, "Play", true},  {TI::BuildUnitInGameplay, 3, "Play", true},
        {TI::BuildUnitInGameplay, 0, "Play", false}, {TI::BuildUnitInGameplay, 2, "Menu", false},
        {TI::GetFreeReward, 1, "Play", false},       {TI::ReloadUnit, 0, "Menu", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lesson) + " at " + std::to_string(c.step) + " into " +
                     c.scene);
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        engine_.Tick(1.0 / 60);
        TutorialController* before = Master::Tutorial.Get();
        ASSERT_NE(before, nullptr);
        // The Ref turns false when the controller is destroyed, which a raw pointer cannot tell.
        const Ref<TutorialController> old(before);
        // The menu may have started a lesson of its own, and that would make the start below fail.
        // Since this finish stores that lesson as done, the flag is deleted afterwards and not
        // before.
        before->CheckAndFinishTutorial(-1);
        Prefs::DeleteKey("isTutorialDone_" + std::to_string(c.lesson));
        ASSERT_TRUE(before->CheckAndStartTutorial(c.lesson));
        // A number of 0 or more goes straight to that step, so 3 is reached without passing 1 and
        // 2.
        before->GoToNextStep(c.step);

        engine_.LoadScene(c.scene);
        // LoadScene only asks for the change, unlike LoadSceneNow above; the frames carry it out
        // and let the new scene start.
        engine_.RunFrames(3);
        EXPECT_EQ(engine_.ActiveSceneName(), c.scene);
        TutorialController* after = Master::Tutorial.Get();
        ASSERT_NE(after, nullptr);
        // The old scene's controller is gone (a new one may even take its address).
        EXPECT_FALSE(old);
        EXPECT_FALSE(Done(c.lesson)) << "a cut lesson is never stored as done";
        // Overlays already marked for destruction are not counted, as they may still be among the
        // roots for a while.
        int overlays = 0;
        for (GameObject* root : engine_.Roots())
            if (root->name == "Tutorial Root" && !root->destroyRequested()) ++overlays;
        if (c.resumes) {
            EXPECT_TRUE(after->isDoingTutorial);
            EXPECT_EQ(after->currentTutorialIndex, c.lesson);
            EXPECT_EQ(after->currentStepIndex, 1) << "waits for the battle to begin";
            EXPECT_EQ(overlays, 1);
        } else if (after->isDoingTutorial) {
            // The menu's home panel starts its own lesson again from the first step.
            EXPECT_STREQ(c.scene, "Menu");
            EXPECT_EQ(after->currentStepIndex, 0);
            EXPECT_EQ(overlays, 1);
        } else {
            EXPECT_EQ(overlays, 0) << "nothing left covering the screen";
        }
    }
}

}  // namespace
}  // namespace hl
