/*
 * Drives the Animator with frame ticks and checks which picture name it puts on a SpriteRenderer
 * or Picture. The fixture writes empty pictures and a controller document with a looping "Idle"
 * and a non-looping "Dead" state into scratch resources, and Make attaches an animator to them.
 * Both states run at 10 pictures per second while the engine ticks at 60 frames per second, so one
 * picture lasts six ticks. The expected frame and normalized time in each test follow from that
 * ratio.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Collects what is logged while it lives.
class LogCapture {
  public:
    // The ring buffer keeps the latest 64 messages, so a test that logs more than that would lose
    // the oldest from its counts.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    // Takes out only its own sink. Left in place, the shared sink would stay alive in the default
    // logger and go on collecting during later tests. The sink list is changed without a lock, so
    // nothing may log from another thread at this moment.
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        std::erase(sinks, sink_);
    }
    // Counts lines that contain the text. A line that mentions it twice still counts once.
    int Count(const std::string& needle) const {
        int n = 0;
        for (auto& line : sink_->last_formatted())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// The scratch resources are declared before the engine, so they exist before the constructor body
// writes into them and outlast every component that the engine destroys.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        RegisterPlatformComponents();
        RegisterTweenAnimationComponents();
        // Idle: folder of five frames named 0, 1, 2, 3, 10 (integer order, not text order).
        for (const char* n : {"0", "1", "2", "3", "10"})
            WritePicture("Textures/Test/Idle/" + std::string(n));
        for (const char* n : {"a", "b", "c"}) WritePicture("Textures/Test/Dead/" + std::string(n));
        // "Idle" names a folder, whose pictures are ordered by their numeric names. "Dead" lists
        // its pictures one by one, which is why those may have names that are not numbers.
        res.dir.Write("Animations/Test/Unit.json", R"({
            "states": [
                {"name": "Idle", "frames": "Textures/Test/Idle", "frameRate": 10, "loop": true},
                {"name": "Dead", "frames": ["Textures/Test/Dead/a", "Textures/Test/Dead/b",
                                            "Textures/Test/Dead/c"], "frameRate": 10, "loop": false}
            ],
            "default": "Idle"
        })");
    }
    void WritePicture(const std::string& path) {
        // An empty drawing is enough, because the tests compare picture names and never look at
        // pixels. The file must exist, though, as a missing picture makes the controller fail to
        // load.
        res.dir.Write(path + ".svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    }

    // An object with a SpriteRenderer and an animator on the test controller.
    Animator* Make(const std::string& controller = "Animations/Test/Unit") {
        GameObject* obj = engine.CreateObject("Unit");
        // Each call overwrites the shared pointer, so a test that makes two animators has to save
        // the first renderer before making the second.
        sprite = obj->AddComponent<SpriteRenderer>();
        auto* a = obj->AddComponent<Animator>();
        a->controller = controller;
        return a;
    }

    test::ScratchResources res;
    Engine engine;
    SpriteRenderer* sprite = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ShowsFramesAtTheFrameRateInIntegerOrder) {
    Animator* a = Make();
    engine.Tick(test::kFrame);  // Start enters the default state
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(sprite->sprite, "Textures/Test/Idle/0");
    struct Step {
        int frames;  // ticks since the previous check
        const char* sprite;
    };
    // Five ticks after the start are 0.083 s and still show the first picture; the sixth reaches
    // 0.1 s and moves on. After that, each check is six ticks apart. Text order would put "10"
    // straight after "1", and the last step shows the loop returning to "0".
    const Step steps[] = {{5, "Textures/Test/Idle/0"},  {1, "Textures/Test/Idle/1"},
                          {6, "Textures/Test/Idle/2"},  {6, "Textures/Test/Idle/3"},
                          {6, "Textures/Test/Idle/10"}, {6, "Textures/Test/Idle/0"}};
    for (const Step& s : steps) {
        engine.RunFrames(s.frames, test::kFrame);
        EXPECT_EQ(sprite->sprite, s.sprite);
    }
}

TEST_F(AnimatorTest, NormalizedTimeGrowsPastOneWhileLoopingWrapsAndNonLoopingHolds) {
    Animator* a = Make();
    // Play is called before the first tick, so the controller must load on demand, and the Start
    // that follows must not restart the state. 45 ticks are 0.75 s, and 0.75 / 0.5 gives 1.5
    // plays.
    a->Play("Idle");                     // 5 frames at 10 fps: 0.5 s
    engine.RunFrames(45, test::kFrame);  // 0.75 s
    EXPECT_NEAR(a->normalizedTime(), 1.5f, 1e-3f);
    EXPECT_EQ(a->currentFrame(), 2);  // frame 7 of the run wraps to 2
    EXPECT_EQ(sprite->sprite, "Textures/Test/Idle/2");

    a->Play("Dead");  // 3 frames: 0.3 s, no loop
    EXPECT_EQ(a->normalizedTime(), 0.0f);
    EXPECT_EQ(sprite->sprite, "Textures/Test/Dead/a");  // shown at once
    engine.RunFrames(18, test::kFrame);
    EXPECT_NEAR(a->normalizedTime(), 1.0f, 1e-3f);
    // A finished state without a loop keeps counting time, reaching 0.6 / 0.3 = 2, while its
    // picture stays on the last one. Code that waits for the end can therefore test for a
    // normalized time of 1 or more.
    engine.RunFrames(18, test::kFrame);
    EXPECT_NEAR(a->normalizedTime(), 2.0f, 1e-3f);
    EXPECT_GT(a->normalizedTime(), 1.0f);
    EXPECT_EQ(a->currentFrame(), 2);
    EXPECT_EQ(sprite->sprite, "Textures/Test/Dead/c");
}

TEST_F(AnimatorTest, SpeedScalesTheClockAndZeroStopsIt) {
    Animator* a = Make();
    a->Play("Idle");
    a->speed = 2;
    engine.RunFrames(6, test::kFrame);  // 0.1 s at double speed
    // 0.1 s at speed 2 is 0.2 s on the state's clock, which is picture 2 and 0.2 / 0.5 = 0.4 of
    // the play.
    EXPECT_EQ(a->currentFrame(), 2);
    EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-3f);
    a->speed = 0;
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(a->currentFrame(), 2);
    EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-3f);
}

TEST_F(AnimatorTest, PlaySwitchesStatesAndIgnoresUnknownOnes) {
    Animator* a = Make();
    engine.Tick(test::kFrame);
    // The second argument is a normalized start time: half of 0.3 s is 0.15 s, which falls on the
    // second picture.
    a->Play("Dead", 0.5f);
    EXPECT_TRUE(a->IsPlaying("Dead"));
    EXPECT_FALSE(a->IsPlaying("Idle"));
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_EQ(sprite->sprite, "Textures/Test/Dead/b");

    LogCapture log;
    engine.RunFrames(3, test::kFrame);
    float before = a->normalizedTime();
    a->Play("Fly");
    // The repeated call is deliberate: an unknown state is reported once per name, not on every
    // call. The exact comparison of the time below also shows that a failed Play does not restart
    // the running state.
    a->Play("Fly");
    EXPECT_EQ(a->currentState(), "Dead");
    EXPECT_EQ(a->normalizedTime(), before);
    EXPECT_EQ(log.Count("'Fly'"), 1);
    EXPECT_FALSE(a->HasState("Fly"));
    EXPECT_TRUE(a->HasState("Idle"));
}

TEST_F(AnimatorTest, PlayInsideAFrameCountsFromTheNextFrame) {
    // Calls Play from Update, in the middle of a tick, and only once, since repeating it would
    // keep restarting the state.
    struct Player : Component {
        Animator* animator = nullptr;
        bool played = false;
        void Update() override {
            if (!played) animator->Play("Idle");
            played = true;
        }
    };
    Animator* a = Make();
    a->gameObject().AddComponent<Player>()->animator = a;
    engine.Tick(test::kFrame);
    // The tick in which Play happened adds no time, so the first picture gets its full six ticks.
    EXPECT_EQ(a->normalizedTime(), 0.0f);
    engine.RunFrames(6, test::kFrame);
    EXPECT_EQ(a->currentFrame(), 1);
}

TEST_F(AnimatorTest, CrossFadeRaisesIsBlendingForItsWindow) {
    Animator* a = Make();
    engine.Tick(test::kFrame);
    // The state changes at once; only the flag lasts for the window. 0.25 s is 15 ticks, and the
    // checks at 14 and 16 avoid depending on rounding at the exact border.
    a->CrossFade("Dead", 0.25f);
    EXPECT_TRUE(a->isBlending);
    EXPECT_TRUE(a->IsPlaying("Dead"));
    engine.RunFrames(14, test::kFrame);
    EXPECT_TRUE(a->isBlending);
    engine.RunFrames(2, test::kFrame);
    EXPECT_FALSE(a->isBlending);
    // A plain Play ends a running window at once.
    a->CrossFade("Idle", 1);
    a->Play("Dead");
    EXPECT_FALSE(a->isBlending);
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileFrozen) {
    Animator* scaled = Make();
    // Saved now because the next Make redirects the shared pointer to its own renderer.
    SpriteRenderer* scaledSprite = sprite;
    Animator* unscaled = Make();
    unscaled->useUnscaledTime = true;
    engine.Tick(test::kFrame);
    Time::timeScale = 0;
    engine.RunFrames(12, test::kFrame);
    EXPECT_EQ(scaled->currentFrame(), 0);
    EXPECT_EQ(scaledSprite->sprite, "Textures/Test/Idle/0");
    EXPECT_EQ(unscaled->currentFrame(), 2);
}

TEST_F(AnimatorTest, TemplateFieldsDrivePictureWidgetsToo) {
    res.dir.Write("Prefabs/Test/Animated.json", R"({
        "name": "Animated",
        "components": [
            {"type": "Animator", "controller": "Animations/Test/Unit", "playOnStart": "Dead",
             "speed": 0.5, "useUnscaledTime": true}
        ],
        "children": [ {"name": "View", "components": [ {"type": "Picture"} ]} ]
    })");
    // The animator sits on the root and the Picture on a child, so the target is searched for
    // below the animator's own object. playOnStart takes precedence over the controller's default
    // "Idle".
    GameObject* obj = engine.Instantiate(Resources::LoadTemplate("Prefabs/Test/Animated"));
    ASSERT_NE(obj, nullptr);
    auto* a = obj->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 0.5f);
    EXPECT_TRUE(a->useUnscaledTime);
    engine.Tick(test::kFrame);
    EXPECT_EQ(a->currentState(), "Dead");
    auto* pic = obj->GetComponentInChildren<Picture>();
    EXPECT_EQ(pic->picture, "Textures/Test/Dead/a");
    engine.RunFrames(12, test::kFrame);  // 0.2 s at half speed: frame 1
    EXPECT_EQ(pic->picture, "Textures/Test/Dead/b");
}

TEST_F(AnimatorTest, BadDocumentsLogOnceNamingThePathAndLeaveTheAnimatorIdle) {
    res.dir.Write("Animations/Test/BadName.json",
                  R"({"states": [{"name": "Idle", "frames": "Textures/Test/Dead"}]})");
    res.dir.Write("Animations/Test/NoPicture.json",
                  R"({"states": [{"name": "Idle", "frames": ["Textures/Test/Missing/0"]}]})");
    struct Case {
        const char* controller;
        const char* mustMention;
    };
    const Case cases[] = {
        {"Animations/Test/Nowhere", "Animations/Test/Nowhere"},
        {"Animations/Test/BadName", "'a'"},  // picture names must be frame numbers
        {"Animations/Test/NoPicture", "Textures/Test/Missing/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // A fresh capture for each case, created before the animator so that nothing logged while
        // loading is missed.
        LogCapture log;
        Animator* a = Make(c.controller);
        engine.RunFrames(3, test::kFrame);
        // Asks for a state after the load has failed. The counts below must remain at 1, so
        // neither this call nor the later ticks may report the same document again.
        a->Play("Idle");
        engine.RunFrames(3, test::kFrame);
        EXPECT_EQ(log.Count(c.mustMention), 1);
        EXPECT_EQ(log.Count(c.controller), 1);
        EXPECT_EQ(a->currentState(), "");
        EXPECT_FALSE(a->LoadController());
        EXPECT_EQ(sprite->sprite, "");
    }
}
