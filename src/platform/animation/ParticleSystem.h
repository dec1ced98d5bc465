#pragma once
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Drawable.h"

namespace hl {

struct Particle {
    Vec3 position;  // in the simulation space (world, or the emitter's local frame)
    Vec2 velocity;  // units per second, same space
    float age = 0;
    float lifetime = 1;
    float size = 1;      // scale of the sprite as a SpriteRenderer would draw it (1 = natural size)
    float rotation = 0;  // degrees
    Color color;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 0;
};

enum class SimulationSpace {
    Local = 0,  // particles follow the emitter
    World = 1,  // particles stay where they were emitted
};

// Emits and moves sprite particles and draws them with `sprite` among the world's sprites. Steps
// itself at FrameStage::Animation once its object has started (by Time::deltaTime, or unscaled time
// with useUnscaledTime), unless manualStep is set; Simulate steps it by any given time, so effects
// can animate while the game is frozen.
class ParticleSystem : public render::Drawable {
  public:
    // Emission. A cycle lasts `duration` seconds; bursts fire once per cycle. A duration of 0 or
    // less fires the bursts once and stops.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    // Each particle, drawn at emission: ranges are [min, max].
    Vec2 lifetime{1, 1};       // seconds
    Vec2 startSpeed{1, 1};     // units per second
    float direction = 90;      // degrees; 0 = +x, 90 = up
    float spread = 0;          // width of the emission cone in degrees, centred on direction
    float radius = 0;          // emitted from a random point of this disc around the origin
    Vec2 startRotation{0, 0};  // degrees
    // Over each particle's life.
    Vec2 gravity{0, 0};  // acceleration, units per second squared
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startSize = 1;
    float endSize = 1;
    float rotationSpeed = 0;  // degrees per second
    // Drawing and clock.
    std::string sprite;  // picture resource path
    int sortingOrder = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    bool manualStep = false;

    // Starts emitting from the beginning of a cycle; no effect while already playing.
    void Play();
    // Stops emitting; the particles alive live out their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Advances by dt seconds: ages, moves and removes particles, then emits.
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    bool HasLife() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    float cycleTime() const { return static_cast<float>(time_); }

    void Awake() override;
    int DrawOrder() const override { return sortingOrder; }
    bool Draw(render::DrawContext& context) override;
    void CollectPictures(std::vector<std::string>& out) const override { out.push_back(sprite); }

  private:
    void Emit(int count);
    void RunCycle(double dt);

    std::vector<Particle> particles_;
    std::vector<bool> fired_;  // per burst, this cycle
    bool playing_ = false;
    double time_ = 0;      // seconds into the current cycle
    double emitDebt_ = 0;  // fractional particles owed by the emission rate
};

}  // namespace hl
