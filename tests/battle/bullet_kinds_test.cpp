#include <gtest/gtest.h>

#include <string>

#include "battle/BulletController.h"
#include "battle/BulletFixture.h"
#include "battle/Bullets.h"
#include "platform/animation/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Resources.h"

namespace hl::test {
namespace {

using BulletKindsTest = BulletFixture;

// The beam strikes along its lane in order of distance, each later enemy for 30 % of the one
// before, with the critical flag; bodies off the ray and non-enemies on it are left alone.
TEST_F(BulletKindsTest, BeamDealsFullThenThirtyPercentPerEnemyInDistanceOrder) {
    StandInEnemy* far = AddEnemy({900, kLaneY});
    StandInEnemy* near = AddEnemy({400, kLaneY});
    StandInEnemy* unit = AddEnemy({300, kLaneY}, {60, 120}, "Unit");
    StandInEnemy* middle = AddEnemy({650, kLaneY});
    StandInEnemy* otherLane = AddEnemy({500, kLaneY + 200});
    Ref<GameObject> beam(Fire("Bullet_03_Upgrade", {100, kLaneY}, 100, true));
    engine_.Destroy(beam.Get(), 0.25f);

    Run(0.12);
    EXPECT_EQ(TotalHits({near, middle, far}), 0) << "strikes 0.15 s after its first frame";
    Run(0.2);
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(middle->hits.size(), 1u);
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_FLOAT_EQ(near->hits[0].damage, 100);
    EXPECT_FLOAT_EQ(middle->hits[0].damage, 30);
    EXPECT_FLOAT_EQ(far->hits[0].damage, 9);
    for (auto* e : {near, middle, far}) EXPECT_TRUE(e->hits[0].isCrit);
    EXPECT_TRUE(unit->hits.empty());
    EXPECT_TRUE(otherLane->hits.empty());
    EXPECT_FALSE(beam);
}

// The beam's strike is scheduled on the beam: gone before 0.15 s, it strikes nothing.
TEST_F(BulletKindsTest, BeamRemovedBeforeItsStrikeDealsNothing) {
    StandInEnemy* e = AddEnemy({400, kLaneY});
    Ref<GameObject> beam(Fire("Bullet_03_Upgrade", {100, kLaneY}, 100));
    engine_.Destroy(beam.Get(), 0.1f);
    Run(0.4);
    EXPECT_TRUE(e->hits.empty());
}

// The rocket salvo hands its damage and critical flag to each sub-rocket on its first frame;
// each rocket then hits on its own and goes after its explosion, the salvo object stays.
TEST_F(BulletKindsTest, RocketSalvoChildrenCarryItsDamageAndHitSeparately) {
    for (const char* name : {"Bullet_04", "Bullet_04_Upgrade"}) {
        SCOPED_TRACE(name);
        StandInEnemy* e = AddEnemy({600, kLaneY}, {80, 200});
        Ref<GameObject> salvo(Fire(name, {100, kLaneY}, 40, true));
        auto parts = salvo->GetComponentsInChildren<BulletController>();
        ASSERT_GE(parts.size(), 3u);  // the salvo and its rockets
        Frames(1);
        std::vector<Ref<GameObject>> rockets;
        for (auto* p : parts) {
            EXPECT_FLOAT_EQ(p->damage, 40);
            EXPECT_TRUE(p->isCrit);
            if (&p->gameObject() != salvo.Get()) rockets.emplace_back(&p->gameObject());
        }
        Run(0.6);
        ASSERT_EQ(e->hits.size(), rockets.size());
        for (const auto& hit : e->hits) {
            EXPECT_FLOAT_EQ(hit.damage, 40);
            EXPECT_TRUE(hit.isCrit);
        }
        Run(0.6);
        for (const auto& r : rockets) EXPECT_FALSE(r) << "gone after its explosion";
        EXPECT_TRUE(salvo);
        engine_.Destroy(salvo.Get());
        engine_.Destroy(&e->gameObject());
        Frames(1);
    }
}

// A sub-bullet marked as a child takes the damage of the bullet it belongs to, whatever it was
// given itself.
TEST_F(BulletKindsTest, ChildBulletCopiesItsParentsDamage) {
    GameObject* whole = engine_.CreateObject("Whole", root_);
    auto* parent = whole->AddComponent<BulletController>();
    parent->movement = BulletController::Movement::Fixed;
    parent->damage = 17;
    parent->isCrit = true;
    GameObject* part = engine_.CreateObject("Part", whole);
    auto* child = part->AddComponent<BulletController>();
    child->isChild = true;
    child->damage = 3;
    Frames(1);
    EXPECT_FLOAT_EQ(child->damage, 17);
    EXPECT_TRUE(child->isCrit);
}

// Every template the units fire: a bullet on the battle layer, tagged "Bullet", whose colliders
// are triggers, whose pictures are cooked and whose animation states and hit sounds exist.
TEST_F(BulletKindsTest, EveryBulletTemplateIsWellFormed) {
    for (const std::string& name : AllBulletTemplates()) {
        SCOPED_TRACE(name);
        GameObject* b = Fire(name, {100, kLaneY});
        ASSERT_TRUE(b);
        auto bullets = b->GetComponentsInChildren<BulletController>(true);
        ASSERT_FALSE(bullets.empty());
        int colliders = 0;
        for (BulletController* c : bullets) {
            GameObject& o = c->gameObject();
            EXPECT_EQ(o.tag, "Bullet") << o.name;
            EXPECT_EQ(o.layer, Layers::Index("Gameplay")) << o.name;
            for (Collider2D* col : o.GetComponents<Collider2D>()) {
                EXPECT_TRUE(col->isTrigger) << o.name;
                ++colliders;
            }
            Animator* a = c->animator.Get();
            if (c->autoPlayAnimation || c->playAnimationWhenHitZombie) {
                ASSERT_TRUE(a) << o.name;
                ASSERT_TRUE(a->LoadController()) << o.name;
            }
            if (c->autoPlayAnimation) {
                EXPECT_TRUE(a->HasState(c->animationName)) << o.name;
            }
            if (c->playAnimationWhenHitZombie) {
                EXPECT_TRUE(a->HasState(c->animationNameWhenHitZombie)) << o.name;
            }
            if (c->isPlaySoundWhenHitEnemy) {
                EXPECT_TRUE(Resources::FindAudio("Audios/Sounds/" + c->soundName)) << c->soundName;
            }
            if (dynamic_cast<Bullet01*>(c)) {
                ASSERT_TRUE(a) << o.name;
                const char* broken =
                    dynamic_cast<Bullet07*>(c) ? "Bullet_07_Broken" : "Bullet_01_Broken";
                EXPECT_TRUE(a->HasState(broken)) << o.name;
            }
        }
        // Only the beam strikes without touching.
        bool isBeam = b->GetComponent<Bullet03Upgrade>() != nullptr;
        EXPECT_EQ(colliders == 0, isBeam);
        for (SpriteRenderer* s : b->GetComponentsInChildren<SpriteRenderer>(true))
            EXPECT_GT(Resources::PictureDesignSize(s->sprite).x, 0) << s->sprite;
        engine_.Destroy(b);
        Frames(1);
    }
}

}  // namespace
}  // namespace hl::test
