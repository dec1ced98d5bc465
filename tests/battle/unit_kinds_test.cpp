// How each unit kind fires: when its bullets leave, how long they live, whether a shot uses
// ammunition, the shot animation's speed, the sound and its volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/UnitFixture.h"
#include "battle/Units.h"
#include "platform/base/Random.h"

namespace hl {
namespace {

using test::UnitFixture;

// Times are in seconds and are checked to within kTick. The delay counts from a shot time worked
// back from the first bullet, so it checks the spacing between bullets; a late first bullet shows
// up in that shot time instead.
struct BulletTiming {
    float delay;     // after the shot
    float lifetime;  // -1: lives past the observed window
};

// The figures are per shot, not per bullet: "01" sends two bullets for one round of ammunition,
// "02" one bullet for none.
struct KindCase {
    const char* id;
    bool upgraded;
    std::vector<BulletTiming> bullets;
    int ammoUsed;
    float animationSpeed;  // 0: no shot animation, the state stays Idle
    float volume;
};

class UnitKindTest : public UnitFixture {
  protected:
    struct Seen {
        Ref<GameObject> bullet;
        std::string name;
        // `gone` stays -1 until the bullet is seen to have vanished; real times count from 0, so
        // the two cannot be confused.
        double born = 0, gone = -1;
    };
    // Runs `seconds` frame by frame, noting when each bullet appears and disappears.
    std::vector<Seen> Watch(double seconds) {
        // Times are read after a tick, so they come in whole frames. The list starts empty, which
        // means a bullet left over from earlier would be noted as a new one.
        std::vector<Seen> seen;
        const double start = Time::time;
        for (double t = 0; t < seconds; t += test::kFrame) {
            engine_.Tick(test::kFrame);
            for (GameObject* b : Bullets()) {
                bool known = false;
                for (auto& s : seen) known |= s.bullet == b;
                if (!known) seen.push_back({Ref<GameObject>(b), b->name, Time::time - start});
            }
            // The `gone < 0` test keeps the first frame without the bullet; otherwise the time
            // would move on with every later frame.
            for (auto& s : seen)
                if (!s.bullet && s.gone < 0) s.gone = Time::time - start;
        }
        return seen;
    }
};

TEST_F(UnitKindTest, EachKindFiresItsOwnWay) {
    const float kTick = 0.04f;  // frame rounding of the observation
    const KindCase cases[] = {
        {"01", false, {{0.15f, 3}, {0.45f, 3}}, 1, 0.28f, 1.0f},
        {"01", true, {{0.15f, 3}, {0.45f, 3}}, 1, 0.22f, 1.0f},
        {"02", false, {{0, 0.5f}}, 0, 0.5f, 1.0f},
        {"03", false, {{0, -1}}, 1, 1, 0.5f},
        {"03", true, {{0, 0.25f}}, 1, 1, 0.5f},
        {"04", false, {{0, 4}}, 1, 1, 0.1f},
        {"05", false, {{0, -1}}, 1, 0.5f, 1.0f},
        {"06", false, {{0, 0.4f}}, 1, 0, 1.0f},
        {"06", true, {{0, 0.4f}, {0.3f, 0.4f}}, 1, 0, 1.0f},
        {"07", false, {{0.1f, -1}}, 1, 0.6f, 0.3f},
        {"08", false, {{0, 0.3f}}, 1, 0, 0.4f},
        {"08", true, {{0, 0.3f}, {0.25f, 0.3f}}, 1, 0, 0.4f},
    };
    MakeBattle({.attackSpeed = 0, .ammo = 5});  // one shot every 5.6 s
    for (const KindCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.upgraded ? " upgraded" : ""));
        auto* unit = MakeUnit(c.id, {300, 300}, false);
        ASSERT_NE(unit, nullptr);
        // Upgrade and lane are set before SetActive(true), so the unit's first check already finds
        // them and the enemy 60 to its right.
        unit->status.IsUpgraded = c.upgraded;
        lanes->listLanes[kLane] = {Ref<GameObject>(&unit->gameObject())};
        unit->status.CurrentLane = kLane;
        MakeEnemy({360, 300});
        // The sounds are counted and the first one is read below, so those of the previous kind
        // must go.
        AudioSystem::Instance().ClearRecordedOneShots();
        unit->SetActive(true);
        Run(0.2);  // the first check is due at the end of this
        // 4.6 s outlasts the longest lifetime in the table, the 4 s of "04". With the 0.2 s
        // before, it ends at 4.8 s, ahead of the next shot at 5.6 s, so one shot is seen.
        std::vector<Seen> seen = Watch(4.6);
        // For "01" a first bullet at 0.15 s gives a shot at 0, and the second is then expected at
        // 0.45 s. The empty case is handled here because front() is called before the size is
        // asserted.
        const double shot = seen.empty() ? 0 : seen.front().born - c.bullets.front().delay;
        ASSERT_EQ(seen.size(), c.bullets.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("bullet " + std::to_string(i));
            EXPECT_NEAR(seen[i].born - shot, c.bullets[i].delay, kTick);
            if (c.bullets[i].lifetime < 0) {
                EXPECT_TRUE(seen[i].bullet);
            } else {
                EXPECT_NEAR(seen[i].gone - seen[i].born, c.bullets[i].lifetime, kTick);
            }
            const std::string name = std::string("Bullet_") + c.id + (c.upgraded ? "_Upgrade" : "");
            EXPECT_EQ(seen[i].name, name);
        }
        EXPECT_LT(shot, 0.05) << "fired at the first check";
        // A shot counts once however many bullets it sends, but the sounds below match the number
        // of bullets.
        EXPECT_EQ(unit->status.CurrentShoot, 1);
        EXPECT_EQ(unit->status.CurrentAmmo, 5 - c.ammoUsed);

