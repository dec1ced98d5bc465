// Who meets whom, how often, and at what frame rate: the layer matrix, families, the interface
// world, stayed pairs and swept movers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Counts trigger and collision entries by the other side's name.
struct EntryCount : Component {
    std::map<std::string, int>* counts = nullptr;
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        Collider2D* other = nullptr;
        if (name == "OnTriggerEnter2D") other = ArgAs<Collider2D*>(arg);
        if (name == "OnCollisionEnter2D") other = ArgAs<Collision2D>(arg).collider;
        if (!other) return false;
        std::string key = gameObject().name;
        key += '>';
        key += other->gameObject().name;
        ++(*counts)[key];
        return true;
    }
};

// Moves its object along local x at a fixed speed of scaled time.
struct Fly : Component {
    float speed = 0;
    void Update() override { transform().localPosition.x += speed * Time::deltaTime; }
};

class ContactsTest : public ::testing::Test {
  protected:
    ~ContactsTest() override { Time::timeScale = 1; }

    GameObject* BattleRoot() {
        GameObject* root = engine.CreateObject("Battle Root");
        root->transform().localScale = {0.01f, 0.01f, 1};
        return root;
    }
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                    const char* layer = "Gameplay") {
        GameObject* o = engine.CreateObject(name, parent);
        o->transform().localPosition = Vec3(pos);
        o->SetLayerByName(layer);
        o->AddComponent<BoxCollider2D>()->size = size;
        o->AddComponent<EntryCount>()->counts = &counts;
        return o;
    }
    int Count(const std::string& key) const {
        auto it = counts.find(key);
        return it == counts.end() ? 0 : it->second;
    }

    std::map<std::string, int> counts;  // outlives the engine
    Engine engine;
};

// ---------------------------------------------------------------- who meets whom

TEST_F(ContactsTest, AnObjectNeverMeetsItsOwnFamilyButMeetsItsNeighbours) {
    // An enemy with a weapon child and a grandchild hit box, next to another enemy.
    GameObject* root = BattleRoot();
    GameObject* enemy = Box("Enemy", root, {500, 200}, {60, 100});
    GameObject* weapon = Box("Weapon", enemy, {20, 0}, {40, 20});
    Box("Edge", weapon, {-10, 0}, {10, 10});
    Box("Neighbour", root, {540, 200}, {60, 100});
    engine.RunFrames(3);
    EXPECT_EQ(Count("Enemy>Weapon") + Count("Weapon>Enemy"), 0);
    EXPECT_EQ(Count("Enemy>Edge") + Count("Edge>Weapon"), 0);
    EXPECT_EQ(Count("Enemy>Neighbour"), 1);
    EXPECT_EQ(Count("Neighbour>Weapon"), 1);  // the weapon reaches to x 540
}

TEST_F(ContactsTest, LayerMatrixComesFromTheSettingAndCanChangeAtRunTime) {
    const int gameplay = Layers::Index("Gameplay");
    // The shipped matrix: interface layers and the battle never meet.
    for (const char* ui : {"UI", "Dialog", "Transition"})
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Index(ui), gameplay)) << ui;
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(gameplay, gameplay));

    struct Case {
        const char* setting;
        const char* layerB;
        bool meet;
    } cases[] = {
        {"", "Gameplay", true},
        {"Gameplay:Gameplay", "Gameplay", false},
        {"Bullet:Gameplay, Coin:Gameplay", "Coin", false},
        {"Bullet:Gameplay", "Coin", true},
        {"Bullet", "Coin", true},  // malformed: logged and skipped
    };
    for (const Case& c : cases) {
        Settings::Set("physics.layers_apart", c.setting);
        std::map<std::string, int> local;
        {
            Engine e;
            for (auto [name, layer] : {std::pair{"A", "Gameplay"}, std::pair{"B", c.layerB}}) {
                GameObject* o = e.CreateObject(name);
                o->SetLayerByName(layer);
                o->AddComponent<BoxCollider2D>();
                o->AddComponent<EntryCount>()->counts = &local;
            }
            e.Tick(test::kFrame);
        }
        EXPECT_EQ(local["A>B"], c.meet ? 1 : 0) << c.setting << " / " << c.layerB;
    }
    Settings::Reset();

    // Ignoring a pair at run time ends its overlap silently; meeting again is a fresh entry.
    GameObject* a = Box("A", nullptr, {0, 0}, {1, 1});
    Box("B", nullptr, {0.5f, 0}, {1, 1}, "Default");
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("A>B"), 1);
    Physics2D::IgnoreLayerCollision(gameplay, Layers::Index("Default"));
    engine.RunFrames(2);
    a->transform().localPosition.x = 0.1f;
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("A>B"), 1);
    Physics2D::IgnoreLayerCollision(gameplay, Layers::Index("Default"), false);
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("A>B"), 2);
}

