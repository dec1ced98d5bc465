/*
 * Ticks an engine one fixed frame at a time to check when Master's delayed actions and picture
 * animations take effect, and when they are dropped instead. The fixture resets Master's static
 * state, registers the components and then creates a Master, since work scheduled without a host
 * runs on that object. The tests start work through Master's static calls, advance frames, and
 * compare the frame number of the result with one computed from the delay at 60 frames per second.
 * The animation fixture adds a scratch resource folder and a recorder that turns picture changes
 * into a list of frame and picture pairs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreComponents.h"
#include "core/Master.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Carries no behaviour of its own; it exists to be passed as the component that owns a routine, so
// a test can destroy, deactivate or stop the owner without touching anything else.
struct Host : Component {};

class DeferredTest : public ::testing::Test {
  protected:
    // Master keeps its instance in static state that outlives an engine, so it is cleared before
    // this test's Master is added. A leftover instance would otherwise make the new one count as a
    // later copy.
    DeferredTest() {
        Master::ResetForTests();
        RegisterCoreComponents();
        master = engine.CreateObject("Master")->AddComponent<Master>();
    }
    // The destructor body runs before the members are destroyed, so the static state is cleared
    // while the engine still exists.
    ~DeferredTest() override { Master::ResetForTests(); }

    // Ticks until fn() is true or the limit passes; returns the frame (1-based) or -1.
    template <class F>
    int FramesUntil(F fn, int limit) {
        // The tick comes before the check, so a result of 1 means the condition became true during
        // the first frame after the call. A condition that was already true beforehand also
        // reports 1, not 0.
        for (int f = 1; f <= limit; ++f) {
            engine.Tick(test::kFrame);
            if (fn()) return f;
        }
        return -1;
    }

    Engine engine;
    // Non-owning: the engine owns the object. The pointer dangles once a test destroys that
    // object, so ActionDiesWithItsHost assigns it again before using it.
    Master* master = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- WaitAndDo

TEST_F(DeferredTest, WaitAndDoCountsScaledOrRealTime) {
    struct Case {
        bool realTime;
        float timeScale;
        int expectedFrame;  // frame at which a 1 s action runs, -1: not within 3 s
    };
    // Scaled time divides the wait by the scale: 1 s at scale 2 takes 0.5 s of frames, or 30, and
    // at scale 0.5 it takes 120. At scale 0 the scaled clock stands still and the action never
    // comes due, while the real-time rows stay at 60 whatever the scale.
    const Case cases[] = {
        {false, 1.0f, 60}, {false, 2.0f, 30}, {false, 0.0f, -1}, {false, 0.5f, 120},
        {true, 1.0f, 60},  {true, 2.0f, 60},  {true, 0.0f, 60},
    };
    for (const Case& c : cases) {
        Time::timeScale = c.timeScale;
        bool ran = false;
        Host* host = engine.CreateObject("Host")->AddComponent<Host>();
        // A nonzero id tells that the action was accepted; the refused calls further down return
        // 0.
        EXPECT_NE(Master::WaitAndDo(
                      1.0f, [&] { ran = true; }, host, c.realTime),
                  0u);
        // The limit of 180 frames is 3 s, enough to let the slowest finite case, 120 frames,
        // finish and still end the frozen one with -1.
        EXPECT_EQ(FramesUntil([&] { return ran; }, 180), c.expectedFrame)
            << (c.realTime ? "real" : "scaled") << " at scale " << c.timeScale;
        // At scale 0 the action is still pending here and holds a reference to this iteration's
        // ran. Destroying the host cancels it before that variable goes out of scope.
        engine.Destroy(&host->gameObject());
        engine.Tick(test::kFrame);
    }
    // The scale is static and not part of the engine, so it is put back to normal speed before the
    // test ends.
    Time::timeScale = 1.0f;
}

TEST_F(DeferredTest, ZeroDelayRunsOnALaterFrameNeverInsideTheCall) {
    // Schedules from inside Update, which places the request in the middle of a frame, ahead of
    // that frame's scheduler pass.
    struct Spawner : Component {
        bool* ran = nullptr;
        bool done = false;
        void Update() override {
            // Without this guard a new action would be scheduled on every frame, and the second
            // tick could no longer be tied to the first request.
            if (done) return;
            done = true;
            Master::WaitAndDo(
                0, [this] { *ran = true; }, this);
        }
    };
    for (bool realTime : {false, true}) {
        bool ran = false;
        Master::WaitAndDo(
            0, [&] { ran = true; }, nullptr, realTime);
        EXPECT_FALSE(ran);
        engine.Tick(test::kFrame);
        EXPECT_TRUE(ran) << realTime;
    }
    // Scheduled during Update: the scheduler pass of the same frame must not run it.
    bool ran = false;
    // The pointer is filled in after AddComponent but before the first tick, which is when Update
    // runs and schedules the lambda that writes through it.
    engine.CreateObject("S")->AddComponent<Spawner>()->ran = &ran;
    engine.Tick(test::kFrame);
    EXPECT_FALSE(ran);
    engine.Tick(test::kFrame);
    EXPECT_TRUE(ran);
}

TEST_F(DeferredTest, ActionDiesWithItsHost) {
    enum class Kill { Destroy, Deactivate, StopRoutines, DestroyMasterForUnhosted };
    for (Kill kill :
         {Kill::Destroy, Kill::Deactivate, Kill::StopRoutines, Kill::DestroyMasterForUnhosted}) {
        for (bool realTime : {false, true}) {
            // The last kind of kill destroys Master, and it runs twice, once per clock. The second
            // round needs a new Master, or its action would be dropped at the call and prove
            // nothing about cancelling.
            if (!Master::instance) master = engine.CreateObject("Master")->AddComponent<Master>();
            GameObject* obj = engine.CreateObject("Host");
            Host* host = obj->AddComponent<Host>();
            bool ran = false;
            // The kill comes at 0.25 s, halfway through the 0.5 s wait, so the action is certainly
            // pending. The later 1.0 s run goes well past the due time, so an action that survived
            // would show.
            Master::WaitAndDo(
                0.5f, [&] { ran = true; }, kill == Kill::DestroyMasterForUnhosted ? nullptr : host,
                realTime);
            engine.RunSeconds(0.25);
            switch (kill) {
                case Kill::Destroy:
                    engine.Destroy(obj);
                    break;
                case Kill::Deactivate:
                    obj->SetActive(false);
                    break;
                case Kill::StopRoutines:
                    host->StopAllRoutines();
                    break;
                case Kill::DestroyMasterForUnhosted:
                    engine.Destroy(&master->gameObject());
                    break;
            }
            if (kill == Kill::Deactivate) {
                // One frame passes while the object is inactive, so the deactivation is in force
                // during a scheduler pass before it is undone.
                engine.Tick(test::kFrame);
                obj->SetActive(true);  // coming back does not revive it
            }
            engine.RunSeconds(1.0);
            EXPECT_FALSE(ran) << static_cast<int>(kill) << " real " << realTime;
            // In the Destroy case the object is already gone and obj must not be used again. In
            // the other cases it is still alive and is removed here so that hosts don't pile up
            // between rounds.
            if (kill != Kill::Destroy) engine.Destroy(obj);
        }
    }
}

TEST_F(DeferredTest, HostChoiceFallsBackToMasterAndDropsWithoutOne) {
    // No host: runs on Master.
    bool ran = false;
    Master::WaitAndDo(0.1f, [&] { ran = true; });
    engine.RunSeconds(0.2);
    EXPECT_TRUE(ran);

    // An inactive host cannot start routines.
    GameObject* off = engine.CreateObject("Off");
    Host* offHost = off->AddComponent<Host>();
    off->SetActive(false);
    ran = false;
    EXPECT_EQ(Master::WaitAndDo(
                  0.1f, [&] { ran = true; }, offHost),
              0u);
    // Reactivating the host and waiting past the delay shows that the refusal was final: the
    // request was not kept for later.
    off->SetActive(true);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(ran);

    // No host and no Master: dropped.
    engine.Destroy(&master->gameObject());
    // Destruction takes effect during a tick; after it Master::instance reads empty, which the
    // rest of the test depends on.
    engine.Tick(test::kFrame);
    ASSERT_FALSE(Master::instance);
    for (bool realTime : {false, true}) {
        EXPECT_EQ(Master::WaitAndDo(
                      0.1f, [&] { ran = true; }, nullptr, realTime),
                  0u);
        EXPECT_EQ(Master::WaitForRealSeconds(0.1f, [&] { ran = true; }), 0u);
    }
    engine.RunSeconds(0.5);
    EXPECT_FALSE(ran);
}

TEST_F(DeferredTest, EmptyActionIsHarmless) {
    // A missing action is still scheduled and gets a nonzero id. Running on to 0.2 s passes the
    // 0.1 s due time, the moment at which an empty callable would be called.
    EXPECT_NE(Master::WaitAndDo(0.1f, nullptr), 0u);
    engine.RunSeconds(0.2);
}

// ---------------------------------------------------------------- PlayAnimation

namespace {

// Adds numbered picture files in a scratch folder to the Master and engine set up by the base
// fixture.
class AnimationTest : public DeferredTest {
  protected:
    // Writes files named 0 to count - 1 with no content, since these tests look at which picture
    // name is shown and not at its pixels.
    void WriteFrames(const std::string& folder, int count) {
        for (int i = 0; i < count; ++i)
            res.dir.Write(folder + "/" + std::to_string(i) + ".png", "");
    }

    struct Shown {
        int frame;
        std::string picture;
        // The defaulted comparison lets EXPECT_EQ compare whole vectors, so a wrong frame, a wrong
        // picture and an extra or missing change all fail in one check.
        bool operator==(const Shown&) const = default;
    };
    // Ticks `frames` frames, recording every change of the shown picture.
    std::vector<Shown> Record(const std::string& (*current)(Component*), Component* target,
                              int frames, int* completedAt = nullptr,
                              const bool* completed = nullptr) {
        std::vector<Shown> out;
        // Kept as a copy, because the accessor returns a reference to the live field, which
        // changes under it. The starting picture is the baseline and is not recorded.
        std::string last = current(target);
        for (int f = 1; f <= frames; ++f) {
            engine.Tick(test::kFrame);
            // Latches the first frame on which completion is seen, so the caller must pass in -1
            // as the starting value. Leaving both pointers null skips this.
            if (completedAt && completed && *completed && *completedAt < 0) *completedAt = f;
            const std::string& now = current(target);
            if (now != last) out.push_back({f, now});
            last = now;
        }
        return out;
    }
    // The cast is unchecked, so the target must really be a SpriteRenderer. Being static, the
    // function can be passed to Record as a plain function pointer.
    static const std::string& SpriteOf(Component* c) {
        return static_cast<SpriteRenderer*>(c)->sprite;
    }
    static const std::string& PictureOf(Component* c) { return static_cast<Picture*>(c)->picture; }

    test::ScratchResources res;
};

}  // namespace

TEST_F(AnimationTest, FramesAppearOneDelayApartAndCompletionFollowsTheLast) {
    WriteFrames("Textures/Anim40", 40);
    struct Case {
        int endIndex;
        int lastShown;
    };
    // The folder holds pictures 0 to 39, so an end index of 50 stops at 39, while 16 lies inside
    // the range and is itself shown.
    const Case cases[] = {{16, 16}, {50, 39}};
    const int step = 6;  // 0.1 s at 60 frames per second
    for (const Case& c : cases) {
        auto* sprite = engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        bool completed = false;
        int completedAt = -1;
        Master::PlayAnimation(
            sprite, "Textures/Anim40", 5, c.endIndex, 0.1f, false, [&] { completed = true; },
            sprite);
        // Runs one delay past the expected completion. For 16 that is 6 * 14 = 84 frames with
        // completion at 78, so a late extra picture would still be recorded.
        int total = step * (c.lastShown - 5 + 3);
        auto shown = Record(&SpriteOf, sprite, total, &completedAt, &completed);

        std::vector<Shown> expected;
        // The first picture waits one delay too: picture 5 appears at frame 6 * 1 = 6 and picture
        // 16 at 6 * 12 = 72. Completion then follows at 78, one delay after the last picture.
        for (int i = 5; i <= c.lastShown; ++i)
            expected.push_back({step * (i - 4), "Textures/Anim40/" + std::to_string(i)});
        EXPECT_EQ(shown, expected) << "endIndex " << c.endIndex;
        EXPECT_EQ(completedAt, step * (c.lastShown - 4 + 1)) << "endIndex " << c.endIndex;
        engine.Destroy(&sprite->gameObject());
        engine.Tick(test::kFrame);
    }
}

TEST_F(AnimationTest, LoopOnPictureWidgetRestartsWithoutExtraPause) {
    WriteFrames("Textures/Loop", 6);
    auto* pic = engine.CreateObject("Pic")->AddComponent<Picture>();
    bool completed = false;
    Master::PlayAnimation(pic, "Textures/Loop", 2, 4, 0.05f, true, [&] { completed = true; });
    auto shown = Record(&PictureOf, pic, 21);
    std::vector<Shown> expected;
    // A 0.05 s delay is 3 frames, so 21 frames hold seven changes. Picture 2 follows picture 4
    // after the same 3 frames as any other step, and completion is not reported between rounds.
    const int order[] = {2, 3, 4, 2, 3, 4, 2};
    for (int i = 0; i < 7; ++i)
        expected.push_back({3 * (i + 1), "Textures/Loop/" + std::to_string(order[i])});
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(completed);
}

TEST_F(AnimationTest, FramesAreOrderedByNumberNotText) {
    WriteFrames("Textures/Twelve", 12);
    auto* sprite = engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    // In text order 10 and 11 would come right after 1, and positions 8 to 11 would hold 6, 7, 8
    // and 9. Getting 8 to 11 proves the sort is numeric.
    Master::PlayAnimation(sprite, "Textures/Twelve", 8, 11, 0.05f, false);
    auto shown = Record(&SpriteOf, sprite, 12);
    std::vector<std::string> names;
    for (auto& s : shown) names.push_back(s.picture);
    EXPECT_EQ(names, (std::vector<std::string>{"Textures/Twelve/8", "Textures/Twelve/9",
                                               "Textures/Twelve/10", "Textures/Twelve/11"}));
}

TEST_F(AnimationTest, StartingOnAHostCancelsEverythingElseItHosts) {
    WriteFrames("Textures/A", 4);
    res.dir.Write("Textures/B/0.png", "");
    res.dir.Write("Textures/B/1.png", "");
    Host* host = engine.CreateObject("Host")->AddComponent<Host>();
    Host* other = engine.CreateObject("Other")->AddComponent<Host>();
    auto* sprite = engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    bool hostedRan = false, otherRan = false, firstDone = false, secondDone = false;
    Master::WaitAndDo(
        0.5f, [&] { hostedRan = true; }, host);
    Master::WaitAndDo(
        0.5f, [&] { otherRan = true; }, other);
    Master::PlayAnimation(
        sprite, "Textures/A", 0, 3, 0.05f, false, [&] { firstDone = true; }, host);
    // At 3 frames per picture, frame 4 falls after picture 0 and before picture 1 is due at frame
    // 6, so the first animation is interrupted midway.
    engine.RunFrames(4);
    EXPECT_EQ(sprite->sprite, "Textures/A/0");
    // Starting on the same host drops both the first animation and the delayed action waiting
    // there. The action on the other host is untouched, so it still runs within the 60 recorded
    // frames.
    Master::PlayAnimation(
        sprite, "Textures/B", 0, 1, 0.05f, false, [&] { secondDone = true; }, host);
    auto shown = Record(&SpriteOf, sprite, 60);
    EXPECT_EQ(shown, (std::vector<Shown>{{3, "Textures/B/0"}, {6, "Textures/B/1"}}));
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(firstDone);
    EXPECT_FALSE(hostedRan);
    EXPECT_TRUE(otherRan);
}

TEST_F(AnimationTest, StopsSilentlyWhenTheTargetGoes) {
    WriteFrames("Textures/A", 10);
    GameObject* obj = engine.CreateObject("Sprite");
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    bool completed = false;
    Master::PlayAnimation(sprite, "Textures/A", 0, 9, 0.05f, false, [&] { completed = true; });
    // Two of the ten pictures have been shown by now, at frames 3 and 6. Left alone, the animation
    // would complete at frame 33, well inside the 60 frames that follow.
    engine.RunFrames(7);
    engine.Destroy(obj);
    engine.RunFrames(60);
    EXPECT_FALSE(completed);
}

TEST_F(AnimationTest, BadFolderContents) {
    // A name that is not a frame number: nothing is shown and nothing completes.
    res.dir.Write("Textures/Bad/0.png", "");
    res.dir.Write("Textures/Bad/1.png", "");
    res.dir.Write("Textures/Bad/idle.png", "");
    auto* sprite = engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    bool completed = false;
    // One bad name rejects the whole folder, including the valid 0 and 1. Those two alone would
    // have completed by frame 9, so 30 frames is ample to notice it.
    Master::PlayAnimation(sprite, "Textures/Bad", 0, 5, 0.05f, false, [&] { completed = true; });
    engine.RunFrames(30);
    EXPECT_EQ(sprite->sprite, "");
    EXPECT_FALSE(completed);

    // An empty folder completes one delay after the call; looping over it ends quietly.
    int completedAt = -1;
    completed = false;
    // Nothing is written under this folder, so there are no pictures to show. Completion still
    // waits one delay, 0.05 s or 3 frames, rather than firing inside the call.
    Master::PlayAnimation(sprite, "Textures/Empty", 0, 5, 0.05f, false, [&] { completed = true; });
    Record(&SpriteOf, sprite, 6, &completedAt, &completed);
    EXPECT_EQ(completedAt, 3);
    completed = false;
    Master::PlayAnimation(sprite, "Textures/Empty", 0, 5, 0.05f, true, [&] { completed = true; });
    engine.RunFrames(30);
    EXPECT_FALSE(completed);
    // With no pictures a loop has nothing to wait on between rounds, so its routine must end; a
    // count of zero shows that nothing was left in the scheduler.
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}
