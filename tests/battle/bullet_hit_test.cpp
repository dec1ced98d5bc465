#include <gtest/gtest.h>

#include <string>

#include "battle/BulletController.h"
#include "battle/BulletFixture.h"
#include "core/AudioController.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"

namespace hl::test {
namespace {

using BulletHitTest = BulletFixture;

// Templates whose bullet spends itself on one enemy; the flame stands still at the muzzle.
struct SingleHitCase {
    std::string name;
    float startX;
};
const SingleHitCase kSingleHit[] = {
    {"Bullet_01", 100},         {"Bullet_01_Upgrade", 100}, {"Bullet_02", 330},
    {"Bullet_02_Upgrade", 330}, {"Bullet_03", 100},         {"Bullet_05", 100},
    {"Bullet_05_Upgrade", 100}, {"Bullet_06", 100},         {"Bullet_06_Upgrade", 100},
    {"Bullet_07", 100},         {"Bullet_07_Upgrade", 100}, {"Bullet_08", 100},
    {"Bullet_08_Upgrade", 100},
};

TEST_F(BulletHitTest, TwoOverlappingEnemiesOnlyTheFirstContactIsDamaged) {
    for (const auto& c : kSingleHit) {
        SCOPED_TRACE(c.name);
        StandInEnemy* a = AddEnemy({400, kLaneY});
        StandInEnemy* b = AddEnemy({410, kLaneY});
        Ref<GameObject> bullet(Fire(c.name, {c.startX, kLaneY}, 25, true));
        Run(0.6);
        ASSERT_EQ(TotalHits({a, b}), 1);
        const auto& hit = a->hits.empty() ? b->hits.front() : a->hits.front();
        EXPECT_FLOAT_EQ(hit.damage, 25);
        EXPECT_TRUE(hit.isCrit);
        engine_.Destroy(&a->gameObject());
        engine_.Destroy(&b->gameObject());
        if (bullet) engine_.Destroy(bullet.Get());
        Frames(1);
    }
}

// The critical flag travels with the damage, as the unit decided it.
TEST_F(BulletHitTest, DeliversDamageAndCriticalFlagAsSet) {
    for (bool crit : {false, true})
        for (const char* name : {"Bullet_01", "Bullet_05", "Bullet_07"}) {
            SCOPED_TRACE(std::string(name) + (crit ? " crit" : ""));
            StandInEnemy* e = AddEnemy({500, kLaneY});
            Fire(name, {100, kLaneY}, 42, crit);
            Run(0.5);
            ASSERT_EQ(e->hits.size(), 1u);
            EXPECT_FLOAT_EQ(e->hits[0].damage, 42);
            EXPECT_EQ(e->hits[0].isCrit, crit);
            engine_.Destroy(&e->gameObject());
            Frames(1);
        }
}

// Rifle and sniper rounds break on the first enemy and are gone at the end of that frame; a
// unit in their way is not an enemy.
TEST_F(BulletHitTest, RifleAndSniperRoundsHitEnemyOnceAndBreak) {
    for (const char* name : {"Bullet_01", "Bullet_01_Upgrade", "Bullet_07", "Bullet_07_Upgrade"}) {
        SCOPED_TRACE(name);
        StandInEnemy* friendly = AddEnemy({250, kLaneY}, {60, 120}, "Unit");
        StandInEnemy* e = AddEnemy({700, kLaneY});
        Ref<GameObject> bullet(Fire(name, {100, kLaneY}));
        int framesToHit = 0;
        while (e->hits.empty() && framesToHit < 120) {
            Frames(1);
            ++framesToHit;
        }
        ASSERT_EQ(e->hits.size(), 1u);
        EXPECT_TRUE(friendly->hits.empty());
        EXPECT_FALSE(bullet) << "broken at the end of the hit frame";
        engine_.Destroy(&friendly->gameObject());
        engine_.Destroy(&e->gameObject());
        Frames(1);
    }
}

// Rifle rounds add their own speed to the flight: across the 1280 px field in about 0.6 s.
TEST_F(BulletHitTest, RifleRoundCrossesTheFieldInAboutPointSixSeconds) {
    Ref<GameObject> bullet(Fire("Bullet_01", {0, kLaneY}));
    Run(0.3);
    ASSERT_TRUE(bullet);
    float x = RootX(bullet);
    EXPECT_GT(x, 1280 * 0.3 / 0.7);
    EXPECT_LT(x, 1280 * 0.3 / 0.5);
}

// The sweep catches a thin body that a frame's step jumps over, at double speed and 10 frames a
// second, for every bullet that flies.
TEST_F(BulletHitTest, FastBulletAtLowFrameRateStillHitsAThinEnemy) {
    Time::timeScale = 2;
    for (const auto& c : kSingleHit) {
        if (c.startX != 100) continue;  // the flame does not fly
        SCOPED_TRACE(c.name);
        StandInEnemy* thin = AddEnemy({700, kLaneY}, {4, 120});
        Fire(c.name, {100, kLaneY});
        Run(0.6, 0.1);
        EXPECT_EQ(thin->hits.size(), 1u);
        engine_.Destroy(&thin->gameObject());
        Frames(1, 0.1);
    }
}

// A spent bullet stops where it hit, loses its collider at once, shows its hit flash and goes
// when the flash has played through.
TEST_F(BulletHitTest, HitStopsTheBulletAndRemovesItAfterItsHitAnimation) {
    StandInEnemy* e = AddEnemy({500, kLaneY});
    Ref<GameObject> bullet(Fire("Bullet_05", {100, kLaneY}));
    while (e->hits.empty() && bullet) Frames(1);
    ASSERT_EQ(e->hits.size(), 1u);
    Frames(1);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->GetComponents<Collider2D>().empty());
    EXPECT_TRUE(bullet->GetComponent<BulletController>()->isHitEnemy);
    float stoppedAt = RootX(bullet);
    Run(0.1);
    ASSERT_TRUE(bullet) << "still flashing";
    EXPECT_FLOAT_EQ(RootX(bullet), stoppedAt);
    Run(0.25);
    EXPECT_FALSE(bullet);
}

// The hit sound goes with the hit animation, once per hit: a flash with its crack, one blast
// sound per rocket salvo, none for the flame or a breaking rifle round.
TEST_F(BulletHitTest, HitSoundPlaysOncePerHitWhereTheTemplateAsksForIt) {
    Prefs::OpenInMemory();
    engine_.CreateObject("Audio")->AddComponent<AudioController>();
    struct Case {
        std::string name;
        float startX;
        std::string sound;  // empty: silent
    };
    for (const auto& c : {Case{"Bullet_05", 100, "Audios/Sounds/snd_bulletHit"},
                          Case{"Bullet_04", 100, "Audios/Sounds/snd_explosion"},
                          Case{"Bullet_02", 330, ""}, Case{"Bullet_01", 100, ""}}) {
        SCOPED_TRACE(c.name);
        AudioSystem::Instance().ClearRecordedOneShots();
        StandInEnemy* e = AddEnemy({400, kLaneY}, {60, 200});
        Ref<GameObject> bullet(Fire(c.name, {c.startX, kLaneY}));
        Run(0.8);
        EXPECT_FALSE(e->hits.empty());
        const auto& played = AudioSystem::Instance().recordedOneShots();
        ASSERT_EQ(played.size(), c.sound.empty() ? 0u : 1u);
        if (!c.sound.empty()) {
            EXPECT_EQ(played[0].path, c.sound);
        }
        engine_.Destroy(&e->gameObject());
        if (bullet) engine_.Destroy(bullet.Get());
        Frames(1);
    }
    Prefs::Close();
}

// The flame jet stands at the muzzle, burns the first enemy once and lives as long as the unit
// lets it.
TEST_F(BulletHitTest, FlameStaysPutUntilItsLifetimeEnds) {
    StandInEnemy* e = AddEnemy({400, kLaneY});
    Ref<GameObject> flame(Fire("Bullet_02", {330, kLaneY}));
    engine_.Destroy(flame.Get(), 0.5f);
    Run(0.45);
    ASSERT_TRUE(flame);
    EXPECT_FLOAT_EQ(RootX(flame), 330);
    EXPECT_EQ(e->hits.size(), 1u);
    Run(0.1);
    EXPECT_FALSE(flame);
}

TEST_F(BulletHitTest, LeavesTheFieldPastLocalX1280) {
    struct Case {
        std::string name;
        float x;
        bool gone;
    };
    for (const auto& c : {Case{"Bullet_03", 1279, true}, Case{"Bullet_02", 1270, false},
                          Case{"Bullet_02", 1281, true}}) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.x));
        Ref<GameObject> bullet(Fire(c.name, {c.x, kLaneY}));
        Frames(6);
        EXPECT_EQ(!bullet, c.gone);
        if (bullet) engine_.Destroy(bullet.Get());
        Frames(1);
    }
}

// A bullet with nothing in its way flies on until the first frame that finds it past x 1280.
TEST_F(BulletHitTest, MissingBulletIsRemovedOnceOffScreen) {
    Ref<GameObject> bullet(Fire("Bullet_08", {900, kLaneY}));
    float lastX = 900, beforeX = 900;
    for (int i = 0; bullet && i < 120; ++i) {
        beforeX = lastX;
        lastX = RootX(bullet);
        Frames(1);
    }
    EXPECT_FALSE(bullet);
    EXPECT_LE(beforeX, 1280);
    EXPECT_GT(lastX, 1280);
}

}  // namespace
}  // namespace hl::test