TEST_F(ContactsTest, DialogBlockerLivesInTheInterfaceWorld) {
    // The full-screen blocker in design pixels covers, numerically, the whole battle in world
    // units; an enemy there on any layer never meets it.
    GameObject* root = BattleRoot();
    GameObject* enemy = Box("Enemy", root, {640, 300}, {60, 100});
    GameObject* stray = Box("Stray", nullptr, {6.4f, 3}, {1, 1}, "Default");
    engine.Tick(test::kFrame);
    GameObject* dialog = engine.CreateObject("Dialog Root");
    Box("BlockTouch", dialog, {640, 360}, {2560, 1440}, "Dialog");
    Box("Button", dialog, {640, 300}, {200, 80}, "Dialog");
    engine.RunFrames(3);
    EXPECT_EQ(Count("Enemy>BlockTouch") + Count("BlockTouch>Enemy"), 0);
    EXPECT_EQ(Count("Stray>BlockTouch"), 0);
    EXPECT_EQ(Count("Button>BlockTouch"), 1);  // interface colliders still meet each other
    EXPECT_EQ(Count("Enemy>Stray"), 1);

    // Rays reach both worlds: the touch cast through either camera finds its own objects.
    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(Physics2D::GetRayIntersectionAll(Ray{{6.4f, 3, -10}, {0, 0, 1}}, INFINITY,
                                                     Layers::Mask({"Gameplay"}))),
              std::vector<std::string>{"Enemy"});
    EXPECT_EQ(names(Physics2D::GetRayIntersectionAll(Ray{{100, 100, -10}, {0, 0, 1}}, INFINITY,
                                                     Layers::Mask({"Dialog"}))),
              std::vector<std::string>{"BlockTouch"});
    EXPECT_EQ(Physics2D::OverlapPointAll({6.4f, 3}, Layers::Mask({"Gameplay"})).size(), 1u);
    EXPECT_EQ(names(Physics2D::RaycastAll({6.4f, 3}, {1, 0}, 0.0f, Layers::Mask({"Gameplay"}))),
              std::vector<std::string>{"Enemy"});

    // A collider whose layer turns to an interface one moves to that world, and back.
    stray->SetLayerByName("UI");
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("Stray>BlockTouch"), 1);
    stray->SetLayerByName("Default");
    enemy->transform().localPosition.x = 645;
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("Enemy>Stray"), 2);
    EXPECT_EQ(Count("Stray>BlockTouch"), 1);
}

// ---------------------------------------------------------------- stayed pairs

TEST_F(ContactsTest, PairsThatStayOverlappedEnterOnce) {
    // A replica of the battle's thin trigger lines: boxes of zero thickness in rows, overlapping
    // their neighbours, drifting together by sub-pixel steps, pulsing in length.
    GameObject* root = BattleRoot();
    std::vector<GameObject*> lines;
    for (int i = 0; i < 256; ++i) {
        lines.push_back(Box(std::string("L").append(std::to_string(i)), root,
                            {static_cast<float>(i % 32) * 30.0f, 100.0f + (i / 32) * 37.5f},
                            {40, 0}));
        if (i % 3 == 0) lines.back()->transform().localEulerAngles.z = 90;  // zero width too
    }
    engine.Tick(test::kFrame);
    const std::map<std::string, int> first = counts;
    ASSERT_FALSE(first.empty());
    for (int frame = 0; frame < 120; ++frame) {
        for (GameObject* l : lines) {
            l->transform().localPosition.x += 0.37f;
            l->transform().localPosition.y += 0.011f * ((frame % 7) - 3);
            l->transform().localScale.x = 1.0f + 0.05f * static_cast<float>(frame % 5);
        }
        engine.Tick(test::kFrame);
    }
    for (auto& [key, n] : counts) EXPECT_EQ(n, 1) << key;
    EXPECT_EQ(counts.size(), first.size());
}

