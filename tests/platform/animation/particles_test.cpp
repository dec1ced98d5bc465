/*
 * Checks the particle system by counting particles and reading their values after known amounts of
 * simulated time. Time reaches a system in two ways: the engine's frame step, which follows game
 * time or real time, and direct calls to Simulate, which work even when the game is frozen.
 * Setting manualStep turns the first way off, so most tests set it and step by hand. A new
 * particle has age 0 at the end of the step that emits it, and the expected counts and positions
 * depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    // A fixed seed makes the random choices repeat from run to run.
    ParticlesTest() { Random::Seed(7); }

    // A system that emits only what the test asks for.
    ParticleSystem* Make(GameObject* parent = nullptr) {
        auto* p = engine.CreateObject("Effect", parent)->AddComponent<ParticleSystem>();
        p->emissionRate = 0;
        p->lifetime = {1, 1};
        return p;
    }

    Engine engine;
};

}  // namespace

TEST_F(ParticlesTest, BurstsFireOncePerCycleAtTheirTime) {
    struct Case {
        bool looping;
        float simulated;  // seconds, in steps of 0.1
        size_t alive;
        bool playing;
    };
    // Bursts of 5 at 0 and 3 at 0.45 s in a 1 s cycle; particles live 2 s.
    const Case cases[] = {
        {false, 0.1f, 5, true},  {false, 0.4f, 5, true},  {false, 0.5f, 8, true},
        {false, 1.0f, 8, false}, {false, 1.5f, 8, false}, {true, 1.1f, 13, true},
        {true, 1.5f, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.looping ? "looping " : "once ") << c.simulated);
        ParticleSystem* p = Make();
        // Longer than the longest run of 1.5 s, so no particle dies and the count equals
        // everything emitted.
        p->lifetime = {2, 2};
        p->duration = 1;
        p->looping = c.looping;
        p->bursts = {{0, 5}, {0.45f, 3}};
        p->manualStep = true;
        // Rounded before the cast, because a float product just below a whole number would
        // otherwise lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(c.simulated * 10)); ++i) p->Simulate(0.1f);
        EXPECT_EQ(p->particles().size(), c.alive);
        EXPECT_EQ(p->isPlaying(), c.playing);
    }
}

TEST_F(ParticlesTest, ParticlesDieAtTheirLifetimeAndTheSystemThenReadsDead) {
    ParticleSystem* p = Make();
    p->manualStep = true;
    p->looping = false;
    p->duration = 0.2f;
    p->bursts = {{0, 4}};
    p->lifetime = {0.5f, 0.5f};
    p->Simulate(0.1f);
    ASSERT_EQ(p->particles().size(), 4u);
    // The emitting step left the particles at age 0, so these four steps bring them to 0.4 s and
    // the next one to exactly 0.5 s, where they are removed. Reaching the lifetime is enough; it
    // need not be exceeded.
    for (int i = 0; i < 4; ++i) p->Simulate(0.1f);
    EXPECT_EQ(p->particles().size(), 4u);  // age 0.4
    EXPECT_TRUE(p->HasLife());
    // Emission ended after 0.2 s, yet HasLife stays true until the last particle is gone. An
    // effect that is discarded as soon as isPlaying turns false would cut its particles off.
    EXPECT_FALSE(p->isPlaying());
    p->Simulate(0.1f);  // age 0.5
    EXPECT_TRUE(p->particles().empty());
    EXPECT_FALSE(p->HasLife());
}

TEST_F(ParticlesTest, SimulateAdvancesWhileTheGameIsFrozen) {
    ParticleSystem* p = Make();
    p->emissionRate = 10;
    p->lifetime = {5, 5};
    Time::timeScale = 0;
    engine.RunFrames(60, test::kFrame);
    EXPECT_TRUE(p->particles().empty());  // frozen game: the frame step moves nothing
    // 60 steps of one frame make a second, which at a rate of 10 gives 10 particles. The lifetime
    // of 5 s keeps them all in the count.
    for (int i = 0; i < 60; ++i) p->Simulate(static_cast<float>(test::kFrame));
    EXPECT_EQ(p->particles().size(), 10u);
    EXPECT_TRUE(p->isPlaying());

    // With useUnscaledTime the system steps itself on real time.
    ParticleSystem* ui = Make();
    ui->emissionRate = 10;
    ui->lifetime = {5, 5};
    // The time scale is still 0 here, so these particles can only come from real time.
    ui->useUnscaledTime = true;
    engine.RunFrames(60, test::kFrame);
    EXPECT_EQ(ui->particles().size(), 10u);
}

TEST_F(ParticlesTest, TheFrameStepUsesGameTimeUnlessManual) {
    ParticleSystem* automatic = Make();
    automatic->emissionRate = 20;
    automatic->lifetime = {5, 5};
    ParticleSystem* manual = Make();
    manual->emissionRate = 20;
    manual->manualStep = true;
    Time::timeScale = 2;
    // 30 frames are half a second of real time, doubled by the time scale, so a rate of 20 gives
    // 20 particles. The manual system gets the same frames and must ignore them.
    engine.RunFrames(30, test::kFrame);  // 1 s of game time
    EXPECT_EQ(automatic->particles().size(), 20u);
    EXPECT_TRUE(manual->particles().empty());
}

TEST_F(ParticlesTest, MotionFollowsSpeedDirectionGravityAndOverLifeValues) {
    ParticleSystem* p = Make();
    p->manualStep = true;
    p->bursts = {{0, 1}};
    p->startSpeed = {2, 2};
    p->direction = 90;
    p->gravity = {1, 0};
    p->lifetime = {2, 2};
    p->startSize = 1;
    p->endSize = 3;
    p->startColor = {1, 1, 1, 1};
    p->endColor = {1, 1, 1, 0};
    p->rotationSpeed = 90;
    // The length of the emitting step does not move the new particle, so half a second passes
    // without any motion.
    p->Simulate(0.5f);  // emitted at the origin, age 0
    ASSERT_EQ(p->particles().size(), 1u);
    EXPECT_NEAR(p->particles()[0].position.x, 0, 1e-5f);
    p->Simulate(1.0f);
    const Particle& q = p->particles()[0];
    // A direction of 90 degrees points up the y axis, so the start velocity is (0, 2). Gravity of
    // (1, 0) over one second turns it into (1, 2).
    EXPECT_NEAR(q.velocity.x, 1, 1e-5f);
    EXPECT_NEAR(q.velocity.y, 2, 1e-5f);
    // Velocity is updated before position, so the whole step runs at the new speed of 1 and x ends
    // at 1. Moving first would give 0, and the exact integral 0.5. Several smaller steps would
    // therefore end at a different place from one large step.
    EXPECT_NEAR(q.position.x, 1, 1e-5f);
    EXPECT_NEAR(q.position.y, 2, 1e-5f);
    // At age 1 of 2 the size is halfway from 1 to 3 and the alpha halfway from 1 to 0.
    EXPECT_NEAR(q.size, 2, 1e-5f);  // half way through its life
    EXPECT_NEAR(q.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(q.rotation, 90, 1e-4f);
}

TEST_F(ParticlesTest, WorldSpaceParticlesStartAtTheEmitterAndStayBehind) {
    GameObject* root = engine.CreateObject("Root");
    root->transform().localPosition = {3, 4, 0};
    ParticleSystem* world = Make(root);
    world->simulationSpace = SimulationSpace::World;
    ParticleSystem* local = Make(root);
    for (ParticleSystem* p : {world, local}) {
        p->manualStep = true;
        p->bursts = {{0, 1}};
        // Without speed, the stored position is the emission point itself. World space stores the
        // emitter's place in the world, local space an offset from the emitter, which whoever
        // draws the particles has to take into account.
        p->startSpeed = {0, 0};
        p->Simulate(0.1f);
    }
    EXPECT_EQ(world->particles()[0].position, Vec3(3, 4, 0));
    EXPECT_EQ(local->particles()[0].position, Vec3(0, 0, 0));
}

TEST_F(ParticlesTest, StopClearAndMaxParticles) {
    ParticleSystem* p = Make();
    p->manualStep = true;
    // The cap also applies inside a single burst: of the 10 requested, 6 appear.
    p->maxParticles = 6;
    p->bursts = {{0, 10}};
    p->lifetime = {5, 5};
    p->Simulate(0.1f);
    EXPECT_EQ(p->particles().size(), 6u);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->HasLife());  // the particles live on
    // Ages the particles to 2 s of their 5. The count stays the same because a stopped system
    // emits nothing and none of them is due to die.
    p->Simulate(2);
    EXPECT_EQ(p->particles().size(), 6u);
    // Passing true removes the living particles too, which plain Stop leaves alone. Clear, further
    // down, is the opposite case: it removes the particles but leaves the system playing.
    p->Stop(true);
    EXPECT_FALSE(p->HasLife());
    p->Play();  // a fresh cycle: the burst fires again
    p->Simulate(0.1f);
    EXPECT_EQ(p->particles().size(), 6u);
    p->Clear();
    EXPECT_TRUE(p->particles().empty());
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticlesTest, TemplateFieldsIncludingBursts) {
    test::ScratchResources res;
    // The template names its component type as text, so the types have to be registered before it
    // is instantiated.
    RegisterTweenAnimationComponents();
    // Bursts may be written as a [time, count] pair or as an object with named fields, and both
    // forms are mixed here on purpose.
    res.dir.Write("Prefabs/Test/Sparks.json", R"({
        "name": "Sparks",
        "components": [ {"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0,
                         "bursts": [[0, 4], {"time": 0.2, "count": 2}], "lifetime": [0.5, 1],
                         "simulationSpace": "World", "sortingOrder": 1000, "sprite": "Textures/FX/Star",
                         "startColor": [1, 0.5, 0, 1], "looping": false, "duration": 1} ]
    })");
    GameObject* obj = engine.Instantiate(Resources::LoadTemplate("Prefabs/Test/Sparks"));
    ASSERT_NE(obj, nullptr);
    auto* p = obj->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(p->sortingOrder, 1000);
    ASSERT_EQ(p->bursts.size(), 2u);
    EXPECT_EQ(p->bursts[1].count, 2);
    p->Play();
    p->manualStep = true;
    // One step of 0.3 s passes both burst times, so both must fire within it: 4 + 2 = 6. The new
    // particles have age 0 and still show the start colour.
    p->Simulate(0.3f);
    EXPECT_EQ(p->particles().size(), 6u);
    for (const Particle& q : p->particles()) {
        EXPECT_GE(q.lifetime, 0.5f);
        EXPECT_LE(q.lifetime, 1.0f);
        EXPECT_EQ(q.color.g, 0.5f);
    }

    // A burst with a time but no count is refused. Instantiation then returns null as a whole, and
    // the error names the field so that the template's writer can find it.
    res.dir.Write(
        "Prefabs/Test/BadSparks.json",
        R"({"name": "Bad", "components": [ {"type": "ParticleSystem", "bursts": [[0]]} ]})");
    std::string error;
    EXPECT_EQ(
        engine.Instantiate(Resources::LoadTemplate("Prefabs/Test/BadSparks"), nullptr, &error),
        nullptr);
    EXPECT_NE(error.find("bursts"), std::string::npos) << error;
}
