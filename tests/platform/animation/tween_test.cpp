/*
 * Covers the tween library from its ease curves to the life of a tween: start, delay, loops,
 * completion, killing and the death of its target. Creating a tween only registers it; the
 * engine's ticks advance it, on game time unless SetRealTime was called, and 60 ticks make one
 * second. A TweenHandle refers to a tween without keeping it alive, so a handle may be used after
 * its tween has ended and then does nothing. Callbacks run inside the walk over the active tweens
 * and may kill or create others, which several tests provoke.
 */
#include "platform/animation/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Has no colour and offers its alpha only through the Fadeable interface, so it tests that path of
// Fade apart from the sprite and widget paths.
struct FadeBox : Component, Fadeable {
    float alpha = 1;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// Kept by hand: a curve added to Ease is covered by the endpoint test only once it is listed here
// too.
constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,     Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart,  Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,     Ease::InOutExpo,  Ease::InBack,
    Ease::OutBack,    Ease::InOutBack, Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

}  // namespace

// ---------------------------------------------------------------- ease curves

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Compared exactly and not within a tolerance, because a tween that ends on 0.9999 would
        // leave its target slightly off. Curves that overshoot on the way, such as Back and
        // Elastic, have to meet the same ends.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);  // clamped outside [0, 1]
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(Ease, MidpointsMatchTheClassicCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutCubic at 0.75 is 1 − 0.5³ / 2 = 0.9375. InBack dips below 0 and OutBack rises above 1,
    // so code that applies an eased value must accept results outside the range. OutBounce is also
    // sampled at 0.9, because it is built from several arcs and 0.5 lies in a different one.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// ---------------------------------------------------------------- values

TEST(Tween, EachKindReachesItsTargetExactlyAtItsDuration) {
    Engine engine;
    GameObject* parent = engine.CreateObject("Parent");
    // The parent is moved and scaled so that world and local positions differ: world (14, 6) is
    // local (2, 3). A Move that wrote its target straight into the local position would miss.
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    GameObject* obj = engine.CreateObject("Obj", parent);
    obj->transform().localPosition = {1, 1, 0};
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    auto* picture = obj->AddComponent<Picture>();
    auto* box = obj->AddComponent<FadeBox>();

    struct Case {
        const char* name;
        std::function<TweenHandle()> start;
        std::function<bool()> atTarget;
    };
    // World positions pass through the parent's transform and may pick up rounding, hence the
    // tolerance. Values that are written directly are compared exactly.
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-5f; };
    // The cases share one object and run in this order. "MoveX keeps y" expects the 6 left by
    // "Move (world)", and "LocalMoveY keeps x" the -3 left by "LocalMove", so moving or removing a
    // case can break the ones after it.
    const Case cases[] = {
        {"Move (world)",
         [&] {
             return Tween::Move(obj, {14, 6, 0}, 1);
         },
         [&] {
             Vec3 p = obj->transform().position();
             return near(p.x, 14) && near(p.y, 6);
         }},
        {"MoveX keeps y", [&] { return Tween::MoveX(obj, 20, 1); },
         [&] {
             Vec3 p = obj->transform().position();
             return near(p.x, 20) && near(p.y, 6);
         }},
        {"LocalMove",
         [&] {
             return Tween::LocalMove(obj, {-3, 5, 0}, 1);
         },
         [&] { return obj->transform().localPosition == Vec3(-3, 5, 0); }},
        {"LocalMoveY keeps x", [&] { return Tween::LocalMoveY(obj, 0, 1); },
         [&] { return obj->transform().localPosition == Vec3(-3, 0, 0); }},
        {"Scale",
         [&] {
             return Tween::Scale(obj, {3, 0.5f, 1}, 1);
         },
         [&] { return obj->transform().localScale == Vec3(3, 0.5f, 1); }},
        {"Rotate",
         [&] {
             // The angle must end at 360 as requested and not be folded back to 0, or a full turn
             // would be no rotation at all.
             return Tween::Rotate(obj, {0, 0, 360}, 1);
         },
         [&] { return obj->transform().localEulerAngles.z == 360.0f; }},
        {"Fade sprite", [&] { return Tween::Fade(sprite, 0.2f, 1); },
         [&] { return sprite->color.a == 0.2f; }},
        {"Fade widget", [&] { return Tween::Fade(picture, 0, 1); },
         [&] { return picture->color.a == 0.0f; }},
        {"Fade Fadeable", [&] { return Tween::Fade(box, 0.4f, 1); },
         [&] { return box->alpha == 0.4f; }},
        {"ColorTo",
         [&] {
             return Tween::ColorTo(sprite, Color{1, 0, 0, 1}, 1);
         },
         [&] {
             return sprite->color == Color{1, 0, 0, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenHandle h = c.start();
        ASSERT_TRUE(h.IsActive());
        // One tick short of the duration. Both the value and the handle must still be open here,
        // and the next tick must close both.
        engine.RunFrames(59, test::kFrame);
        EXPECT_FALSE(c.atTarget()) << "arrived early";
        EXPECT_TRUE(h.IsActive());
        engine.Tick(test::kFrame);
        EXPECT_TRUE(c.atTarget());
        EXPECT_FALSE(h.IsActive());
    }
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST(Tween, ValueFollowsTheEaseAndFadeOfColourlessComponentIsRefused) {
    Engine engine;
    std::vector<float> seen;
    // With a linear ease, 30 of 60 ticks give 10 + 10 × 0.5 = 15. The last value passed to the
    // callback must be exactly 20.
    Tween::Value(10, 20, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    engine.RunFrames(30, test::kFrame);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 15, 1e-3f);
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(seen.back(), 20.0f);

    struct Plain : Component {};
    auto* plain = engine.CreateObject("P")->AddComponent<Plain>();
    // Plain offers neither a colour nor Fadeable, so there is nothing to fade. The refusal comes
    // back as an inactive handle, so a chained call on it stays possible. A null target is treated
    // alike.
    EXPECT_FALSE(Tween::Fade(plain, 0, 1).IsActive());
    EXPECT_FALSE(Tween::Move(nullptr, {}, 1).IsActive());
}

TEST(Tween, StartValueIsReadWhenTheDelayEndsSoChainsCompose) {
    Engine engine;
    GameObject* obj = engine.CreateObject("Obj");
    Tween::Move(obj, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    engine.RunFrames(15, test::kFrame);  // inside the delay: untouched, free to be moved
    EXPECT_EQ(obj->transform().position(), Vec3(0, 0, 0));
    // Moves the object during the delay. The tween must start from 4, giving (4 + 10) / 2 = 7 at
    // half time; had it stored its start when it was created, the result would be 5.
    obj->transform().localPosition = {4, 0, 0};
    engine.RunFrames(15 + 30, test::kFrame);  // delay over, then half the duration
    EXPECT_NEAR(obj->transform().position().x, 7, 1e-3f);
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(obj->transform().position(), Vec3(10, 0, 0));

    // A second move started from the first's completion starts where the first ended.
    std::vector<float> starts;
    Tween::MoveX(obj, 0, 0.5f).OnComplete([&] {
        Tween::MoveX(obj, 5, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
            starts.push_back(obj->transform().position().x);
        });
    });
    // The first move ends in tick 30 and its callback creates the second, which takes its first
    // step in tick 31. That leaves exactly one recorded position, 5 / 30.
    engine.RunFrames(31, test::kFrame);
    ASSERT_FALSE(starts.empty());
    EXPECT_NEAR(starts.front(), 5.0f / 30, 1e-3f);  // one frame's worth from 0
}

TEST(Tween, RealTimeTweensRunWhileTheGameIsFrozen) {
    Engine engine;
    GameObject* scaled = engine.CreateObject("Scaled");
    GameObject* real = engine.CreateObject("Real");
    Tween::MoveX(scaled, 1, 1);
    Tween::MoveX(real, 1, 1).SetRealTime();
    Time::timeScale = 0;
    engine.RunFrames(60, test::kFrame);
    EXPECT_EQ(real->transform().localPosition.x, 1.0f);
    EXPECT_EQ(scaled->transform().localPosition.x, 0.0f);
    // The scaled tween has not lost its place while frozen. At double speed, 30 ticks supply the
    // whole second that it still needs.
    Time::timeScale = 2;
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(scaled->transform().localPosition.x, 1.0f);
}

TEST(Tween, OnCompleteRunsOnceAndNeverInsideTheCreatingCall) {
    Engine engine;
    GameObject* obj = engine.CreateObject("Obj");
    int done = 0;
    // Even with no duration, the completion waits for the next tick. The caller can therefore
    // finish chaining its settings before anything fires.
    Tween::Scale(obj, {2, 2, 2}, 0).OnComplete([&] { ++done; });
    EXPECT_EQ(done, 0);
    engine.Tick(test::kFrame);
    EXPECT_EQ(done, 1);
    engine.RunFrames(10, test::kFrame);
    EXPECT_EQ(done, 1);

    // A tween created during a frame first advances on the next one.
    struct Starter : Component {
        TweenHandle h;
        void Update() override {
            // An id of 0 marks a handle that was never given a tween. A finished tween keeps its
            // id in the handle, so the move is started only once.
            if (!h.id()) h = Tween::MoveX(&gameObject(), 1, 1).SetEase(Ease::Linear);
        }
    };
    auto* starter = engine.CreateObject("Starter")->AddComponent<Starter>();
    engine.Tick(test::kFrame);
    // The creating tick moves nothing, and the following 60 ticks make up the full second.
    // Counting the creating tick as well would end the tween one tick early.
    EXPECT_EQ(starter->transform().localPosition.x, 0.0f);
    engine.RunFrames(60, test::kFrame);
    EXPECT_EQ(starter->transform().localPosition.x, 1.0f);

    // Kill(complete) jumps to the end and runs the callback once, there and then.
    int killed = 0;
    // Killed while still in its delay, so the end value must be applied although the tween never
    // read a start value. The second Kill finds the tween gone and must not run the callback
    // again.
    TweenHandle h = Tween::MoveX(obj, 9, 5).SetDelay(1).OnComplete([&] { ++killed; });
    h.Kill(true);
    EXPECT_EQ(obj->transform().localPosition.x, 9.0f);
    EXPECT_EQ(killed, 1);
    h.Kill(true);
    engine.RunFrames(5, test::kFrame);
    EXPECT_EQ(killed, 1);
    // Kill without completing: no callback.
    int silent = 0;
    TweenHandle k = Tween::MoveX(obj, 0, 1).OnComplete([&] { ++silent; });
    engine.RunFrames(5, test::kFrame);
    k.Kill();
    engine.RunFrames(90, test::kFrame);
    EXPECT_EQ(silent, 0);
    // Killed after 5 of 60 ticks, the object stays where it was at that moment and is not taken to
    // the target.
    EXPECT_NE(obj->transform().localPosition.x, 0.0f);
}

TEST(Tween, DiesSilentlyWithItsTarget) {
    Engine engine;
    GameObject* obj = engine.CreateObject("Obj");
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    GameObject* host = engine.CreateObject("Host");
    struct Plain : Component {};
    auto* hostComp = host->AddComponent<Plain>();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle move = Tween::Move(obj, {5, 5, 0}, 1).OnComplete(count).OnUpdate(count);
    TweenHandle fade = Tween::Fade(sprite, 0, 1).OnComplete(count);
    // A value tween has no object of its own. The component passed last ties it to a host, so that
    // it ends when the host is destroyed and does not call into captures that are gone.
    TweenHandle value = Tween::Value(
        0, 1, 1, [&](float) { ++callbacks; }, hostComp);
    engine.RunFrames(10, test::kFrame);
    callbacks = 0;
    engine.Destroy(obj);
    engine.Destroy(host);
    engine.Tick(test::kFrame);  // the destroy flushes at the end of this frame
    // Reset again because the tweens may still have run during the tick in which the destruction
    // was pending. Only calls after that tick count.
    callbacks = 0;
    engine.RunFrames(80, test::kFrame);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    // Handles of dead tweens are harmless.
    move.SetEase(Ease::Linear).SetDelay(1).OnComplete(count).Kill(true);
    EXPECT_EQ(callbacks, 0);
}

TEST(Tween, CallbacksMayKillAndCreateTweens) {
    Engine engine;
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    int aDone = 0, bDone = 0, selfDone = 0, chained = 0;

    // A tween that kills itself from its update: no completion, no further updates.
    int selfUpdates = 0;
    // Declared apart from its assignment because the update callback captures it by reference.
    // That works since no update runs inside the creating call, so the handle is set by the time
    // it is read.
    TweenHandle self;
    self = Tween::Value(0, 1, 1, [](float) {})
               .OnUpdate([&] {
                   ++selfUpdates;
                   self.Kill();
               })
               .OnComplete([&] { ++selfDone; });

    // A's completion kills B (still running) and starts a new tween on A in the same walk.
    TweenHandle bh = Tween::MoveX(b, 3, 2).OnComplete([&] { ++bDone; });
    // Ends at 0.5 s, while B still has 1.5 s to go. B is removed and a new tween added in the
    // middle of the walk, so the walk must not rely on the list staying as it was.
    Tween::MoveX(a, 1, 0.5f).OnComplete([&] {
        ++aDone;
        bh.Kill();
        Tween::MoveX(a, 2, 0.5f).OnComplete([&] { ++chained; });
    });
    // Killing every tween of an object from a callback of one of them.
    GameObject* c = engine.CreateObject("C");
    int cUpdates = 0;
    Tween::Scale(c, {2, 2, 2}, 1).OnUpdate([&] {
        ++cUpdates;
        Tween::Kill(c);
    });
    // Shares its object with the scaling tween above and has no callback. It must end as well when
    // that tween's first update kills everything on the object.
    Tween::Rotate(c, {0, 0, 90}, 1);

    // 120 ticks cover B's full two seconds, so B would have completed within this run if the kill
    // had not taken effect.
    engine.RunFrames(120, test::kFrame);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(selfDone, 0);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(bDone, 0);
    EXPECT_LT(b->transform().localPosition.x, 3.0f);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(a->transform().localPosition.x, 2.0f);
    EXPECT_EQ(cUpdates, 1);
    EXPECT_LT(c->transform().localEulerAngles.z, 90.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST(Tween, KillWithCompleteDoesNotChaseAChainThatRestartsItself) {
    Engine engine;
    GameObject* obj = engine.CreateObject("Obj");
    int pulses = 0;
    // Held in a named function because it passes itself on as the completion callback, which
    // restarts the chain each time.
    std::function<void()> pulse = [&] {
        ++pulses;
        Tween::Scale(obj, {2, 2, 2}, 0.5f).OnComplete(pulse);
    };
    pulse();
    // Only the tweens present when Kill is called may be completed. Including the one that the
    // callback has just started would complete it too, start another, and never return. Hence two
    // pulses and one tween still running.
    Tween::Kill(obj, true);  // completes the current one, whose callback starts the next
    EXPECT_EQ(pulses, 2);
    EXPECT_EQ(Tween::ActiveCount(), 1u);
}

TEST(Tween, LoopsRestartOrYoyoAndCompleteOnceAfterTheLast) {
    Engine engine;
    GameObject* r = engine.CreateObject("Restart");
    GameObject* y = engine.CreateObject("Yoyo");
    GameObject* f = engine.CreateObject("Forever");
    int rDone = 0, yDone = 0;
    // The loop count is the total number of plays, so three plays of a second end at 3 s. A yoyo's
    // second play runs backwards, which is why it finishes at its start value, and -1 repeats
    // without end.
    Tween::MoveX(r, 1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++rDone; });
    Tween::MoveX(y, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++yDone;
    });
    TweenHandle forever = Tween::MoveX(f, 1, 0.25f).SetLoops(-1);

    engine.RunFrames(90, test::kFrame);  // 1.5 s: the second play is half way
    EXPECT_NEAR(r->transform().localPosition.x, 0.5f, 1e-3f);
    EXPECT_NEAR(y->transform().localPosition.x, 0.5f, 1e-3f);
    engine.RunFrames(15, test::kFrame);  // 1.75 s: restart climbs, yoyo falls
    EXPECT_NEAR(r->transform().localPosition.x, 0.75f, 1e-3f);
    EXPECT_NEAR(y->transform().localPosition.x, 0.25f, 1e-3f);
    engine.RunFrames(15, test::kFrame);  // 2 s: the yoyo ends back at the start
    EXPECT_EQ(y->transform().localPosition.x, 0.0f);
    EXPECT_EQ(yDone, 1);
    EXPECT_EQ(rDone, 0);
    engine.RunFrames(60, test::kFrame);
    EXPECT_EQ(r->transform().localPosition.x, 1.0f);
    EXPECT_EQ(rDone, 1);
    engine.RunFrames(60, test::kFrame);
    EXPECT_EQ(rDone, 1);
    EXPECT_EQ(yDone, 1);
    EXPECT_TRUE(forever.IsActive());
}

TEST(Tween, AHandleNeverReachesATweenOfALaterEngine) {
    TweenHandle old;
    {
        // The inner scope destroys this engine, and its tweens with it, before the second engine
        // is created.
        Engine engine;
        old = Tween::MoveX(engine.CreateObject("A"), 1, 1);
        EXPECT_TRUE(old.IsActive());
    }
    Engine engine;
    TweenHandle fresh = Tween::MoveX(engine.CreateObject("B"), 1, 1);
    EXPECT_FALSE(old.IsActive());
    // Must do nothing. If ids began again with each engine, the old handle could match the new
    // tween and end it.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}
