/*
 * Draws one picture as a tinted quad centred on its object, skipping the draw when the image is
 * unavailable or outside the view.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/scene/Resources.h"

namespace hl {

void SpriteRenderer::Awake() { Resources::PrefetchPicture(sprite); }

bool SpriteRenderer::Draw(render::DrawContext& ctx) {
    const render::Image* image = ctx.Picture(sprite);
    if (!image) return false;
    Vec2 design = render::DrawContext::DesignSize(*image);
    // These are half extents, so a design width of 200 gives hw = 1.
    float hw = design.x / 200.0f, hh = design.y / 200.0f;
    if (!ctx.Visible({-hw, -hh}, {hw, hh})) return false;
    ctx.Draw(image,
             render::Quad{-hw, -hh, hw, hh, flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f,
                          flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f},
             color);
    return true;
}

}  // namespace hl
