/*
 * Drives MoveObject through a real Engine in fixed frames and compares position, rotation and
 * scale with values worked out from the frame length. The fixture builds an engine with a Master
 * for each test, and Make hands out an object whose fields the test sets before its first frame.
 * Engine time advances through Tick and RunFrames, so frame counts stand for seconds: 60 frames
 * make one. Some expectations allow one frame more than the plain duration, because a timer or
 * glide starts during the first frame.
 */
#include <gtest/gtest.h>

#include "core/Master.h"
#include "core/MoveObject.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// The step an object at moveSpeed 100 makes in one frame, so 60 of them add up to 1 unit.
constexpr float kDt = static_cast<float>(test::kFrame);

// googletest builds a new fixture for each test, so no scene object carries over; the static state
// behind Master has to be reset by hand.
class MoveObjectTest : public ::testing::Test {
  protected:
    // The reset comes first so that it cannot undo what adding the new Master sets up. The
    // template test depends on the registration, since its JSON names the component by a string.
    MoveObjectTest() {
        Master::ResetForTests();
        RegisterMoveObject();
        master = engine.CreateObject("Master")->AddComponent<Master>();
    }
    // This body runs before the members are destroyed, so Master is reset while the engine and its
    // objects still exist.
    ~MoveObjectTest() override { Master::ResetForTests(); }

    // The fields may be written after AddComponent because the object gets no frame before the
    // test's next Tick. The reversal time of 100 s equals 6000 frames, longer than any test here
    // runs.
    MoveObject* Make(Move move, float moveSpeed = 100) {
        auto* m = engine.CreateObject("Deco")->AddComponent<MoveObject>();
        m->move = move;
        m->moveSpeed = moveSpeed;
        m->timeToMoveReverse = 100;  // out of the way unless a test wants it
        return m;
    }
    Vec3 Pos(MoveObject* m) { return m->transform().localPosition; }

    Engine engine;
    // Owned by the engine. The flip chain test destroys its object, and the pointer must not be
    // used after that.
    Master* master = nullptr;
};

}  // namespace

// The flags choose the direction in the two loop modes; the plain modes go forward even with both
// flags false. The row turned by 90 degrees moves Horizontal along +y, which shows that the step
// follows the object's own axes.
TEST_F(MoveObjectTest, StepIsMoveSpeedTimesFrameTimeOverHundredAlongItsOwnAxes) {
    struct Case {
        Move move;
        bool right, up;
        float rotationZ;
        Vec3 perSecond;  // at moveSpeed 100
    };
    const Case cases[] = {
        {Move::Horizontal, false, false, 0, {1, 0, 0}},
        {Move::Vertical, false, false, 0, {0, 1, 0}},
        {Move::LoopHorizontal, true, false, 0, {1, 0, 0}},
        {Move::LoopHorizontal, false, false, 0, {-1, 0, 0}},
        {Move::LoopVertical, false, true, 0, {0, 1, 0}},
        {Move::LoopVertical, false, false, 0, {0, -1, 0}},
        {Move::Horizontal, false, false, 90, {0, 1, 0}},  // own x axis points up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "move " << static_cast<int>(c.move) << " rot " << c.rotationZ);
        MoveObject* m = Make(c.move);
        m->isMoveRight = c.right;
        m->isMoveUp = c.up;
        m->transform().localEulerAngles.z = c.rotationZ;
        // The very first frame already moves the object by a full step.
        engine.Tick(test::kFrame);
        Vec3 one = Pos(m);
        EXPECT_NEAR(one.x, c.perSecond.x * kDt, 1e-6f);
        EXPECT_NEAR(one.y, c.perSecond.y * kDt, 1e-6f);
        // Together with the single Tick this makes 60 frames, one second. The tolerance is wider
        // here because rounding errors add up over 60 float additions.
        engine.RunFrames(59, test::kFrame);
        EXPECT_NEAR(Pos(m).x, c.perSecond.x, 1e-4f);
        EXPECT_NEAR(Pos(m).y, c.perSecond.y, 1e-4f);
        engine.Destroy(&m->gameObject());
    }
    // Scaled time: a frozen game does not move, and isMove false rests.
    MoveObject* frozen = Make(Move::Horizontal);
    MoveObject* idle = Make(Move::Horizontal);
    idle->isMove = false;
    Time::timeScale = 0;
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(Pos(frozen).x, 0.0f);
    // With time running again, a zero for idle can only come from isMove. The frozen object was
    // checked before this line because it starts to move now.
    Time::timeScale = 1;
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(Pos(idle).x, 0.0f);
}

