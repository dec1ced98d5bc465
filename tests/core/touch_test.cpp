/*
 * Drives TouchController with simulated pointer input in a small scene and checks the exact order
 * of touch messages, callbacks and converted pointer positions. The fixture holds an engine, a
 * battle camera and an interface camera 5000 units apart, and one shared log. A test queues input
 * with PressAt, MoveTo or ReleaseAt, and the next engine Tick turns it into messages. A TouchProbe
 * on the touched object appends these to the log, while callbacks write to the same log or to a
 * list of their own. The cameras sit in static members of TouchController, so the constructor
 * assigns them anew for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreComponents.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Logs every touch message its object receives as "<message>:<object>".
struct TouchProbe : Component {
    // Must be set before the first message arrives, because OnMessage writes through it without a
    // check; MakeTarget does so right after adding the probe.
    std::vector<std::string>* log = nullptr;
    // Optional hook that runs after the OnTouchIn line is logged, so a test can look at the
    // controller's state in the middle of a dispatch.
    std::function<void()> onTouchIn;
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        if (name == "OnTriggerEnter2D") {
            // An argument that holds no collider leaves no log line, yet the message still counts
            // as handled.
            if (auto* other = ArgAs<Collider2D*>(arg))
                log->push_back("trigger:" + gameObject().name + ">" + other->gameObject().name);
            return true;
        }
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test: "OnTouching" passes, while other messages are reported as not handled.
        if (name.rfind("OnTouch", 0) != 0) return false;
        log->push_back(std::string(name) + ":" + gameObject().name);
        if (name == "OnTouchIn" && onTouchIn) onTouchIn();
        return true;
    }
};

// Has no behaviour; it gives a subscription an owner whose lifetime a test can control.
struct Owner : Component {};

// The screen point that maps to each camera's own position: world (0, 0) for the battle camera and
// (5000, 0) for the interface camera.
constexpr Vec2 kCentre{640, 360};

class TouchTest : public ::testing::Test {
  protected:
    TouchTest() {
        Master::ResetForTests();
        RegisterCoreComponents();
        touch = engine.CreateObject("Touch")->AddComponent<TouchController>();
        // Battle world: 100 design pixels per unit, centred on the origin.
        TouchController::battleCamera = MakeCamera("BattleCamera", {0, 0, -10}, 3.6f);
        // Interface world: one unit per design pixel, far away from the battle.
        TouchController::gameplayUICamera = MakeCamera("GameplayUICamera", {5000, 0, -10}, 360);
    }
    // The body runs before the members are destroyed, so Master is reset while the engine and its
    // objects still exist.
    ~TouchTest() override { Master::ResetForTests(); }

    // The orthographic size is half the visible height in world units. On a screen 720 pixels
    // high, 3.6 gives 720 / 7.2 = 100 pixels per unit, and 360 gives one pixel per unit.
    Camera* MakeCamera(const char* name, Vec3 position, float orthographicSize) {
        GameObject* o = engine.CreateObject(name);
        o->transform().localPosition = position;
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = orthographicSize;
        return cam;
    }
    // The size is in world units, so the default 1 by 1 box covers 100 by 100 pixels through the
    // battle camera but a single pixel through an interface camera.
    GameObject* MakeTarget(const std::string& name, Vec2 world, Vec2 size = {1, 1}) {
        GameObject* o = engine.CreateObject(name);
        o->transform().localPosition = Vec3(world);
        o->AddComponent<BoxCollider2D>()->size = size;
        o->AddComponent<TouchProbe>()->log = &log;
        return o;
    }
    // Press and release are both queued before the one Tick, so the controller meets a whole tap
    // within a single frame.
    void Tap(Vec2 screen) {
        engine.input().PressAt(screen);
        engine.input().ReleaseAt(screen);
        engine.Tick(test::kFrame);
    }
    std::vector<std::string> Names(const std::vector<Ref<GameObject>>& list) {
        std::vector<std::string> out;
        // A reference to a destroyed object reads empty; the placeholder turns it into a visible
        // mismatch instead of a null dereference.
        for (auto& r : list) out.push_back(r ? r->name : "<gone>");
        return out;
    }

    // Members are destroyed in reverse order of declaration, so the log has to stay above the
    // engine: the probes keep a raw pointer to it.
    std::vector<std::string> log;  // outlives the engine
    Engine engine;
    TouchController* touch = nullptr;
};

}  // namespace

TEST_F(TouchTest, TapInOneFrameDispatchesTouchingThenInThenUpEachBeforeItsCallbacks) {
    MakeTarget("Card", {0, 0});
    Owner* owner = engine.CreateObject("Owner")->AddComponent<Owner>();
    touch->AddTouchEvent(
        TouchType::Touching, [&] { log.push_back("cb:Touching"); }, owner);
    touch->AddTouchEvent(
        TouchType::TouchIn, [&] { log.push_back("cb:TouchIn"); }, owner);
    touch->AddTouchEvent(
        TouchType::TouchUp, [&] { log.push_back("cb:TouchUp"); }, owner);
    engine.Tick(test::kFrame);  // Start
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"OnTouching:Card", "cb:Touching", "OnTouchIn:Card",
                                             "cb:TouchIn", "OnTouchUp:Card", "cb:TouchUp"}));
    // The flag still reads true after the frame that held the release; it drops in the next frame,
    // which has no input.
    EXPECT_TRUE(touch->isTouching);

    log.clear();
    engine.Tick(test::kFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(touch->isTouching);

    // Holding: down, then touching every frame, then up.
    engine.input().PressAt(kCentre);
    // The first of these frames logs Touching and TouchIn, the second Touching alone. The release
    // frame then adds TouchUp without another Touching.
    engine.Tick(test::kFrame);
    engine.Tick(test::kFrame);
    engine.input().ReleaseAt(kCentre);
    engine.Tick(test::kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"OnTouching:Card", "cb:Touching", "OnTouchIn:Card",
                                             "cb:TouchIn", "OnTouching:Card", "cb:Touching",
                                             "OnTouchUp:Card", "cb:TouchUp"}));
}

// A quick flick: the press and the first move off the card arrive within one frame. The press
// is still seen on the card, and the release ends the touch where it happened.
TEST_F(TouchTest, APressMovedOffInTheSameFrameStillLandsWhereItWasPressed) {
    // The card reaches 0.5 units, or 50 pixels, from the centre, so a move of 300 by 200 pixels
    // ends well outside it.
    MakeTarget("Card", {0, 0});
    engine.Tick(test::kFrame);  // Start
    engine.input().PressAt(kCentre);
    engine.input().MoveTo({kCentre.x + 300, kCentre.y + 200});
    engine.input().MoveTo({kCentre.x + 400, kCentre.y + 250});
    // This frame consumes the press and leaves the moves queued, which is why the card is still
    // hit.
    engine.Tick(test::kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"OnTouching:Card", "OnTouchIn:Card"}));
    engine.Tick(test::kFrame);  // the moves
    // Both queued moves are taken in one frame, and the last of them decides the position.
    EXPECT_EQ(engine.input().mousePosition().x, kCentre.x + 400);
    EXPECT_TRUE(engine.input().GetMouseButton());

    log.clear();
    engine.input().ReleaseAt({kCentre.x + 400, kCentre.y + 250});
    // The release and this move are queued together. The frame must judge the release by its own
    // position, or the card would wrongly get an OnTouchUp.
    engine.input().MoveTo(kCentre);  // the pointer comes back over the card after letting go
    engine.Tick(test::kFrame);
    EXPECT_TRUE(engine.input().GetMouseButtonUp());
    EXPECT_EQ(log, std::vector<std::string>{}) << "the release was off the card";
}

TEST_F(TouchTest, BlockersStopEverythingButUnblockableObjects) {
    enum class Blocker { None, Active, Inactive, InactiveParent };
    struct Case {
        Blocker blocker;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Blocker::None, {"OnTouchIn:Card", "OnTouchIn:Pinned"}},
        {Blocker::Active, {"OnTouchIn:Pinned"}},
        {Blocker::Inactive, {"OnTouchIn:Card", "OnTouchIn:Pinned"}},
        {Blocker::InactiveParent, {"OnTouchIn:Card", "OnTouchIn:Pinned"}},
    };
    // The cases share one engine, so each builds its own objects and removes them at the end.
    for (const Case& c : cases) {
        Ref<GameObject> card(MakeTarget("Card", {0, 0}));
        // Shifted by 0.2, the box spans -0.3 to 0.7 in x and still lies under the centre together
        // with the card.
        Ref<GameObject> pinned(MakeTarget("Pinned", {0.2f, 0}));
        pinned->tag = "CanNotBeBlockTouch";
        Ref<GameObject> parent(engine.CreateObject("Dialog"));
        if (c.blocker != Blocker::None) {
            // Placed in the interface world, it fills the 1280 by 720 view of the interface camera
            // and is out of the battle camera's sight. Blocking therefore has to work across
            // cameras. Apart from its name it is an ordinary target.
            GameObject* blocker = MakeTarget("DialogBlockTouchPanel", {5000, 0}, {1280, 720});
            blocker->transform().SetParent(&parent->transform());
            if (c.blocker == Blocker::Inactive) blocker->SetActive(false);
            if (c.blocker == Blocker::InactiveParent) parent->SetActive(false);
        }
        engine.Tick(test::kFrame);
        log.clear();
        engine.input().PressAt(kCentre);
        engine.Tick(test::kFrame);
        std::vector<std::string> got;
        // The blocker and the targets log other touch messages too; the comparison needs just the
        // TouchIn lines.
        for (auto& l : log)
            if (l.rfind("OnTouchIn:", 0) == 0) got.push_back(l);
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.blocker);

        engine.input().ReleaseAt(kCentre);
        engine.Destroy(card.Get());
        engine.Destroy(pinned.Get());
        // The blocker is a child of this object and gets no clean-up of its own.
        engine.Destroy(parent.Get());
        // Processes the release and the destructions, so that the next case starts with the finger
        // up.
        engine.Tick(test::kFrame);
    }
}

TEST_F(TouchTest, DialogBlockerInDesignPixelsBlocksTheBattleWithoutTouchingIt) {
    // A battle enemy at world (0, 0), and a dialog whose full-screen blocker, in design pixels,
    // covers the same numbers; the menu camera looks at the dialog there.
    GameObject* battle = engine.CreateObject("Battle Root");
    // Under this scale the 60 by 100 collider measures 0.6 by 1 world units, which is again 60 by
    // 100 pixels through the battle camera.
    battle->transform().localScale = {0.01f, 0.01f, 1};
    GameObject* enemy = MakeTarget("Enemy", {0, 0}, {60, 100});
    enemy->transform().SetParent(&battle->transform(), false);
    enemy->SetLayerByName("Gameplay");
    TouchController::menuUICamera = MakeCamera("MenuCamera", {0, 0, -10}, 360);
    // Clears the log first, so the result holds what this one tap's frame logged and nothing from
    // earlier frames.
    auto tapIns = [&] {
        log.clear();
        Tap(kCentre);
        std::vector<std::string> got;
        for (auto& l : log)
            if (l.rfind("OnTouchIn:", 0) == 0 || l.rfind("trigger:", 0) == 0) got.push_back(l);
        return got;
    };
    EXPECT_EQ(tapIns(), std::vector<std::string>{"OnTouchIn:Enemy"});

    GameObject* dialog = engine.CreateObject("Dialog Root");
    // Spans -1280 to 1280 by -720 to 720 around the origin, so in raw world numbers it also covers
    // the enemy.
    GameObject* blocker = MakeTarget("BlockTouch", {0, 0}, {2560, 1440});
    blocker->transform().SetParent(&dialog->transform());
    blocker->SetLayerByName("Dialog");
    engine.RunFrames(2);
    EXPECT_EQ(tapIns(), std::vector<std::string>{});  // blocked, and no entry either way

    engine.Destroy(dialog);
    engine.Tick(test::kFrame);
    // With the blocker gone the same tap reaches the enemy again, so no blocked state is left
    // behind.
    EXPECT_EQ(tapIns(), std::vector<std::string>{"OnTouchIn:Enemy"});
}

TEST_F(TouchTest, ObjectsUnderTheFingerInCameraOrderWithoutDuplicates) {
    MakeTarget("Near", {0, 0});
    MakeTarget("Panel", {5000, 0}, {200, 200});
    // The menu camera sees the battle world too: what it hits again is listed once.
    TouchController::menuUICamera = MakeCamera("MenuCamera", {0, 0, -10}, 3.6f);
    engine.input().MoveTo(kCentre);
    engine.Tick(test::kFrame);
    // Near comes first although Panel is also under the pointer, and it appears once although two
    // cameras see it.
    EXPECT_EQ(Names(touch->GetGameObjectAtMousePosition()),
              (std::vector<std::string>{"Near", "Panel"}));

    // A camera of a destroyed scene reads empty and is skipped.
    engine.Destroy(&TouchController::battleCamera->gameObject());
    engine.Destroy(&TouchController::menuUICamera->gameObject());
    engine.Tick(test::kFrame);
    // Near still exists, but both cameras that could see it are gone; Panel is found through the
    // interface camera alone.
    EXPECT_EQ(Names(touch->GetGameObjectAtMousePosition()), (std::vector<std::string>{"Panel"}));

    // Away from every collider.
    engine.input().MoveTo({10, 10});
    engine.Tick(test::kFrame);
    // The pointer maps to (-6.3, -3.5) in the battle world and to x = 5000 - 630 = 4370 in the
    // interface world, left of the panel's edge at 4900.
    EXPECT_TRUE(touch->GetGameObjectAtMousePosition().empty());
}

TEST_F(TouchTest, PositionsRefreshAfterDispatchAndMenuCameraWinsForInterface) {
    TouchController::menuUICamera = MakeCamera("MenuCamera", {-5000, 0, -10}, 360);
    GameObject* target = MakeTarget("Target", {2, 0});
    // Filled by the hook below, which reads the controller's public position while the message is
    // being delivered.
    Vec3 seenDuringDispatch;
    target->GetComponent<TouchProbe>()->onTouchIn = [&] {
        seenDuringDispatch = touch->mousePositionGameplay;
    };

    engine.input().MoveTo({740, 360});
    engine.Tick(test::kFrame);
    // (740 - 640) / 100 = 1 for the battle. For the interface the menu camera at -5000 is used,
    // which gives -5000 + 100 = -4900.
    EXPECT_FLOAT_EQ(touch->mousePositionGameplay.x, 1.0f);
    EXPECT_FLOAT_EQ(touch->mousePositionUI.x, -4900.0f);

    engine.input().PressAt({840, 380});
    engine.Tick(test::kFrame);
    // The press is at battle position (2, 0.2), inside the target, although the public position
    // still holds the old value during dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"OnTouching:Target", "OnTouchIn:Target"}));
    EXPECT_FLOAT_EQ(seenDuringDispatch.x, 1.0f);  // the previous frame's position
    EXPECT_FLOAT_EQ(touch->mousePositionGameplay.x, 2.0f);
    EXPECT_FLOAT_EQ(touch->mousePositionGameplay.y, 0.2f);
    EXPECT_FLOAT_EQ(touch->mousePositionUI.x, -4800.0f);
    EXPECT_FLOAT_EQ(touch->mousePositionUI.y, 20.0f);

    // Without the menu, the battle screen's camera converts.
    engine.Destroy(&TouchController::menuUICamera->gameObject());
    engine.Tick(test::kFrame);
    engine.Tick(test::kFrame);
    // The pointer is still at 840, so the interface camera gives 5000 + 200 = 5200.
    EXPECT_FLOAT_EQ(touch->mousePositionUI.x, 5200.0f);
}

TEST_F(TouchTest, SubscribersAreHeldOncePerOwnerAndDieWithIt) {
    Owner* a = engine.CreateObject("A")->AddComponent<Owner>();
    // Held by reference because the test destroys this object later while its callback is still
    // registered.
    Ref<GameObject> bObj(engine.CreateObject("B"));
    Owner* b = bObj->AddComponent<Owner>();
    Owner* c = engine.CreateObject("C")->AddComponent<Owner>();
    std::vector<std::string> calls;
    touch->AddTouchEvent(
        TouchType::TouchUp, [&] { calls.push_back("a"); }, a);
    touch->AddTouchEvent(
        TouchType::TouchUp, [&] { calls.push_back("a-again"); }, a);  // ignored
    touch->AddTouchEvent(
        TouchType::TouchUp, [&] { calls.push_back("b"); }, b);
    touch->AddTouchEvent(
        TouchType::TouchUp,
        [&] {
            calls.push_back("c");
            // Re-entrant changes: a removal takes effect at once, an addition next time.
            touch->RemoveTouchEvent(TouchType::TouchUp, a);
            // Accepted because the removal just before has already freed the owner's place;
            // otherwise it would be ignored as a second entry for the same owner.
            touch->AddTouchEvent(
                TouchType::TouchUp, [&] { calls.push_back("a-late"); }, a);
        },
        c);
    touch->AddTouchEvent(
        static_cast<TouchType>(7), [&] { calls.push_back("bad"); }, a);
    touch->AddTouchEvent(
        TouchType::TouchIn, [&] { calls.push_back("no-owner"); }, nullptr);
    touch->AddTouchEvent(TouchType::TouchIn, nullptr, c);  // an empty callback is held but not run
    // The three are a, b and c: the repeated owner adds nothing. The out-of-range type and the
    // null owner are dropped too, so TouchIn holds just the empty callback of c.
    EXPECT_EQ(touch->TouchUpEvents().size(), 3u);
    EXPECT_EQ(touch->TouchInEvents().size(), 1u);
    EXPECT_TRUE(touch->HasTouchEvent(TouchType::TouchUp, a));
    EXPECT_FALSE(touch->HasTouchEvent(TouchType::Touching, a));

    engine.Tick(test::kFrame);
    // No object lies under the pointer here, so this also shows that callbacks run without a
    // touched target.
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

    // b is destroyed without unsubscribing: its callback is skipped and dropped.
    touch->RemoveTouchEvent(TouchType::TouchUp, c);
    // With c unsubscribed just before, the next tap cannot replace a's late callback again.
    engine.Destroy(bObj.Get());
    engine.Tick(test::kFrame);
    calls.clear();
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-late"}));
    // Just a's entry is left, so b's was removed from the list and not merely passed over.
    EXPECT_EQ(touch->TouchUpEvents().size(), 1u);
}