        const auto& sounds = AudioSystem::Instance().recordedOneShots();
        ASSERT_EQ(sounds.size(), c.bullets.size());
        EXPECT_EQ(sounds.front().path, std::string("Audios/Sounds/UnitShoots/snd_unitShoot_") +
                                           c.id + (c.upgraded ? "_upgraded" : ""));
        EXPECT_NEAR(sounds.front().gain, c.volume, 1e-4f);

        // The shot once more, watched as it starts.
        unit->action = {};
        // Back to Idle first: with action.Shoot still set, most kinds would refuse the shot, as
        // the next test shows.
        unit->action.Idle = true;
        unit->Shoot();
        if (c.animationSpeed > 0) {
            EXPECT_TRUE(unit->action.Shoot);
            EXPECT_FLOAT_EQ(unit->animator->speed, c.animationSpeed);
            EXPECT_EQ(unit->animator->currentState(), "Shoot");
        } else {
            EXPECT_TRUE(unit->action.Idle);
        }
        // Clears the field for the next kind. Bullets with lifetime -1 do not leave by themselves
        // in the time watched, and Watch would take them for the next unit's.
        engine_.Destroy(&unit->gameObject());
        Run(1);
        for (GameObject* b : Bullets()) engine_.Destroy(b);
        Run(0.1);
    }
}

// These two are the kinds with animation speed 0 in the table above: their shot does not enter the
// Shoot state, so that state does not hold them back either.
TEST_F(UnitKindTest, OnlyTheShotgunAndHeavyGunFireWhileAShotIsShown) {
    MakeBattle({.attackSpeed = 0, .ammo = 5});
    for (int i = 1; i <= 8; ++i) {
        const std::string id = Id(i);
        SCOPED_TRACE(id);
        auto* unit = MakeUnit(id, {300, 300}, false);
        // The unit has no target and is not activated here, so permission to shoot is given by
        // hand and action.Shoot is left as the thing under test.
        unit->status.IsCanShoot = true;
        unit->action = {};
        unit->action.Shoot = true;
        unit->Shoot();
        EXPECT_EQ(unit->status.CurrentShoot, id == "06" || id == "08" ? 1 : 0);
        engine_.Destroy(&unit->gameObject());
        Run(0.5);
    }
}

TEST_F(UnitKindTest, RifleBulletsCarryHalfTheDamageAndTheSecondLeavesAfterDeath) {
    MakeBattle({.health = 100, .damage = 40, .attackSpeed = 0, .critical = 100});
    auto* unit = MakeUnit("01");
    EXPECT_FLOAT_EQ(unit->data.Damage, 20);
    MakeEnemy({360, 300});
    // The bullets leave 0.15 s and 0.45 s after the shot, so at 0.3 s just the first is out. The
    // hit of 500 against 100 health lands between them, and the runs of 0.05 s and 0.2 s reach
    // 0.55 s, past the second.
    Run(0.2 + 0.3);  // the shot, then its first bullet
    ASSERT_EQ(Bullets().size(), 1u);
    unit->GetHit(500);
    Run(0.05);
    ASSERT_TRUE(unit->action.Dead);
    Run(0.2);
    ASSERT_EQ(Bullets().size(), 2u) << "the second bullet leaves from the dying soldier";
    for (GameObject* b : Bullets()) {
        auto* shot = b->GetComponent<BulletController>();
        EXPECT_FLOAT_EQ(shot->damage, 20);
        EXPECT_TRUE(shot->isCrit) << "Critical 100 always hits";
    }
}

TEST_F(UnitKindTest, CriticalIsAWholeNumberDrawUpToTheChance) {
    // Critical 0 still gives one chance in 101 (a draw of 0); a negative one never does.
    const std::pair<float, std::pair<int, int>> cases[] = {
        {-1, {0, 0}}, {0, {1, 40}}, {50, {430, 580}}, {100, {1010, 1010}}};
    // A fixed seed gives the same draws on each run, so the ranges cannot fail by chance now and
    // then.
    Random::Seed(7);
    MakeBattle({.attackSpeed = 0});
    auto* unit = MakeUnit("04", {300, 300}, false);
    for (auto [critical, range] : cases) {
        unit->data.Critical = critical;
        int crits = 0;
        // 1010 is ten times the 101 possible draws, 0 to 100. A chance of 0 should give about 10
        // hits, 50 about 510 (51 draws of 101), and 100 all of them.
        for (int i = 0; i < 1010; ++i) {
            GameObject* b = unit->CreateBullet(0.01f);
            crits += b->GetComponent<BulletController>()->isCrit;
        }
        Run(0.1);
        EXPECT_GE(crits, range.first) << critical;
        EXPECT_LE(crits, range.second) << critical;
    }
}

}  // namespace
}  // namespace hl