// Half a second is 30 frames, and the first flip comes one frame later than that. At one step a
// frame, x goes 31 steps right, 30 back to 1, then 30 right to 31 again.
TEST_F(MoveObjectTest, LoopHorizontalTurnsAroundEveryTimeToMoveReverse) {
    MoveObject* m = Make(Move::LoopHorizontal);
    m->isMoveRight = true;
    m->timeToMoveReverse = 0.5f;
    engine.RunFrames(31, test::kFrame);  // the flip lands after the 31st frame's movement
    EXPECT_NEAR(Pos(m).x, 31 * kDt, 1e-4f);
    EXPECT_FALSE(m->isMoveRight);
    EXPECT_TRUE(m->isMoveUp);  // both flags flip together
    engine.RunFrames(30, test::kFrame);
    EXPECT_NEAR(Pos(m).x, 1 * kDt, 1e-4f);
    EXPECT_TRUE(m->isMoveRight);
    EXPECT_FALSE(m->isMoveUp);
    engine.RunFrames(30, test::kFrame);
    EXPECT_NEAR(Pos(m).x, 31 * kDt, 1e-4f);
}

// A flip is a pending entry in the engine's scheduler. After 5 frames (about 0.083 s) the 0.2 s
// flip is still waiting, and 30 frames after the object is destroyed no entry may be left, neither
// the old one nor a successor.
TEST_F(MoveObjectTest, TheFlipChainEndsWithItsObjectAndNeedsMaster) {
    MoveObject* m = Make(Move::LoopHorizontal);
    m->timeToMoveReverse = 0.2f;
    engine.RunFrames(5, test::kFrame);
    EXPECT_EQ(engine.scheduler().PendingCount(), 1u);  // hosted by Master
    engine.Destroy(&m->gameObject());
    engine.RunFrames(30, test::kFrame);
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);

    // Without Master the flip is dropped; the movement itself still runs.
    engine.Destroy(&master->gameObject());
    // Lets the destruction of Master take effect before the next object starts.
    engine.Tick(test::kFrame);
    MoveObject* lone = Make(Move::LoopHorizontal);
    lone->timeToMoveReverse = 0.1f;
    lone->isMoveRight = true;
    engine.RunFrames(30, test::kFrame);
    // At 0.1 s, 30 frames would leave room for several flips. An unchanged flag and a full half
    // unit of travel to the right show that none took place.
    EXPECT_TRUE(lone->isMoveRight);
    EXPECT_NEAR(Pos(lone).x, 0.5f, 1e-4f);
}

TEST_F(MoveObjectTest, AutoDestroyAfterTimeToDestroy) {
    MoveObject* m = Make(Move::Horizontal, 0);
    m->isAutoDestroy = true;
    m->timeToDestroy = 1;
    // Reads empty once the object is destroyed, whereas m would dangle; so only obj is used after
    // the frames have run.
    Ref<GameObject> obj(&m->gameObject());
    // The lifetime of 1 s is 60 frames. The checks at 55 and 65 frames leave a margin of five on
    // both sides, so the exact frame of destruction is not fixed.
    engine.RunFrames(55, test::kFrame);
    EXPECT_TRUE(obj);
    engine.RunFrames(10, test::kFrame);
    EXPECT_FALSE(obj);
}

// With rotateSpeed 3, each frame turns by 3 * 1/60 * 20 = 1 degree, so 60 frames give 60 degrees
// on the chosen axis and 0 on the other two.
TEST_F(MoveObjectTest, RotationRateIsRotateSpeedTimesFrameTimeTimesTwenty) {
    const struct {
        RotateDirection axis;
        int index;
    } cases[] = {{RotateDirection::X, 0}, {RotateDirection::Y, 1}, {RotateDirection::Z, 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        MoveObject* m = Make(Move::Horizontal, 0);
        m->isRotation = true;
        m->rotateDirection = c.axis;
        m->rotateSpeed = 3;
        engine.RunFrames(60, test::kFrame);
        Vec3 e = m->transform().localEulerAngles;
        const float got[] = {e.x, e.y, e.z};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], i == c.index ? 60.0f : 0.0f, 1e-3f);
        engine.Destroy(&m->gameObject());
    }
}