TEST_F(ContactsTest, EntriesMatchABruteForceCountUnderDriftJumpsAndRidingChildren) {
    // Boxes in rows drift a few pixels a frame (never enough to pass through one another), some
    // carry a child, and now and then a few jump across the field while time is frozen. A pair
    // enters once each time it overlaps at a step after not overlapping at the step before.
    // Positions are whole pixels and half sizes end in .25, so no two edges ever just touch.
    GameObject* root = BattleRoot();
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Item {
        GameObject* o;
        int parent;  // index of the item it rides on, or -1
        Vec2 half;
    };
    std::vector<Item> items;
    for (int i = 0; i < 160; ++i) {
        const Vec2 pos{static_cast<float>(uniform(0, 1280)),
                       static_cast<float>(100 + (i % 5) * 120 + uniform(-30, 30))};
        const Vec2 size{static_cast<float>(2 * uniform(5, 40)) + 0.5f,
                        static_cast<float>(2 * uniform(5, 40)) + 0.5f};
        items.push_back(
            {Box(std::string("B").append(std::to_string(i)), root, pos, size), -1, size * 0.5f});
        if (i % 8 == 0) {
            const Vec2 csize{static_cast<float>(2 * uniform(5, 20)) + 0.5f, 20.5f};
            const Vec2 cpos{static_cast<float>(uniform(-40, 40)), 0};
            items.push_back(
                {Box(std::string("C").append(std::to_string(i)), items.back().o, cpos, csize),
                 static_cast<int>(items.size()) - 1, csize * 0.5f});
        }
    }
    auto world = [&](const Item& it) {
        Vec3 p = it.o->transform().localPosition;
        if (it.parent >= 0) p += items[it.parent].o->transform().localPosition;
        return Vec2{p.x, p.y};
    };
    std::map<std::string, int> expected;
    std::set<std::pair<int, int>> before;
    auto judge = [&] {
        std::set<std::pair<int, int>> now;
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                if (items[b].parent == static_cast<int>(a)) continue;  // its own child
                const Vec2 d = world(items[a]) - world(items[b]);
                const Vec2 reach = items[a].half + items[b].half;
                if (std::fabs(d.x) > reach.x || std::fabs(d.y) > reach.y) continue;
                now.insert({static_cast<int>(a), static_cast<int>(b)});
                if (before.count({static_cast<int>(a), static_cast<int>(b)})) continue;
                const std::string na = items[a].o->name, nb = items[b].o->name;
                ++expected[na + ">" + nb];
                ++expected[nb + ">" + na];
            }
        before = std::move(now);
    };
    engine.Tick(test::kFrame);
    judge();
    for (int frame = 1; frame <= 240; ++frame) {
        const bool frozen = frame % 40 < 2;  // jumps, then a drift, before time runs again
        for (Item& it : items) {
            if (it.parent >= 0 || uniform(0, 1) == 0) continue;
            it.o->transform().localPosition.x += static_cast<float>(uniform(-3, 3));
        }
        if (frame % 40 == 0)
            for (int j = 0; j < 6; ++j)
                items[static_cast<size_t>(uniform(0, static_cast<int>(items.size()) - 1))]
                    .o->transform()
                    .localPosition.x = static_cast<float>(uniform(0, 1280));
        Time::timeScale = frozen ? 0.0f : 1.0f;
        engine.Tick(test::kFrame);
        if (!frozen) judge();
    }
    Time::timeScale = 1;
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(counts, expected);
}

// ---------------------------------------------------------------- fast movers

TEST_F(ContactsTest, BulletHitsTheEnemyOnceAtEveryFrameRateAndTimeScale) {
    struct Case {
        double frame;
        float timeScale;
    } cases[] = {{1.0 / 240, 1}, {1.0 / 120, 1}, {1.0 / 60, 1}, {1.0 / 30, 1}, {1.0 / 20, 1},
                 {1.0 / 10, 1},  {1.0 / 60, 2},  {1.0 / 30, 2}, {1.0 / 10, 2}};
    for (const Case& c : cases) {
        for (float lane : {300.0f, 420.0f}) {  // its own lane, and the next one over
            std::map<std::string, int> local;
            Engine e;
            Time::timeScale = c.timeScale;
            GameObject* root = e.CreateObject("Battle Root");
            root->transform().localScale = {0.01f, 0.01f, 1};
            GameObject* enemy = e.CreateObject("Enemy", root);
            enemy->transform().localPosition = {700, 300, 0};
            enemy->AddComponent<BoxCollider2D>()->size = {60, 100};
            enemy->AddComponent<EntryCount>()->counts = &local;
            GameObject* bullet = e.CreateObject("Bullet", root);
            bullet->transform().localPosition = {200, lane, 0};
            bullet->AddComponent<BoxCollider2D>()->size = {16, 16};
            bullet->AddComponent<Fly>()->speed = 900;
            e.RunSeconds(1.2, c.frame);
            EXPECT_GT(bullet->transform().localPosition.x, 900.0f);
            EXPECT_EQ(local["Enemy>Bullet"], lane == 300.0f ? 1 : 0)
                << "frame 1/" << 1 / c.frame << " time scale " << c.timeScale << " lane " << lane;
        }
    }
    Time::timeScale = 1;
}

