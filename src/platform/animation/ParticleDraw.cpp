#include <cmath>

#include "platform/animation/ParticleSystem.h"

namespace hl {

// The context's frame is the emitter's; each particle is a sprite at its own place, spin and size.
bool ParticleSystem::Draw(render::DrawContext& context) {
    if (particles_.empty()) return false;
    const render::Image* image = context.Picture(sprite);
    if (!image) return false;
    const Vec2 design = render::DrawContext::DesignSize(*image);
    const Vec2 half{design.x / 200.0f, design.y / 200.0f};
    // Particles in world space ignore the emitter's transform.
    const Affine2D space = simulationSpace == SimulationSpace::Local
                               ? Affine2D{}
                               : transform().WorldMatrix().Inverse();
    bool any = false;
    for (const Particle& p : particles_) {
        const float rz = p.rotation * kDegToRad;
        const float c = std::cos(rz) * p.size, s = std::sin(rz) * p.size;
        Affine2D local;
        local.a = c;
        local.b = s;
        local.c = -s;
        local.d = c;
        local.tx = p.position.x;
        local.ty = p.position.y;
        any = context.DrawAt(image, space * local, half, p.color) || any;
    }
    return any;
}

}  // namespace hl
