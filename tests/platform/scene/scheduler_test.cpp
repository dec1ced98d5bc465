/*
 * Runs timed callbacks on an Engine and counts their beats against game time. A test hangs work on
 * a host component, advances whole frames with RunSeconds, RunFrames or Tick, and then compares
 * counters that the callbacks captured by reference. Time is static state shared by all tests, so
 * the clock and the time scale must be reset before exact times are measured again. Destroy is
 * only a request that the end of a frame carries out, which is why a Tick follows it before the
 * next pass.
 */
#include "platform/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

struct Host : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

class RepeatingTest : public ::testing::Test {
  protected:
    // Some tests leave timeScale at 2 or 0 and the clock advanced; without this reset the next
    // test would inherit both.
    void TearDown() override { Time::Reset(); }
    // Returns a plain pointer into an object that engine_ holds; it must not be used after the
    // frame that flushes a Destroy of that object.
    Host* MakeHost(const char* name = "Unit") {
        return engine_.CreateObject(name)->AddComponent<Host>();
    }
    Engine engine_;
};

TEST_F(RepeatingTest, CadenceFollowsGameTimeWithoutDrift) {
    struct Case {
        float timeScale;
        float firstDelay;
        float period;
        double realSeconds;
        int calls;
    };
    // Beats at time zero count too: in the fifth row 3 real seconds at scale 2 are 6 game seconds,
    // so 6 / 0.02 = 300 periods plus the beat at 0 give 301. Drift of one period over the run
    // would change the count.
    const Case cases[] = {
        {1.0f, 0.2f, 0.2f, 1.0, 5},     // 0.2, 0.4, ... 1.0
        {2.0f, 0.2f, 0.2f, 1.0, 10},    // twice the game time
        {0.0f, 0.2f, 0.2f, 1.0, 0},     // frozen
        {1.0f, 0.0f, 0.02f, 3.0, 151},  // shorter than a frame: several per frame, at once first
        {2.0f, 0.0f, 0.02f, 3.0, 301},
        {1.0f, 1.2f, 1.2f, 12.0, 10},  // passive gold over a long stretch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " period " << c.period);
        Time::Reset();
        Host* host = MakeHost();
        int calls = 0;
        Time::timeScale = c.timeScale;
        host->InvokeRepeating([&] { ++calls; }, c.firstDelay, c.period, "Shoot");
        EXPECT_EQ(calls, 0) << "never inside the call";
        engine_.RunSeconds(c.realSeconds);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(host->IsInvoking("Shoot"), true);
        // The callback refers to this pass's local counter, so its host has to be gone before the
        // counter goes out of scope.
        engine_.Destroy(&host->gameObject());
        engine_.Tick(test::kFrame);
    }
}

// A period of zero must mean one beat per frame, not an endless loop inside one frame. The count
// of 2 for others comes from the invocation at 0.1 and the one added by the beat at 0.2; the next
// such beat, at 1.2, lies beyond these 30 frames.
TEST_F(RepeatingTest, EveryFrameInvocationRunsOncePerFrameAndHoldsNothingUp) {
    Host* host = MakeHost();
    int frames = 0, others = 0, parked = 0;
    host->InvokeRepeating([&] { ++frames; }, 0.0f, 0.0f);
    host->Invoke([&] { ++others; }, 0.1f);
    Host* away = MakeHost("Away");
    away->Invoke([&] { ++parked; }, 0.0f);
    // This invocation is already due but its host is inactive, so it stays waiting while tasks of
    // other hosts go on running.
    away->gameObject().SetActive(false);
    host->InvokeRepeating(
        [&] {
            // Scheduled from a callback with no delay: runs next frame, holds up nothing now.
            host->Invoke([&] { ++others; }, 0.0f);
        },
        0.2f, 1.0f);
    engine_.RunFrames(30);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(parked, 0);
}

TEST_F(RepeatingTest, CancellingFromInsideTheCallbackStopsAtOnce) {
    // Two beats fall in every frame, so a cancel must also stop the second beat of its frame.
    Time::timeScale = 2.0f;
    enum class How { ByName, All, ById };
    for (How how : {How::ByName, How::All, How::ById}) {
        SCOPED_TRACE(static_cast<int>(how));
        Host* host = MakeHost();
        int calls = 0;
        uint64_t id = 0;
        // The callback captures id by reference and reads it on the second beat. That works
        // because no beat runs inside InvokeRepeating, so id is assigned by then.
        id = host->InvokeRepeating(
            [&] {
                // The beat at 0 returns here, the beat at 0.015 cancels, and the beat at 0.03 is
                // due in the same frame but must not run.
                if (++calls < 2) return;
                if (how == How::ByName) host->CancelInvoke("Reload");
                if (how == How::All) host->CancelInvoke();
                if (how == How::ById) engine_.scheduler().Cancel(id);
            },
            0.0f, 0.015f, "Reload");
        engine_.RunSeconds(1.0);
        EXPECT_EQ(calls, 2) << "the first frame has three beats (0, 0.015, 0.03)";
        EXPECT_FALSE(host->IsInvoking("Reload"));
        engine_.Destroy(&host->gameObject());
        engine_.Tick(test::kFrame);
    }
}

