/*
 * Awake registers the emitter with a shared stepper, which calls Simulate once per frame at the
 * animation stage. Simulate first ages and removes particles, then moves the survivors, and only
 * then lets RunCycle emit. A new particle therefore stays at its birth place with age 0 until the
 * next Simulate. Play resets the cycle clock, the fractional emission debt and the burst flags
 * that RunCycle works on, while the particles already alive are kept.
 */
#include "platform/animation/ParticleSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {

// Absorbs rounding in summed frame times, so a burst, a cycle end or a death falls in the step
// where it is due rather than one later.
constexpr double kEpsilon = 1e-6;
// A huge step (a stalled frame, a long Simulate) still ends.
constexpr int kMaxCyclesPerStep = 1000;

float Lerp(float a, float b, float k) { return a + (b - a) * k; }
Color Lerp(Color a, Color b, float k) {
    return {Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
}
// The ends may come in either order, and equal ends return without drawing a random number.
float RangeOf(Vec2 r) {
    return r.x == r.y ? r.x : Random::Range(std::min(r.x, r.y), std::max(r.x, r.y));
}

// Steps every particle system once per frame at FrameStage::Animation.
class ParticleStepper : public EngineSystem {
  public:
    static ParticleStepper& Instance() { return Engine::Get().GetOrAddSystem<ParticleStepper>(); }
    void Add(ParticleSystem* p) { systems_.emplace_back(p); }

    void OnStage(FrameStage stage) override {
        if (stage != FrameStage::Animation) return;
        const size_t count = systems_.size();  // systems added meanwhile run next frame
        for (size_t i = 0; i < count; ++i) {
            ParticleSystem* p = systems_[i].Get();
            if (!p || p->manualStep || !p->IsStarted() || !p->isActiveAndEnabled()) continue;
            p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        }
        // Done after the walk, because erasing inside it would shift the indices.
        std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
    }
    void OnShutdown() override { systems_.clear(); }

  private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace

void ParticleSystem::Awake() {
    ParticleStepper::Instance().Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    fired_.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age + kEpsilon >= p.lifetime;
    });
    for (Particle& p : particles_) {
        // Velocity changes before position, so with gravity -10 and dt 0.1 a resting particle
        // already moves by -0.1 in this step.
        p.velocity = p.velocity + gravity * dt;
        p.position += Vec3(p.velocity * dt);
        p.rotation += rotationSpeed * dt;
        float k = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        p.size = Lerp(startSize, endSize, k);
        p.color = Lerp(startColor, endColor, k);
    }
    if (playing_) RunCycle(dt);
}

void ParticleSystem::RunCycle(double dt) {
    // The burst list is public and may change size while playing; flags of the entries that remain
    // are kept.
    if (fired_.size() != bursts.size()) fired_.resize(bursts.size(), false);
    auto fireBursts = [this] {
        for (size_t i = 0; i < bursts.size(); ++i)
            if (!fired_[i] && bursts[i].time <= time_ + kEpsilon) {
                fired_[i] = true;
                Emit(bursts[i].count);
            }
    };
    if (duration <= 0) {
        // With the clock held at 0, only bursts whose time is 0 or less (within kEpsilon) fire.
        time_ = 0;
        fireBursts();
        playing_ = false;
        return;
    }
    double left = dt;
    // Splits the step at cycle ends: at 4.8 of a 5 second cycle, a dt of 0.5 runs 0.2 to the end
    // and 0.3 in the next cycle, each part with its own bursts.
    for (int cycles = 0; playing_ && left > 0 && cycles < kMaxCyclesPerStep;) {
        double segment = std::min(left, duration - time_);
        time_ += segment;
        left -= segment;
        fireBursts();
        // Carries fractions between steps: at rate 10 and 0.016 s each step owes 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emissionRate * segment;
        int n = static_cast<int>(std::floor(emitDebt_ + kEpsilon));
        if (n > 0) {
            emitDebt_ = std::max(0.0, emitDebt_ - n);
            Emit(n);
        }
        if (time_ + kEpsilon >= duration) {
            if (!looping) {
                playing_ = false;
                break;
            }
            time_ = 0;
            fired_.assign(bursts.size(), false);
            ++cycles;
        }
    }
}

void ParticleSystem::Emit(int count) {
    const bool world = simulationSpace == SimulationSpace::World;
    const Vec3 origin = world ? transform().position() : Vec3{};
    const float spin = world ? transform().eulerZ() : 0.0f;
    // At the cap the rest of the request is dropped; RunCycle has already paid its debt, so
    // nothing is caught up later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        if (radius > 0) {
            float a = Random::Range(0.0f, 360.0f) * kDegToRad;
            float r = radius * std::sqrt(Random::Value());  // uniform over the disc
            p.position += Vec3(std::cos(a) * r, std::sin(a) * r);
        }
        float angle =
            (direction + spin + (spread > 0 ? Random::Range(-spread / 2, spread / 2) : 0.0f)) *
            kDegToRad;
        float speed = RangeOf(startSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = RangeOf(lifetime);
        p.size = startSize;
        p.color = startColor;
        p.rotation = RangeOf(startRotation);
        particles_.push_back(p);
    }
}

}  // namespace hl
