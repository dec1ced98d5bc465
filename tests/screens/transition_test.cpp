/*
 * Drives the screen transition through a real engine and checks what is visible, audible and
 * called at chosen moments. Each test starts one through the UI controller, finds the running
 * component with FindRunning, then steps frames to times just before or after an expected event.
 * Doors, logo and label are looked up by child name under the transition's object, and sounds are
 * counted on the one-shot source. The object goes away when the transition ends, so later checks
 * use a Ref or counters instead of the raw pointer.
 */
#include "screens/Transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/audio/Audio.h"
#include "screens/ScreenFixture.h"

namespace hl {
namespace {

// The standard call: doors closed at 0.6 s, opening from 0.8 s, open at 1.4 s.
constexpr float kTime = 0.6f;
constexpr float kDelay = 0.2f;

class TransitionTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        audio_ = MakeAudio();
        ui_ = MakeScreen();
    }
    // Starts the standard transition; returns its object.
    GameObject* Start(std::function<void()> half, std::function<void()> done) {
        ui_->Transition(std::move(half), std::move(done), kTime, kDelay);
        Transition* t = Transition::FindRunning();
        EXPECT_NE(t, nullptr);
        return t ? &t->gameObject() : nullptr;
    }
    // Runs until `seconds` after the start.
    void RunTo(double seconds) {
        // Takes an absolute time and runs only the difference, so calls within one transition must
        // go upwards: RunTo(0.55) then RunTo(0.62) steps 0.07 s, about four frames.
        engine_.RunSeconds(seconds - elapsed_, test::kFrame);
        elapsed_ = seconds;
    }
    static float X(GameObject* root, const char* name) {
        return Master::GetChildByName(root, name)->transform().position().x;
    }
    static bool Shown(GameObject* root, const char* name) {
        return Master::GetChildByName(root, name)->activeSelf();
    }
    static float LogoAlpha(GameObject* root) {
        return Master::GetChildByName(root, "Logo")->GetComponent<Picture>()->color.a;
    }
    int SoundsPlaying() const { return audio_->audioSource_OneShot->oneShotCount(); }

    AudioController* audio_ = nullptr;
    UIController* ui_ = nullptr;
    double elapsed_ = 0;
};

TEST_F(TransitionTest, DoorsCoverAtHalfTimeThenOpenAndTheObjectGoes) {
    int half = 0, done = 0;
    GameObject* t = Start([&] { ++half; }, [&] { ++done; });
    // The Ref turns false once the object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> ref(t);
    // Read before any frame has run, so this is the starting position that the doors must return
    // to at the end.
    const float firstPos = X(t, "LeftDoor");
    EXPECT_FLOAT_EQ(X(t, "RightDoor"), -firstPos);
    EXPECT_FALSE(Shown(t, "LoadingLabel"));

    RunTo(0.55);
    EXPECT_EQ(half, 0);
    EXPECT_LT(X(t, "LeftDoor"), -1.0f);
    EXPECT_GT(X(t, "RightDoor"), 1.0f);
    EXPECT_GT(LogoAlpha(t), 0.5f);

    RunTo(0.62);
    EXPECT_EQ(half, 1);
    EXPECT_FLOAT_EQ(X(t, "LeftDoor"), 0.0f);
    EXPECT_FLOAT_EQ(X(t, "RightDoor"), 0.0f);
    EXPECT_FLOAT_EQ(LogoAlpha(t), 1.0f);
    EXPECT_TRUE(Shown(t, "LoadingLabel"));

    RunTo(0.78);
    EXPECT_FLOAT_EQ(X(t, "LeftDoor"), 0.0f) << "covered for the delay";
    RunTo(0.85);
    EXPECT_FALSE(Shown(t, "LoadingLabel"));
    EXPECT_LT(X(t, "LeftDoor"), 0.0f);

    RunTo(1.05);
    // Opening starts at 0.8 s and the fade takes 0.3 s, so the logo is gone at 1.1 s; the samples
    // at 1.05 and 1.15 sit on either side.
    EXPECT_GT(LogoAlpha(t), 0.0f);
    RunTo(1.15);
    EXPECT_FLOAT_EQ(LogoAlpha(t), 0.0f) << "faded out 0.3 s after opening starts";

    RunTo(1.35);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(ref);
    float left = 0, right = 0;
    Transition* component = t->GetComponent<Transition>();
    // The object no longer exists at 1.45 s, so the final door positions are captured inside the
    // completion action, while the children can still be read.
    component->tempOnComplete = [&] {
        left = X(t, "LeftDoor");
        right = X(t, "RightDoor");
    };
    RunTo(1.45);
    EXPECT_FLOAT_EQ(left, firstPos) << "doors back where they started";
    EXPECT_FLOAT_EQ(right, -firstPos);
    EXPECT_EQ(half, 1);
    EXPECT_FALSE(ref);
}