TEST_F(ContactsTest, FrozenTimeTeleportsInsteadOfSweeping) {
    GameObject* root = BattleRoot();
    Box("Enemy", root, {700, 300}, {60, 100});
    GameObject* bullet = Box("Bullet", root, {200, 300}, {16, 16});
    engine.Tick(test::kFrame);
    Time::timeScale = 0;
    bullet->transform().localPosition.x = 1000;  // past the enemy while frozen
    engine.RunFrames(2);
    Time::timeScale = 1;
    engine.RunFrames(2);
    EXPECT_EQ(Count("Enemy>Bullet"), 0);
    // Moving back through it in play is a hit.
    bullet->transform().localPosition.x = 400;
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("Enemy>Bullet"), 1);
    // Resting on it, then leaving by jumps while frozen, ends the pair: a return enters again.
    bullet->transform().localPosition.x = 700;
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("Enemy>Bullet"), 2);
    Time::timeScale = 0;
    bullet->transform().localPosition.x = 1200;
    engine.Tick(test::kFrame);
    bullet->transform().localPosition.x = 1201;
    engine.Tick(test::kFrame);
    Time::timeScale = 1;
    engine.Tick(test::kFrame);
    bullet->transform().localPosition.x = 700;
    engine.Tick(test::kFrame);
    EXPECT_EQ(Count("Enemy>Bullet"), 3);
}

// ---------------------------------------------------------------- queries and rigid bodies

TEST_F(ContactsTest, QueriesFollowMoversAndRestingObjectsAfterASync) {
    GameObject* root = BattleRoot();
    GameObject* walker = Box("Walker", root, {500, 200}, {60, 100});
    GameObject* rock = Box("Rock", root, {900, 200}, {60, 100});
    for (int i = 0; i < 40; ++i) {  // the walker walks; the rock rests by now
        walker->transform().localPosition.x -= 1;
        engine.Tick(test::kFrame);
    }
    auto first = [] {
        RaycastHit2D h = Physics2D::Raycast({0, 2}, {1, 0}, 12.8f);
        return h ? h.collider->gameObject().name : std::string("-");
    };
    for (int i = 0; i < 5; ++i) {  // a walker is seen where it is, mid-frame
        walker->transform().localPosition.x = 1000.0f - static_cast<float>(i) * 20;
        EXPECT_EQ(first(), "Rock");
        walker->transform().localPosition.x = 100;
        EXPECT_EQ(first(), "Walker");
        engine.Tick(test::kFrame);
    }
    walker->SetActive(false);
    EXPECT_EQ(first(), "Rock");
    rock->transform().localPosition.x = 1200;
    Physics2D::Instance().SyncTransforms();
    EXPECT_NEAR(Physics2D::Raycast({0, 2}, {1, 0}, 12.8f).distance, 11.7f, 1e-3);
}

TEST_F(ContactsTest, CoinsFallUnderGravityIntoATrigger) {
    GameObject* root = BattleRoot();
    Box("Floor", root, {300, 0}, {600, 20});
    GameObject* coin = Box("Coin", root, {300, 400}, {40, 40});
    auto* rb = coin->AddComponent<Rigidbody2D>();
    rb->AddForce({0, 2}, ForceMode2D::Impulse);
    engine.RunSeconds(2);
    EXPECT_LT(coin->transform().position().y, 0.0f);  // triggers do not stop it
    EXPECT_EQ(Count("Coin>Floor"), 1);
    EXPECT_EQ(Count("Floor>Coin"), 1);
}

}  // namespace
