/*
 * Runs small scenes through an Engine and checks what 2D physics reports about them: contact
 * messages, ray and overlap queries, rigid body motion and fields read from templates. The contact
 * tests place boxes by their Transforms, tick the engine, then compare the strings a logging
 * component collected from the messages. Entries come from a tick with running time, so a move has
 * to be followed by a tick before the log is read. Queries go straight to Physics2D and see the
 * scene as it stands, which is why many of those tests don't tick at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Records contact entries (and Update calls, to see when entries arrive within a frame).
struct ContactLog : Component {
    std::vector<std::string> events;  // "trigger:<other>", "collision:<other>", "update"
    std::function<void(Collider2D*)> onEnter;
    // Overwritten by each collision entry, so it describes the latest one and keeps its default
    // value until a pair without triggers meets.
    Collision2D lastCollision;
    bool logUpdates = false;

    void Update() override {
        if (logUpdates) events.push_back("update");
    }
    // Returns true for the two entry messages and false for any other name. The event is pushed
    // before onEnter runs, so the log already holds the entry even when the handler destroys one
    // of the two sides.
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        if (name == "OnTriggerEnter2D") {
            auto* other = ArgAs<Collider2D*>(arg);
            events.push_back("trigger:" + (other ? other->gameObject().name : std::string("?")));
            if (onEnter) onEnter(other);
            return true;
        }
        if (name == "OnCollisionEnter2D") {
            lastCollision = ArgAs<Collision2D>(arg);
            events.push_back("collision:" +
                             (lastCollision.gameObject ? lastCollision.gameObject->name : "?"));
            if (onEnter) onEnter(lastCollision.collider);
            return true;
        }
        return false;
    }
    // Counts by prefix: "trigger" takes in entries with any partner, "trigger:B" those whose
    // partner's name begins with B. Searching backwards from position 0 can match only at the
    // start of the string.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

// The test framework builds a new fixture for each test, so each one starts with its own engine
// and none of the objects made by the test before it.
class PhysicsTest : public ::testing::Test {
  protected:
    Engine engine;

    // The position is local to the parent and the size is measured before scaling, so both shrink
    // under a scaled root. isTrigger keeps its default, and two boxes made this way report trigger
    // entries, not collisions.
    GameObject* Box(const std::string& name, Vec3 pos, Vec2 size = {1, 1},
                    GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->transform().localPosition = pos;
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    GameObject* Circle(const std::string& name, Vec3 pos, float radius) {
        GameObject* o = engine.CreateObject(name);
        o->transform().localPosition = pos;
        o->AddComponent<CircleCollider2D>()->radius = radius;
        return o;
    }
    // Keeps the order of the hits, so comparing the result with a list of names checks the sorting
    // as well as the set of objects found.
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name);
        return out;
    }
};

// ---------------------------------------------------------------- contact entries

TEST_F(PhysicsTest, TriggerEntryArrivesOnceAfterTheStepAndAgainAfterReentry) {
    // A covers x -0.5 .. 0.5 and B 4.5 .. 5.5, so the first tick must report nothing.
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {5, 0});
    auto* logA = a->AddComponent<ContactLog>();
    auto* logB = b->AddComponent<ContactLog>();
    logA->logUpdates = true;
    engine.Tick(test::kFrame);
    EXPECT_EQ(logB->events.size(), 0u);

    // Moved by its Transform into A: the entry comes with the next physics step, before Update.
    b->transform().localPosition = {0.5f, 0.2f, 0};
    // Drops the "update" logged by the first tick; the exact comparison below then sees one frame,
    // with the entry ahead of Update.
    logA->events.clear();
    engine.Tick(test::kFrame);
    EXPECT_EQ(logA->events, (std::vector<std::string>{"trigger:B", "update"}));
    EXPECT_EQ(logB->events, (std::vector<std::string>{"trigger:A"}));

    // Staying inside is not a new entry, also while it changes size (a pulsing tween).
    engine.RunFrames(3);
    // The scale goes from 1.1 to 1.4 while B stays centred at x 0.5, so the shapes change on each
    // tick but the overlap never breaks.
    for (int i = 1; i <= 4; ++i) {
        b->transform().localScale = {1 + 0.1f * i, 1 + 0.1f * i, 1};
        engine.Tick(test::kFrame);
    }
    EXPECT_EQ(logA->Count("trigger"), 1);
    EXPECT_EQ(logB->Count("trigger"), 1);

    // The pair has to be apart at one step before it can enter again. At scale 1.4 B's left edge
    // is 3 - 0.7 = 2.3, clear of A's right edge at 0.5; without the tick in between, B would go
    // from one overlap straight to another.
    b->transform().localPosition = {3, 0, 0};
    engine.Tick(test::kFrame);
    b->transform().localPosition = {-0.9f, 0, 0};
    engine.Tick(test::kFrame);
    EXPECT_EQ(logA->Count("trigger:B"), 2);
    EXPECT_EQ(logB->Count("trigger:A"), 2);
}

// One trigger flag on either side is enough to turn the entry into a trigger for both. Only when
// both flags are off do the two sides get a collision.
TEST(PhysicsEntries, KindFollowsTriggerFlags) {
    struct Case {
        bool aTrigger, bTrigger;
        const char* expectA;
    } cases[] = {
        {true, true, "trigger:B"},
        {true, false, "trigger:B"},
        {false, true, "trigger:B"},
        {false, false, "collision:B"},
    };
    for (const Case& c : cases) {
        // Each case has an engine of its own, destroyed at the end of the pass, so colliders from
        // one case can't meet those of the next.
        Engine local;
        GameObject* a = local.CreateObject("A");
        GameObject* b = local.CreateObject("B");
        a->AddComponent<BoxCollider2D>()->isTrigger = c.aTrigger;
        b->AddComponent<BoxCollider2D>()->isTrigger = c.bTrigger;
        b->transform().localPosition = {0.5f, 0, 0};
        // The logs go on before the first tick because the boxes already overlap: their single
        // entry comes with that tick.
        auto* logA = a->AddComponent<ContactLog>();
        auto* logB = b->AddComponent<ContactLog>();
        local.Tick(test::kFrame);
        EXPECT_EQ(logA->events, std::vector<std::string>{c.expectA}) << c.aTrigger << c.bTrigger;
        EXPECT_EQ(logB->events.size(), 1u);
        if (!c.aTrigger && !c.bTrigger) {
            // As seen by the receiver: collider is the other side, otherCollider its own.
            EXPECT_EQ(logA->lastCollision.gameObject, b);
            EXPECT_EQ(logA->lastCollision.collider, b->GetComponent<Collider2D>());
            EXPECT_EQ(logA->lastCollision.otherCollider, a->GetComponent<Collider2D>());
        }
    }
}

TEST_F(PhysicsTest, HandlersMayQueryAndAddCollidersDuringDelivery) {
    GameObject* a = Box("A", {0, 0});
    Box("B", {0.3f, 0});
    auto* log = a->AddComponent<ContactLog>();
    std::vector<std::string> seen;
    // Runs inside the delivery of A's entry. The new box must be visible to a query at once, with
    // no tick in between, and it sits at x 10 so that it can't add a second entry to A's log.
    log->onEnter = [&](Collider2D*) {
        Box("Spawned", {10, 0});
        seen = Names(Physics2D::OverlapPointAll({10, 0}));
    };
    engine.Tick(test::kFrame);
    EXPECT_EQ(seen, std::vector<std::string>{"Spawned"});
    EXPECT_EQ(log->Count("trigger"), 1);
}

TEST_F(PhysicsTest, ColliderRemovedByAHandlerGetsNoLaterEntriesOfTheSameStep) {
    // A bullet arrives on two enemies at once; it spends itself on the first.
    GameObject* bullet = Box("Bullet", {-5, 0}, {0.2f, 0.2f});
    GameObject* e1 = Box("E1", {0, 0});
    GameObject* e2 = Box("E2", {0.1f, 0});
    auto* bulletLog = bullet->AddComponent<ContactLog>();
    auto* log1 = e1->AddComponent<ContactLog>();
    auto* log2 = e2->AddComponent<ContactLog>();
    int hits = 0;
    bulletLog->onEnter = [&](Collider2D* other) {
        // Keeps the hit count to the two enemies by the first letter of their names.
        if (other->gameObject().name.rfind("E", 0) != 0) return;
        ++hits;
        // Removes the collider but leaves the object and its log alive, so a late entry would
        // still reach this handler and raise the count to 2.
        engine.Destroy(bullet->GetComponent<BoxCollider2D>());
    };
    engine.Tick(test::kFrame);  // E1 and E2 already touch: their entry comes first
    log1->events.clear();
    log2->events.clear();
    // The bullet now spans x -0.05 .. 0.15, inside both E1 (-0.5 .. 0.5) and E2 (-0.4 .. 0.6), so
    // both contacts begin in the same step and the first handler call has to cancel the other.
    bullet->transform().localPosition = {0.05f, 0, 0};
    engine.Tick(test::kFrame);
    EXPECT_EQ(hits, 1);
    // At most the enemy told before the bullet in that first contact heard of it.
    EXPECT_LE(log1->Count("trigger:Bullet") + log2->Count("trigger:Bullet"), 1);
    // The ray runs from x -5 to -1 and stops short of E1 at -0.5, so a hit could come only from
    // something left behind at the bullet's old place.
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {1, 0}, 4.0f).empty());
    engine.RunFrames(3);
    EXPECT_EQ(hits, 1);

    // A handler destroying the other side's whole object: later entries with it are dropped.
    GameObject* mine = Box("Mine", {20, 0});
    GameObject* z1 = Box("Z1", {30, 0});
    GameObject* z2 = Box("Z2", {40, 0});
    auto* mineLog = mine->AddComponent<ContactLog>();
    z1->AddComponent<ContactLog>();
    z2->AddComponent<ContactLog>();
    std::vector<std::string> blown;
    mineLog->onEnter = [&](Collider2D* other) {
        blown.push_back(other->gameObject().name);
        engine.Destroy(mine);
    };
    // Lets a step pass with all three apart, so the moves below give Mine two new contacts in one
    // step.
    engine.Tick(test::kFrame);
    z1->transform().localPosition = {20.2f, 0, 0};
    z2->transform().localPosition = {19.8f, 0, 0};
    engine.Tick(test::kFrame);
    EXPECT_EQ(blown.size(), 1u);
    engine.RunFrames(2);
    EXPECT_EQ(engine.Find("Mine"), nullptr);
    // The point lies inside Z1 (19.7 .. 20.7) and Z2 (19.3 .. 20.3). Mine was centred on it and
    // would be listed first if its collider were still there.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({20, 0})), (std::vector<std::string>{"Z1", "Z2"}));
}

TEST_F(PhysicsTest, DeactivatedDisabledOrDestroyedCollidersLeaveTheWorld) {
    GameObject* target = Box("Target", {2, 0});
    GameObject* behind = Box("Behind", {4, 0});
    // Casts again on each call, so each check sees the scene after the change just made. The
    // result converts to false when nothing is hit.
    auto first = [] { return Physics2D::Raycast({0, 0}, {1, 0}); };
    ASSERT_TRUE(first());
    EXPECT_EQ(&first().collider->gameObject(), target);
    EXPECT_EQ(Physics2D::Instance().BodyCount(), 2);

    target->SetActive(false);
    // The query skips the inactive box before any tick has run; the body count is read after one.
    EXPECT_EQ(&first().collider->gameObject(), behind);
    engine.Tick(test::kFrame);
    EXPECT_EQ(Physics2D::Instance().BodyCount(), 1);

    // Re-activation adds it back, and an overlapping partner sees a fresh entry.
    auto* log = behind->AddComponent<ContactLog>();
    // Moved while inactive. Target comes back covering x 4 .. 5, over Behind's 3.5 .. 4.5, so the
    // next step finds an overlap that wasn't there before.
    target->transform().localPosition = {4.5f, 0, 0};
    target->SetActive(true);
    engine.Tick(test::kFrame);
    EXPECT_EQ(log->events, std::vector<std::string>{"trigger:Target"});
    EXPECT_EQ(&first().collider->gameObject(), behind);  // Behind starts at 3.5, Target at 4

    // Deactivating a parent takes the children out too.
    GameObject* parent = engine.CreateObject("Parent");
    Box("Child", {1, 0}, {1, 1}, parent);
    EXPECT_EQ(first().collider->gameObject().name, "Child");
    parent->SetActive(false);
    EXPECT_EQ(&first().collider->gameObject(), behind);
    // The parent is active again here so that the enabled flag below is the one thing keeping
    // Child, the nearest box, out of the ray's way.
    parent->SetActive(true);

    parent->GetComponentInChildren<BoxCollider2D>()->enabled = false;
    EXPECT_EQ(&first().collider->gameObject(), behind);

    engine.Destroy(behind->GetComponent<BoxCollider2D>());
    EXPECT_EQ(&first().collider->gameObject(), target);
    // The ray must miss right after Destroy, before the tick, and still miss after it. The final
    // count of 0 also shows that Child's disabled collider holds no body.
    engine.Destroy(target);
    EXPECT_FALSE(first());
    engine.Tick(test::kFrame);
    EXPECT_FALSE(first());
    EXPECT_EQ(Physics2D::Instance().BodyCount(), 0);
}

TEST_F(PhysicsTest, FrozenTimeStepsNothingButQueriesFollowTransforms) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {5, 0});
    auto* log = a->AddComponent<ContactLog>();
    engine.Tick(test::kFrame);
    Time::timeScale = 0;
    // B moves onto A while time stands still. The overlap is held back, not lost: it is reported
    // by the first step after time runs again.
    b->transform().localPosition = {0.5f, 0, 0};
    engine.RunFrames(3);
    EXPECT_TRUE(log->events.empty());
    // x 0.8 is inside B's new place (0 .. 1) and outside A (-0.5 .. 0.5), so B alone is the right
    // answer.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.8f, 0})), std::vector<std::string>{"B"});
    Time::timeScale = 1;
    engine.Tick(test::kFrame);
    EXPECT_EQ(log->events, std::vector<std::string>{"trigger:B"});
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsTest, RaycastAllOrdersByDistanceAndFiltersLayers) {
    const int gameplay = Layers::Index("Gameplay");
    // Created out of distance order, so a result in creation order would fail the comparison
    // below.
    Box("X6", {6, 0})->layer = gameplay;
    Box("X2", {2, 0})->layer = gameplay;
    Box("X4", {4, 0});
    Box("Ignored", {3, 0})->layer = Layers::Index("Ignore Raycast");
    Box("Off", {3, 5});

    // With direction (2, 0) the distances must still be in world units: X2's near face is at 2 -
    // 0.5 = 1.5, not half of that.
    auto all = Physics2D::RaycastAll({0, 0}, {2, 0});  // the direction need not be unit length
    ASSERT_EQ(Names(all), (std::vector<std::string>{"X2", "X4", "X6"}));
    EXPECT_NEAR(all[0].distance, 1.5f, 1e-4);
    EXPECT_NEAR(all[1].point.x, 3.5f, 1e-4);
    EXPECT_NEAR(all[2].normal.x, -1.0f, 1e-4);
    EXPECT_EQ(all[0].fraction, 0.0f);  // unlimited

    // The near faces are at 1.5 (X2), 2.5 (Ignored), 3.5 (X4) and 5.5 (X6). A limit of 3.6
    // therefore takes in X4 but not X6, and an origin at 4.2 lies inside X4, which ends at 4.5.
    // Ignored shows up only with the mask of all layers, as the default mask leaves its layer out.
    struct Case {
        const char* what;
        Vec2 origin, dir;
        float distance;
        uint32_t mask;
        std::vector<std::string> expect;
    } cases[] = {
        {"layer mask", {0, 0}, {1, 0}, INFINITY, 1u << gameplay, {"X2", "X6"}},
        {"all layers", {0, 0}, {1, 0}, INFINITY, Layers::kAll, {"X2", "Ignored", "X4", "X6"}},
        {"limited distance", {0, 0}, {1, 0}, 3.6f, Physics2D::kDefaultRaycastLayers, {"X2", "X4"}},
        {"backwards", {5, 0}, {-1, 0}, INFINITY, Physics2D::kDefaultRaycastLayers, {"X4", "X2"}},
        {"starting inside",
         {4.2f, 0},
         {1, 0},
         INFINITY,
         Physics2D::kDefaultRaycastLayers,
         {"X4", "X6"}},
        {"zero direction", {0, 0}, {0, 0}, INFINITY, Layers::kAll, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Physics2D::RaycastAll(c.origin, c.dir, c.distance, c.mask)), c.expect)
            << c.what;

    // A ray that starts inside a box reports it at distance 0 with a normal pointing back along
    // the ray, since no face was crossed.
    auto inside = Physics2D::RaycastAll({4.2f, 0}, {1, 0});
    EXPECT_EQ(inside[0].distance, 0.0f);
    EXPECT_EQ(inside[0].normal, Vec2(-1, 0));
    // With a finite limit the fraction is distance over limit: X4 at 3.5 of 3.6.
    EXPECT_NEAR(Physics2D::RaycastAll({0, 0}, {1, 0}, 3.6f)[1].fraction, 3.5f / 3.6f, 1e-4);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject().name, "X2");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 2.0f));
}

TEST_F(PhysicsTest, QueriesSeeObjectsWhereTheyAreNow) {
    GameObject* o = Box("Mover", {10, 0});
    // Gives physics a step with the box at x 10, so the queries below would fail if they answered
    // from the last step instead of the Transform.
    engine.Tick(test::kFrame);
    o->transform().localPosition = {2, 0, 0};
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5.0f)),
              std::vector<std::string>{"Mover"});

    // Size, scale and spin changes count too.
    o->GetComponent<BoxCollider2D>()->size = {4, 1};
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 0.0f, 1e-4);  // now spans 0 .. 4
    // The scale halves the width of 4 to 2, so the box covers x 1 .. 3 and the ray first meets it
    // at 1.
    o->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 1.0f, 1e-4);
    o->transform().localEulerAngles.z = 90;  // 2 x 0.5 across the ray now: starts at 1.75
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 1.75f, 1e-4);
}

TEST_F(PhysicsTest, CollidersUnderAScaledRootUseWorldUnits) {
    // The battle frame: scale 0.01, so a 100 x 100 box is one world unit.
    GameObject* root = engine.CreateObject("Battle Root");
    root->transform().localScale = {0.01f, 0.01f, 1};
    // In world units this is a 1 x 1 box centred at (3, 2), reaching 2.5 .. 3.5 in x and 1.5 ..
    // 2.5 in y.
    GameObject* unit = Box("Unit", {300, 200}, {100, 100}, root);
    auto* circle = engine.CreateObject("Blast", root)->AddComponent<CircleCollider2D>();
    circle->transform().localPosition = {600, 200, 0};
    circle->radius = 50;
    // The offset scales with the root too: the centre is at y (200 + 100) * 0.01 = 3 and the
    // radius 0.5. Without the offset the circle would hold (6, 2.4) and not (6, 3.4), the reverse
    // of what is checked below.
    circle->offset = {0, 100};

    Bounds2D b = unit->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.min.x, 2.5f, 1e-4);
    EXPECT_NEAR(b.max.y, 2.5f, 1e-4);
    EXPECT_TRUE(circle->OverlapPoint({6, 3.4f}));
    EXPECT_FALSE(circle->OverlapPoint({6, 2.4f}));
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({6, 3.4f})), std::vector<std::string>{"Blast"});
    // At y 2 the ray passes under the circle, whose lowest point is at 2.5.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 2}, {1, 0})), std::vector<std::string>{"Unit"});
}

TEST_F(PhysicsTest, GetRayIntersectionAllThroughAScreenPointOrdersByDepth) {
    GameObject* camObj = engine.CreateObject("Camera");
    camObj->transform().localPosition = {6.4f, 3.6f, -10};
    auto* cam = camObj->AddComponent<Camera>();

    // The camera is at z -10, so the distance along the ray is z + 10: Near 5, the group's two
    // boxes 8, Far 10. Ignored would come at 9 but for its layer, and BehindCamera lies behind the
    // origin.
    Box("Far", {3, 2, 0}, {2, 2});
    Box("Near", {3.5f, 2, -5}, {2, 2});
    Box("BehindCamera", {3, 2, -20}, {2, 2});
    Box("Elsewhere", {8, 2, 0});
    Box("Ignored", {3, 2, -1})->layer = Layers::Index("Ignore Raycast");
    // Two at the same depth come in tree order, not creation order.
    GameObject* group = engine.CreateObject("Group");
    group->transform().localPosition = {0, 0, -2};
    Box("Second", {3, 2, 0}, {1, 1}, group);
    // Created after Second but moved in front of it, so tree order and creation order differ.
    Box("First", {3, 2, 0}, {1, 1}, group)->transform().SetSiblingIndex(0);

    Ray ray = cam->ScreenPointToRay({300, 200});  // world (3, 2)
    EXPECT_NEAR(ray.origin.x, 3.0f, 1e-4);
    EXPECT_NEAR(ray.origin.z, -10.0f, 1e-4);
    auto hits = Physics2D::GetRayIntersectionAll(ray);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "First", "Second", "Far"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 5.0f, 1e-4);
    EXPECT_NEAR(hits[3].point.x, 3.0f, 1e-4);
    // A limit of 7 ends at z -3, past Near at -5 but before the group at -2.
    EXPECT_EQ(Names(Physics2D::GetRayIntersectionAll(ray, 7.0f)),
              (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(Physics2D::GetRayIntersectionAll(cam->ScreenPointToRay({1200, 700})).empty());

    // A slanted ray meets each collider plane at a different point.
    Ray slanted{{3, 2, -10}, {0.08f, 0, 1}};  // x 3.4 at Near, 3.64 at the group, 3.8 at Far
    // The group's boxes end at x 3.5, so the ray misses them at 3.64, while Far reaches to 4 and
    // is hit at 3.8.
    EXPECT_EQ(Names(Physics2D::GetRayIntersectionAll(slanted)),
              (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(PhysicsTest, OverlapCircleFiltersByLayer) {
    const uint32_t gameplay = Layers::Mask({"Gameplay"});
    // Against a radius of 2, Round's edge comes in to x -1.9 and Outside begins at y 2.5. Results
    // follow tree order, not nearness: OtherLayer touches the centre and is still listed last.
    Box("Inside", {1, 0})->layer = Layers::Index("Gameplay");
    Box("ReachingIn", {0, 2.2f})->layer = Layers::Index("Gameplay");  // box reaches y 1.7
    Circle("Round", {-2.4f, 0}, 0.5f)->layer = Layers::Index("Gameplay");
    Box("Outside", {0, 3})->layer = Layers::Index("Gameplay");
    Box("OtherLayer", {0.5f, 0});

    struct Case {
        Vec2 center;
        float radius;
        uint32_t mask;
        std::vector<std::string> expect;
    } cases[] = {
        {{0, 0}, 2.0f, gameplay, {"Inside", "ReachingIn", "Round"}},
        {{0, 0},
         2.0f,
         Physics2D::kDefaultRaycastLayers,
         {"Inside", "ReachingIn", "Round", "OtherLayer"}},
        {{0, 0}, 1.0f, gameplay, {"Inside"}},
        {{10, 10}, 1.0f, Layers::kAll, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll(c.center, c.radius, c.mask)), c.expect)
            << c.center.x << "," << c.center.y << " r " << c.radius;
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.0f, gameplay)->gameObject().name, "Inside");
    EXPECT_EQ(Physics2D::OverlapCircle({10, 10}, 1.0f), nullptr);
}

TEST_F(PhysicsTest, TiesGoInTreeOrderAfterSiblingsAreReordered) {
    // A stack at one point: a root with a child and grandchild, a second root, and a parent whose
    // children are reordered after their places were looked up.
    GameObject* a = Box("A", {0, 0});
    GameObject* a1 = Box("A1", {0, 0}, {1, 1}, a);
    Box("A1x", {0, 0}, {1, 1}, a1);
    GameObject* b = Box("B", {0, 0});
    std::vector<GameObject*> kids;
    for (const char* n : {"B0", "B1", "B2", "B3"}) kids.push_back(Box(n, {0, 0}, {1, 1}, b));
    const std::vector<std::string> before{"A", "A1", "A1x", "B", "B0", "B1", "B2", "B3"};
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), before);
    // The ray starts inside all eight boxes, so each distance is 0 and tree order alone decides.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})), before);  // all at distance 0

    // The first move gives B3, B0, B1, B2; putting B1 at index 3 then gives B3, B0, B2, B1. The
    // queries above have already used the old order, so a remembered order must be renewed.
    kids[3]->transform().SetSiblingIndex(0);
    kids[1]->transform().SetSiblingIndex(3);
    const std::vector<std::string> after{"A", "A1", "A1x", "B", "B3", "B0", "B2", "B1"};
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), after);
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0}, {1, 0}).collider->gameObject().name, "A");
    engine.Destroy(kids[0]);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)),
              (std::vector<std::string>{"A", "A1", "A1x", "B", "B3", "B2", "B1"}));
}

// ---------------------------------------------------------------- rigid bodies

TEST_F(PhysicsTest, RigidBodyFallsAndJumpsWithAnImpulse) {
    GameObject* o = Circle("Ball", {0, 10}, 0.25f);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->mass = 2;
    // Sixty steps of 1/60 s that update speed before position fall 9.81 * (60 * 61 / 2) / 3600 =
    // 4.99, against an exact 4.905. The tolerance of 0.15 covers the difference.
    engine.RunFrames(60);
    // One second of free fall: about g/2 (semi-implicit Euler falls a little further).
    EXPECT_NEAR(o->transform().position().y, 10 - 9.81f / 2, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-5);

    // Takes away the speed gained in the fall, so the impulse alone sets the velocity checked
    // before the next tick.
    rb->SetVelocity({0, 0});
    rb->AddForce({2, 20}, ForceMode2D::Impulse);  // mass 2: +10 up, +1 right at once
    EXPECT_NEAR(rb->velocity().y, 10.0f, 1e-4);
    float before = o->transform().position().y;
    // In half a second the ball rises 10 * 0.5 = 5 less about 1.27 for gravity, some 3.7 in all,
    // and drifts 0.5 to the right.
    engine.RunFrames(30);
    EXPECT_GT(o->transform().position().y, before + 2.5f);
    EXPECT_NEAR(o->transform().position().x, 0.5f, 0.02f);

    // A steady force of 10 over one second on mass 2, without gravity.
    rb->SetVelocity({0, 0});
    rb->gravityScale = 0;
    for (int i = 0; i < 60; ++i) {
        // Without a mode the force acts over one step and has to be added again each frame: 10 / 2
        // for one second gives 5. Taken as impulses, the sixty calls would add up to 300.
        rb->AddForce({0, 10});
        engine.Tick(test::kFrame);
    }
    EXPECT_NEAR(rb->velocity().y, 5.0f, 0.05f);
}

TEST_F(PhysicsTest, RigidBodyFollowsHandMovesAndStopsWhenRemoved) {
    // A coin: impulse on its first frame, body removed once it is back down.
    GameObject* parent = engine.CreateObject("UI Root");
    // The parent's offset makes local and world positions differ, so the body's world motion has
    // to be turned into the coin's local position correctly.
    parent->transform().localPosition = {100, 50, 0};
    GameObject* coin = engine.CreateObject("Coin", parent);
    coin->AddComponent<BoxCollider2D>();
    auto* rb = coin->AddComponent<Rigidbody2D>();
    rb->AddForce({1, 5}, ForceMode2D::Impulse);  // before the body exists
    EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-5);
    engine.RunFrames(20);
    Vec3 p = coin->transform().position();
    EXPECT_GT(p.y, 50.5f);
    EXPECT_GT(p.x, 100.2f);

    // Moving it by hand teleports the body and keeps its velocity.
    Vec2 v = rb->velocity();
    // Sets the world position, far from where the body was. One tick later the coin should be one
    // step of its old velocity away from the origin; gravity changes that by under 0.003, within
    // the tolerance.
    coin->transform().SetPosition({0, 0, 0});
    engine.Tick(test::kFrame);
    EXPECT_NEAR(coin->transform().position().x, v.x / 60, 0.01f);
    EXPECT_NEAR(coin->transform().position().y, v.y / 60, 0.02f);

    engine.Destroy(rb);
    // The resting place is read after a tick, once the removal has gone through a full frame. The
    // collider stays, so the coin can still be found there.
    engine.Tick(test::kFrame);
    Vec3 rest = coin->transform().position();
    engine.RunFrames(10);
    EXPECT_EQ(coin->transform().position(), rest);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(rest.xy())), std::vector<std::string>{"Coin"});
}

TEST_F(PhysicsTest, FastRigidBodiesKeepTheirSpeed) {
    // Interface space is in pixels, where hundreds of units per second are ordinary.
    GameObject* o = engine.CreateObject("Fast");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({600, 0});
    // At 600 units per second the body covers 10 units in each frame, and a cap on movement per
    // step would leave it well short of 600.
    engine.RunFrames(60);
    EXPECT_NEAR(o->transform().position().x, 600.0f, 1.0f);
}

TEST_F(PhysicsTest, KinematicBodiesMoveByVelocityOnly) {
    GameObject* o = engine.CreateObject("Kinematic");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->isKinematic = true;
    rb->SetVelocity({1, 0});
    // Neither this impulse nor gravity may act on a kinematic body, so y stays at 0 while the set
    // velocity carries x to 1.
    rb->AddForce({0, 100}, ForceMode2D::Impulse);
    engine.RunFrames(60);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-3);
    EXPECT_NEAR(o->transform().position().y, 0.0f, 1e-5);
}

// ---------------------------------------------------------------- templates

TEST(PhysicsTemplates, FieldsAreSetFromTemplates) {
    // Templates name their components by type string, so the types are registered before anything
    // is instantiated.
    RegisterPhysicsComponents();
    test::ScratchResources res;
    res.dir.Write("Prefabs/PhysicsThing.json", R"({"name":"Thing","components":[
        {"type":"BoxCollider2D","isTrigger":false,"offset":[1,2],"size":[3,4],"enabled":false},
        {"type":"CircleCollider2D","radius":0.75},
        {"type":"Rigidbody2D","gravityScale":0.5,"mass":3,"isKinematic":true},
        {"type":"Camera","orthographicSize":360,"depth":2,"cullingMask":["UI","Gameplay"],
         "backgroundColor":[0.5,0.5,0.5],"clearBackground":true}]})");
    // The mask is a plain string here, where the good template has a list of layer names.
    res.dir.Write("Prefabs/BadMask.json",
                  R"({"name":"Bad","components":[{"type":"Camera","cullingMask":"UI"}]})");
    Engine engine;
    GameObject* o = engine.Instantiate(Resources::LoadTemplate("Prefabs/PhysicsThing"));
    // Stops the test on failure, as the checks below use the object.
    ASSERT_NE(o, nullptr);
    auto* box = o->GetComponent<BoxCollider2D>();
    EXPECT_FALSE(box->isTrigger);
    EXPECT_FALSE(box->enabled);
    EXPECT_EQ(box->offset, Vec2(1, 2));
    EXPECT_EQ(box->size, Vec2(3, 4));
    EXPECT_EQ(o->GetComponent<CircleCollider2D>()->radius, 0.75f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->gravityScale, 0.5f);
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_TRUE(rb->isKinematic);
    auto* cam = o->GetComponent<Camera>();
    EXPECT_EQ(cam->orthographicSize, 360.0f);
    EXPECT_EQ(cam->depth, 2);
    EXPECT_EQ(cam->cullingMask, Layers::Mask({"UI", "Gameplay"}));
    EXPECT_TRUE(cam->clearBackground);

    std::string err;
    // A field that can't be read fails the whole object: the result is null and the error text
    // names the field.
    EXPECT_EQ(engine.Instantiate(Resources::LoadTemplate("Prefabs/BadMask"), nullptr, &err),
              nullptr);
    EXPECT_NE(err.find("cullingMask"), std::string::npos) << err;
}

}  // namespace
