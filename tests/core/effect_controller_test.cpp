/*
 * Runs an EffectController inside a real Engine and checks, frame by frame, how it shakes cameras,
 * fills pictures and spawns or steps particle effects. Shakes reach their cameras through the
 * static SceneCameras slots, so a test assigns those before it calls ShakeCamera. Progress comes
 * from ticking the engine, and expected results are frame counts or amounts worked out from the
 * frame length. Several tests change Time::timeScale because the three features treat frozen time
 * differently: shakes and particles go on, fills wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/PlatformComponents.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own engine and scene; only
// static state could carry over from one test to the next.
struct EffectTest : ::testing::Test {
    Engine engine;
    EffectController* fx = nullptr;

    void SetUp() override {
        RegisterPlatformComponents();
        RegisterTweenAnimationComponents();  // ParticleSystem
        RegisterAudioEffectComponents();
        // Must come before the controller is added: the first one registered wins, so one left
        // from an earlier test would make this one the duplicate.
        Master::Effect.Reset();
        SceneCameras::Reset();
        // A fixed seed gives the random shake offsets the same sequence in each run.
        Random::Seed(7);
        fx = engine.CreateObject("Effects")->AddComponent<EffectController>();
    }
    // Runs while the engine member is still alive, so the statics let go of the cameras and the
    // controller before the scene that owns them is torn down.
    void TearDown() override {
        SceneCameras::Reset();
        Master::Effect.Reset();
    }
    Camera* MakeCamera(const std::string& name) {
        return engine.CreateObject(name)->AddComponent<Camera>();
    }
    // Frames until the shake has run out (capped).
    int FramesToRunDown() {
        int frames = 0;
        // Without the cap a shake that never ends would hang the run; with it the count comes back
        // as 1000 and the caller's comparison fails.
        while (fx->shakeTime > 0 && frames < 1000) {
            engine.Tick(test::kFrame);
            ++frames;
        }
        return frames;
    }
    Picture* MakePicture() { return engine.CreateObject("Fill")->AddComponent<Picture>(); }
};

}  // namespace

TEST_F(EffectTest, FirstControllerWinsAndIsPersistent) {
    EXPECT_EQ(Master::Effect.Get(), fx);
    EXPECT_TRUE(fx->gameObject().IsPersistent());
    // A Ref reads as empty once its object is destroyed, so it can be tested after the tick that
    // removes the duplicate, where a raw pointer would dangle.
    Ref<GameObject> copy(engine.CreateObject("Effects 2"));
    copy->AddComponent<EffectController>();
    engine.Tick(test::kFrame);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Master::Effect.Get(), fx);
}

TEST_F(EffectTest, ShakeRunsDownByFrameTimeOrByFixedStepsWhenFrozen) {
    struct Case {
        float timeScale;
        float time;
        float factor;
        int frames;
    };
    // The second row loses 0.02 * 2 = 0.04 a frame, so 0.3 runs out during the eighth frame. The
    // fourth loses 2/60 s a frame and needs nine.
    const Case cases[] = {
        {0.0f, 0.3f, 1.0f, 15},  // 0.02 per frozen frame
        {0.0f, 0.3f, 2.0f, 8},
        {1.0f, 0.3f, 1.0f, 18},  // 1/60 s per frame
        {2.0f, 0.3f, 1.0f, 9},
    };
    Camera* dialog = MakeCamera("Dialog Camera");
    SceneCameras::dialog = dialog;
    for (const Case& c : cases) {
        Time::timeScale = c.timeScale;
        fx->ShakeCamera(4, c.time, 3, c.factor);
        EXPECT_NEAR(FramesToRunDown(), c.frames, 1)
            << "timeScale " << c.timeScale << " factor " << c.factor;
        // Exact on purpose: eight steps of 0.04 overshoot 0.3, so the timer has to be clamped to
        // zero and not left negative.
        EXPECT_EQ(fx->shakeTime, 0.0f);
    }
    // The camera keeps its last offset, somewhere inside the sphere.
    Vec3 last = dialog->transform().localPosition;
    EXPECT_GT(last.Length(), 0.0f);
    // Four shakes have run by now and the bound is still a single radius, so offsets do not add up
    // from one shake to the next.
    EXPECT_LE(last.Length(), 3.0f + 1e-4f);
    engine.RunFrames(5);
    EXPECT_EQ(dialog->transform().localPosition, last);
}

TEST_F(EffectTest, ShakeMovesSelectedCamerasToFreshPointsInsideTheRadius) {
    Camera* battle = MakeCamera("Battle Camera");
    Camera* dialog = MakeCamera("Dialog Camera");
    SceneCameras::battle = battle;
    SceneCameras::dialog = dialog;
    fx->ShakeCamera(1, 1.0f, 0.5f, 1);
    std::vector<Vec3> seen;
    for (int i = 0; i < 10; ++i) {
        engine.Tick(test::kFrame);
        Vec3 p = battle->transform().localPosition;
        EXPECT_LE(p.Length(), 0.5f + 1e-5f);
        seen.push_back(p);
    }
    EXPECT_NE(seen.front(), seen.back());
    EXPECT_EQ(dialog->transform().localPosition, Vec3{});

    // A second shake replaces the first: new target, time and radius.
    fx->ShakeCamera(4, 0.1f, 2, 1);
    // Read after the second call, so only movement in the frames that follow counts against the
    // battle camera.
    Vec3 battleAtSwitch = battle->transform().localPosition;
    EXPECT_NEAR(FramesToRunDown(), 6, 1);
    EXPECT_EQ(battle->transform().localPosition, battleAtSwitch);
    EXPECT_NE(dialog->transform().localPosition, Vec3{});
    EXPECT_LE(dialog->transform().localPosition.Length(), 2.0f + 1e-5f);
}

// If a shake took the previous one's last offset as its centre, the camera would wander, by up to
// 60 units over these 20 shakes. Each must stay within 3 of the resting place.
TEST_F(EffectTest, ACameraRestingOffItsOriginShakesAroundItsRestingPlace) {
    Camera* battle = MakeCamera("Battle Camera");
    SceneCameras::battle = battle;
    const Vec3 rest{640, 360, 0};
    battle->transform().localPosition = rest;
    for (int shake = 0; shake < 20; ++shake) {  // one after another, as rockets land
        fx->ShakeCamera(1, 0.1f, 3, 1);
        FramesToRunDown();
        EXPECT_LE((battle->transform().localPosition - rest).Length(), 3.0f + 1e-4f);
    }
}

TEST_F(EffectTest, SelectorsPickCamerasInOrderAndSkipMissingOnes) {
    Camera* battle = MakeCamera("Battle");
    Camera* gameplayUI = MakeCamera("Gameplay UI");
    Camera* menuUI = MakeCamera("Menu UI");
    Camera* background = MakeCamera("Background");
    Camera* dialog = MakeCamera("Dialog");
    SceneCameras::battle = battle;
    SceneCameras::gameplayUI = gameplayUI;
    SceneCameras::menuUI = menuUI;
    SceneCameras::background = background;
    SceneCameras::dialog = dialog;
    using List = std::vector<Camera*>;
    struct Case {
        int selector;
        List cameras;
    };
    // The lists are compared in order, not as sets. Selectors outside 1 to 5 give an empty list.
    const Case cases[] = {
        {1, {battle}},
        {2, {gameplayUI, menuUI}},
        {3, {background}},
        {4, {dialog}},
        {5, {gameplayUI, menuUI, battle, background, dialog}},
        {0, {}},
        {6, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectController::SelectCameras(c.selector), c.cameras) << c.selector;

    // A camera of a destroyed scene reads empty and is skipped.
    engine.Destroy(&menuUI->gameObject());
    // With these two gone, selector 5 must close the gaps and keep the order of the other three.
    engine.Destroy(&battle->gameObject());
    engine.Tick(test::kFrame);
    EXPECT_EQ(EffectController::SelectCameras(5), (List{gameplayUI, background, dialog}));
    // With no camera at all the timer still runs down.
    SceneCameras::Reset();
    fx->ShakeCamera(5, 0.05f, 3, 1);
    EXPECT_NEAR(FramesToRunDown(), 3, 1);
}

// Steps of 0.04 come every 0.02 s, so 25 of them take 0.5 s. A frame is shorter than a step, so
// leftover time has to carry over: waiting afresh from the frame a step ran in would take two
// frames a step, 50 in all.
TEST_F(EffectTest, FillCoversAFullRangeInHalfItsTimeThenCallsBackOnce) {
    Picture* w = MakePicture();
    int calls = 0;
    fx->Fill(w, 1, 0, 1, [&] { ++calls; });
    EXPECT_EQ(w->fillAmount, 0.0f);
    engine.RunFrames(2);  // 0.033 s: the first step of 0.04
    EXPECT_NEAR(w->fillAmount, 0.04f, 1e-5);
    engine.RunFrames(26);  // 0.467 s
    // About 23 steps are done here, an amount near 0.92.
    EXPECT_LT(w->fillAmount, 1.0f);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(3);  // past 0.5 s: 25 steps done
    EXPECT_EQ(w->fillAmount, 1.0f);
    EXPECT_EQ(calls, 1);
    engine.RunFrames(60);
    EXPECT_EQ(calls, 1);
}

// The step stays 0.04 although the range is only 0.5: after 13 steps the amount is 1 - 0.52 =
// 0.48, already past the end amount, and it goes on to zero at step 25 before the callback runs.
TEST_F(EffectTest, DecreasingFillRunsDownToZeroNotToItsEnd) {
    Picture* w = MakePicture();
    int calls = 0;
    fx->Fill(w, 1, 1, 0.5f, [&] { ++calls; });
    engine.RunFrames(16);  // 0.27 s: 13 steps, already below the end amount
    EXPECT_LT(w->fillAmount, 0.5f);
    EXPECT_GT(w->fillAmount, 0.0f);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(15);
    EXPECT_EQ(w->fillAmount, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectTest, FillRunsOnGameTime) {
    Picture* w = MakePicture();
    int calls = 0;
    Time::timeScale = 0;
    fx->Fill(w, 0.6f, 0, 1, [&] { ++calls; });
    engine.RunFrames(120);
    EXPECT_EQ(w->fillAmount, 0.0f);
    EXPECT_EQ(calls, 0);
    Time::timeScale = 2;  // 0.3 s of game time in 0.15 s of real time
    // Ten frames at double speed are 0.33 s of game time, just past the 0.3 s this fill needs.
    engine.RunFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w->fillAmount, 1.0f);
}

TEST_F(EffectTest, FillStopsSilentlyWhenItsWidgetIsDestroyed) {
    Picture* w = MakePicture();
    int calls = 0;
    fx->Fill(w, 1, 0, 1, [&] { ++calls; });
    engine.RunFrames(10);
    engine.Destroy(&w->gameObject());
    engine.RunFrames(60);
    EXPECT_EQ(calls, 0);
    // The fill's scheduled work must end with its widget; a task still waiting would show up in
    // this count.
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

TEST_F(EffectTest, CreateEffectParentsUnderEffectRootAboveTheInterfaceForItsTime) {
    GameObject* star = fx->CreateEffect("Effect_Star", Vec3{120, -40, 0}, 2);
    ASSERT_NE(star, nullptr);
    Ref<GameObject> ref(star);
    GameObject* root = engine.Find("Effect Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(star->parent(), root);
    EXPECT_EQ(root->transform().localPosition, Vec3{});
    EXPECT_EQ(star->transform().localPosition, (Vec3{120, -40, 0}));
    ASSERT_NE(star->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_EQ(star->GetComponent<ParticleSystem>()->sortingOrder, 1000);

    // The root is reused.
    GameObject* second = fx->CreateEffect("Effect_Star", Vec3{}, 0.5f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), root);
    // Counted before any frame runs, so both stars are still there whatever their lifetimes.
    EXPECT_EQ(root->children().size(), 2u);

    // 1.9 s falls just short of the star's 2 s and the next 0.2 s goes past it, which brackets the
    // moment of removal.
    engine.RunSeconds(1.9);
    EXPECT_TRUE(ref);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(ref);

    // An unknown effect name gives null, so callers have to check the result.
    EXPECT_EQ(fx->CreateEffect("Effect_Missing", Vec3{}, 1), nullptr);
}

TEST_F(EffectTest, ParticlesAdvanceWhileFrozenWithoutDoubleSteps) {
    auto* parent = engine.CreateObject("Burst");
    auto* ps = parent->AddComponent<ParticleSystem>();
    // Nested under the first system to catch a double step, once through its parent and once for
    // itself, which would show as 1.0 s below.
    auto* child = engine.CreateObject("Sparks", parent)->AddComponent<ParticleSystem>();
    auto* own = engine.CreateObject("Clock")->AddComponent<ParticleSystem>();
    own->useUnscaledTime = true;  // steps itself in real time
    engine.Tick(test::kFrame);
    // One baseline serves all three systems, since they were created together and have run the
    // same single frame.
    float before = ps->cycleTime();

    Time::timeScale = 0;
    engine.RunFrames(30);
    EXPECT_NEAR(ps->cycleTime() - before, 0.5f, 1e-3);
    EXPECT_NEAR(child->cycleTime() - before, 0.5f, 1e-3);
    EXPECT_NEAR(own->cycleTime() - before, 0.5f, 1e-3);
    EXPECT_FALSE(ps->particles().empty());

    // Running time: the particle systems step themselves only.
    Time::timeScale = 1;
    before = ps->cycleTime();
    engine.RunFrames(30);
    EXPECT_NEAR(ps->cycleTime() - before, 0.5f, 1e-3);

    // Without the controller nothing steps a frozen system.
    engine.Destroy(&fx->gameObject());
    // This tick still runs at normal speed and advances the system, so the baseline is read again
    // after it.
    engine.Tick(test::kFrame);
    Time::timeScale = 0;
    before = ps->cycleTime();
    engine.RunFrames(30);
    EXPECT_EQ(ps->cycleTime(), before);
}

TEST_F(EffectTest, EffectCreatedWhileFrozenStillAnimates) {
    Time::timeScale = 0;
    GameObject* star = fx->CreateEffect("Effect_Star", Vec3{}, 2);
    ASSERT_NE(star, nullptr);
    engine.RunFrames(20);
    auto* ps = star->GetComponent<ParticleSystem>();
    ASSERT_FALSE(ps->particles().empty());
    // Twenty frames are 0.33 s, so the first particle must have appeared early and kept ageing
    // while game time stood still.
    EXPECT_GT(ps->particles().front().age, 0.2f);
}