TEST_F(MoveObjectTest, ToPositionGlidesToTheTargetOnceAndThenRests) {
    GameObject* target = engine.CreateObject("Target");
    target->transform().localPosition = {5, 2, 0};
    MoveObject* m = Make(Move::ToPosition);
    m->toPosition = Ref<GameObject>(target);
    m->timeToMoveToPosition = 1;
    m->transform().localPosition = {1, 0, 0};
    engine.Tick(test::kFrame);  // the glide starts in this frame's movement step
    EXPECT_TRUE(m->isMovingToPosition);
    EXPECT_EQ(Pos(m), Vec3(1, 0, 0));
    engine.RunFrames(30, test::kFrame);  // half way with the default ease
    // The glide covers x from 1 to 5, hence the offset of 1 and the factor of 4.
    EXPECT_NEAR(Pos(m).x, 1 + 4 * Evaluate(kDefaultEase, 0.5f), 1e-3f);
    engine.RunFrames(30, test::kFrame);
    // Exact equality: the glide must end on the target itself, not merely close to it.
    EXPECT_EQ(Pos(m), Vec3(5, 2, 0));
    target->transform().localPosition = {9, 9, 0};  // no second glide
    engine.RunFrames(60, test::kFrame);
    EXPECT_EQ(Pos(m), Vec3(5, 2, 0));
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// After the starting frame, 90 frames are 1.5 s, so the second repetition stands at 0.5, and 15
// more bring it to 0.75. The second check tells a restart from a glide running back, which would
// be at 0.25 by then.
TEST_F(MoveObjectTest, ToPositionLoopRestartsFromTheStartWithOutQuint) {
    GameObject* target = engine.CreateObject("Target");
    target->transform().localPosition = {4, 0, 0};
    MoveObject* m = Make(Move::ToPositionLoop);
    m->toPosition = Ref<GameObject>(target);
    m->timeToMoveToPosition = 1;
    engine.Tick(test::kFrame);
    engine.RunFrames(90, test::kFrame);  // 1.5 s of glide: the second repetition half way
    EXPECT_NEAR(Pos(m).x, 4 * Evaluate(Ease::OutQuint, 0.5f), 1e-3f);
    engine.RunFrames(15, test::kFrame);
    EXPECT_NEAR(Pos(m).x, 4 * Evaluate(Ease::OutQuint, 0.75f), 1e-3f);
    // A looping glide never finishes, so its tween stays active.
    EXPECT_EQ(Tween::ActiveCount(), 1u);
}

// No target is set. Only the first of the 30 frames moves the object, by one step, and
// isMovingToPosition stays true afterwards.
TEST_F(MoveObjectTest, ToPositionLoopFromStartTakesOneStepAndRests) {
    MoveObject* m = Make(Move::ToPositionLoopFromStart);
    engine.RunFrames(30, test::kFrame);
    EXPECT_TRUE(m->isMovingToPosition);
    EXPECT_NEAR(Pos(m).x, kDt, 1e-6f);
}

TEST_F(MoveObjectTest, PulseAlternatesBetweenMaxAndMinSize) {
    MoveObject* m = Make(Move::Horizontal, 0);
    m->isScale = true;
    m->maxSize = 2;
    m->minSize = 0.5f;
    m->time = 0.5f;
    const struct {
        int frames;
        // The expected size on all three axes. The first leg is checked after 31 frames and the
        // others after 30, as half a second is 30 frames plus one to start.
        float scale;
    } checks[] = {{31, 2}, {30, 0.5f}, {30, 2}, {30, 0.5f}};
    for (auto& c : checks) {
        engine.RunFrames(c.frames, test::kFrame);
        EXPECT_EQ(m->transform().localScale, Vec3(c.scale, c.scale, c.scale));
    }
    // The pulse would repeat for as long as the object lives, so destroying the object has to end
    // its tween too.
    engine.Destroy(&m->gameObject());
    engine.RunFrames(2, test::kFrame);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// Checks that JSON fields reach the component: the number 4 becomes ToPosition, 2 becomes the Z
// axis, and the string "End" resolves to the sibling object of that name.
TEST_F(MoveObjectTest, TemplateFieldsAreRegistered) {
    test::ScratchResources res;
    res.dir.Write("Prefabs/Test/Cloud.json", R"({
        "name": "Cloud",
        "children": [
            {"name": "Mover", "components": [ {"type": "MoveObject", "isMove": true, "move": 4,
                "moveSpeed": 50, "timeToMoveToPosition": 0.5, "toPosition": "End",
                "isRotation": true, "rotateDirection": 2, "rotateSpeed": 1,
                "isAutoDestroy": true, "timeToDestroy": 3, "isScale": false,
                "maxSize": 1.2, "minSize": 0.8, "time": 0.4, "timeToMoveReverse": 2,
                "isMoveRight": true, "isMoveUp": true, "isMovingToPosition": false} ]},
            {"name": "End", "position": [2, 3, 0]}
        ]
    })");
    GameObject* root = engine.Instantiate(Resources::LoadTemplate("Prefabs/Test/Cloud"));
    ASSERT_NE(root, nullptr);
    auto* m = root->transform().GetChild(0)->gameObject().GetComponent<MoveObject>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->move, Move::ToPosition);
    EXPECT_EQ(m->rotateDirection, RotateDirection::Z);
    ASSERT_TRUE(m->toPosition);
    EXPECT_EQ(m->toPosition->name, "End");
    EXPECT_EQ(m->maxSize, 1.2f);
    // The glide takes 0.5 s, about 31 frames with the starting one, so 40 are enough, and they
    // stay well below the 3 s after which the object destroys itself.
    engine.RunFrames(40, test::kFrame);
    EXPECT_EQ(m->transform().position(), Vec3(2, 3, 0));
}