// The callback is the same object on every beat: state it keeps by value carries over, also when
// its beats add enough tasks to move every task in the scheduler's store.
TEST_F(RepeatingTest, ACallbackKeepsItsOwnStateAcrossBeatsWhileTasksAreAdded) {
    Host* host = MakeHost();
    std::vector<int> seen;
    int added = 0;
    host->InvokeRepeating(
        [&, beat = 0]() mutable {
            seen.push_back(++beat);
            // The 100 second delay keeps these tasks pending to the end of the test, so the store
            // only grows: 5 beats add 2500 tasks.
            for (int i = 0; i < 500; ++i, ++added) host->Invoke([] {}, 100.0f);
        },
        0.0f, 0.1f, "Count");
    engine_.RunSeconds(0.45);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    // The extra one is the repeating task itself, which stays pending between beats.
    EXPECT_EQ(engine_.scheduler().PendingCount(), static_cast<size_t>(added) + 1);
}

TEST_F(RepeatingTest, DestroyedHostRunsNothingMore) {
    Host* host = MakeHost("Enemy");
    // The raw host pointer dangles once the object is flushed; the Ref turns false instead, so the
    // end of the test can ask it.
    Ref<GameObject> obj(&host->gameObject());
    int beats = 0, later = 0;
    host->InvokeRepeating([&] { ++beats; }, 0.1f, 0.1f, "Attack");
    host->Invoke([&] { ++later; }, 0.5f, "Fade");
    engine_.RunSeconds(0.25);
    ASSERT_EQ(beats, 2);

    // Destroyed from its own beat: the request alone is enough, before the end-of-frame flush.
    host->InvokeRepeating(
        [&] {
            // The third beat comes at 0.3 and this check runs every 0.02, so the request is made
            // well before the beat at 0.4 and the fade at 0.5.
            if (beats >= 3) engine_.Destroy(obj.Get());
        },
        0.0f, 0.02f, "Watch");
    engine_.RunSeconds(1.0);
    EXPECT_FALSE(obj);
    EXPECT_EQ(beats, 3);
    EXPECT_EQ(later, 0);
}

// Pins the order within a frame: Update runs before the beats that fall due in it, and a destroy
// requested there already silences them.
TEST_F(RepeatingTest, DestroyRequestedInUpdateStopsBeatsOfTheSameFrame) {
    Host* host = MakeHost("Enemy");
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // A local struct has no access to the fixture's engine_, so it reaches the engine
            // through the static accessor.
            if (Time::time > 0.29) Engine::Get().Destroy(victim.Get());
        }
    };
    engine_.CreateObject("Killer")->AddComponent<Killer>()->victim =
        Ref<GameObject>(&host->gameObject());
    int beats = 0;
    host->InvokeRepeating([&] { ++beats; }, 0.1f, 0.1f);
    engine_.RunSeconds(1.0);
    EXPECT_EQ(beats, 2) << "0.1 and 0.2; the beat at 0.3 falls after the destroy request";
}

// Beats missed while away are dropped, not queued, and the rhythm stays tied to the first
// schedule. The host is away from 0.5 to 1.5 and then beats at 1.6 and 1.8; a cadence restarted on
// return would give about 1.7 and 1.9.
TEST_F(RepeatingTest, InactiveOrDisabledHostSkipsBeatsAndResumesOnItsCadence) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled component" : "inactive object");
        Time::Reset();
        Host* host = MakeHost();
        std::vector<double> beats;
        int once = 0;
        host->InvokeRepeating([&] { beats.push_back(Time::time); }, 0.2f, 0.2f, "Check");
        engine_.RunSeconds(0.5);  // beats at 0.2 and 0.4
        auto setAway = [&](bool away) {
            if (disable)
                host->enabled = !away;
            else
                host->gameObject().SetActive(!away);
        };
        setAway(true);
        // Scheduled while the host is already away; it falls due at 0.6 and has to wait until
        // about 1.5.
        host->Invoke([&] { ++once; }, 0.1f, "Once");
        engine_.RunSeconds(1.0);  // 0.6 .. 1.4 fall while away
        EXPECT_EQ(beats.size(), 2u);
        EXPECT_EQ(once, 0) << "a one-shot invocation waits for its host";
        EXPECT_TRUE(host->IsInvoking("Check"));

        setAway(false);
        engine_.Tick(test::kFrame);
        EXPECT_EQ(once, 1) << "runs on the host's first frame back";
        engine_.RunSeconds(0.4);
        ASSERT_EQ(beats.size(), 4u) << "no burst of missed beats";
        EXPECT_NEAR(beats[2], 1.6, 1e-3);
        EXPECT_NEAR(beats[3], 1.8, 1e-3);
        EXPECT_EQ(once, 1);
        engine_.Destroy(&host->gameObject());
        engine_.Tick(test::kFrame);
    }
}

// Switching off and on again with no frame between is enough to end a routine for good, while a
// plain invocation survives it.
TEST_F(RepeatingTest, DeactivationStopsRoutinesButNotInvocations) {
    Host* host = MakeHost();
    int routine = 0, invoke = 0;
    host->StartRoutine([&] { ++routine; }, 0.1f, false);
    host->Invoke([&] { ++invoke; }, 0.1f);
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    engine_.RunSeconds(0.5);
    EXPECT_EQ(routine, 0);
    EXPECT_EQ(invoke, 1);
}

}  // namespace