TEST_F(TransitionTest, CompletionRunsOnceWhenTheDoorsAreOpen) {
    int done = 0;
    GameObject* t = Start(nullptr, [&] { ++done; });
    Ref<GameObject> ref(t);
    RunTo(1.35);
    EXPECT_EQ(done, 0);
    RunTo(1.45);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ref);
    // Runs well past the end at 1.4 s to show that the callback is not repeated.
    RunTo(2.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Transition::FindRunning(), nullptr);
}

TEST_F(TransitionTest, TemporaryActionsReplaceTheCallersAndAreCleared) {
    struct Case {
        const char* name;
        bool tempHalf;
        bool tempDone;
    };
    const Case cases[] = {
        {"none", false, false}, {"half", true, false}, {"done", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts a new transition in the same engine, so the clock must restart with
        // it. The previous case ran to 1.5 s, past its end.
        elapsed_ = 0;
        int half = 0, done = 0, tHalf = 0, tDone = 0;
        GameObject* t = Start([&] { ++half; }, [&] { ++done; });
        Transition* component = t->GetComponent<Transition>();
        if (c.tempHalf) component->tempOnHalfComplete = [&] { ++tHalf; };
        if (c.tempDone) component->tempOnComplete = [&] { ++tDone; };
        RunTo(0.7);
        // Holds in all four cases: the action was either never set or was cleared when the doors
        // closed at 0.6 s.
        EXPECT_FALSE(component->tempOnHalfComplete);
        RunTo(1.5);
        EXPECT_EQ(half, c.tempHalf ? 0 : 1);
        EXPECT_EQ(tHalf, c.tempHalf ? 1 : 0);
        EXPECT_EQ(done, c.tempDone ? 0 : 1);
        EXPECT_EQ(tDone, c.tempDone ? 1 : 0);
    }
}

TEST_F(TransitionTest, PlaysOnRealTimeWhileTheGameIsFrozen) {
    // Scaled time stands still at zero, so both callbacks can arrive on schedule only if the
    // transition counts unscaled time.
    Time::timeScale = 0.0f;
    int half = 0, done = 0;
    Start([&] { ++half; }, [&] { ++done; });
    RunTo(0.62);
    EXPECT_EQ(half, 1);
    RunTo(1.45);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, CutsSoundEffectsWhenTheDoorsCloseAndWhenTheyOpen) {
    Start(nullptr, nullptr);
    RunTo(0.55);
    EXPECT_EQ(SoundsPlaying(), 1) << "the door sound of the closing half";
    RunTo(0.62);
    EXPECT_EQ(SoundsPlaying(), 0);
    RunTo(0.9);
    EXPECT_EQ(SoundsPlaying(), 1) << "the door sound of the opening half";
    RunTo(1.45);
    EXPECT_EQ(SoundsPlaying(), 0);
}

TEST_F(TransitionTest, SurvivesTheSceneLoadItCoversAndHandsOverToTheNewScene) {
    // The scene file must exist before the doors close, because the half-time callback loads it by
    // name.
    res_.dir.Write("Scenes/TransitionTarget.json", R"({"objects": [{"name": "Arrived"}]})");
    int done = 0;
    GameObject* t = Start([&] { engine_.LoadScene("TransitionTarget"); }, [&] { ++done; });
    Ref<GameObject> ref(t);
    RunTo(0.7);
    EXPECT_EQ(engine_.ActiveSceneName(), "TransitionTarget");
    EXPECT_NE(engine_.Find("Arrived"), nullptr);
    ASSERT_TRUE(ref) << "the transition survives the load";

    // A component of the new scene takes the end of the transition.
    int handedOver = 0;
    Transition* running = Transition::FindRunning();
    // Compares with the component from before the load, so a second transition started by the new
    // scene would not pass.
    ASSERT_EQ(running, ref->GetComponent<Transition>());
    running->tempOnComplete = [&] { ++handedOver; };
    RunTo(1.45);
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace hl
