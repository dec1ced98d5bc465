/*
 * Turns drawing in an item's local units into SDL calls on the target. BeginCamera must come
 * first, because the clip rectangles it resets are computed from that camera's matrix and then
 * reused. A DrawContext adds one item's matrix, alpha and clip index: Visible or DrawAt picks the
 * clip, then the quad goes to Target::DrawQuad. There, upright quads become rectangle copies,
 * while turned ones become a prepared copy on a software renderer or two triangles otherwise. The
 * selected clip and the texture modulation are shared state that outlives a draw, so each image
 * draw sets its modulation again.
 */
#include "platform/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Target.h"

namespace hl::render {

// Clamping comes before rounding, so overbright colours saturate instead of wrapping: 0.5 gives
// 128 and 1.7 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c, float alpha) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
}

// All four corners are transformed because under a rotation any of them can be the extreme one;
// width and height therefore never come out negative.
SDL_FRect Bounds(const Affine2D& m, float x0, float y0, float x1, float y1) {
    Vec3 p[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Strict comparisons: rectangles that only share an edge do not overlap, and an empty a overlaps
// nothing.
bool Overlaps(const SDL_FRect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y && a.w > 0 &&
           a.h > 0;
}

// ---------------------------------------------------------------- target

void Target::BeginCamera(const Affine2D& fromWorld) {
    targetFromWorld = fromWorld;
    // Sized from clips, so the clips must be in place before this call; ClipFor indexes both lists
    // with the same number.
    clipRects.assign(clips.size(), std::nullopt);
}

// A negative index means no clip but the canvas. Other results are worked out on first use and
// include all ancestors through the recursion, so a child can never show outside its parent.
const SDL_Rect& Target::ClipFor(int clip) {
    if (clip < 0) return canvasRect;
    auto& slot = clipRects[clip];
    if (!slot) {
        const Clip& c = clips[clip];
        SDL_Rect parent = ClipFor(c.parent);
        SDL_FRect b = Bounds(targetFromWorld * c.world, c.min.x, c.min.y, c.max.x, c.max.y);
        // Rounded outwards so that partly covered pixels stay: a span from 10.2 to 20.5 becomes x
        // 10, width 11.
        SDL_Rect own{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                     static_cast<int>(std::ceil(b.x + b.w) - std::floor(b.x)),
                     static_cast<int>(std::ceil(b.y + b.h) - std::floor(b.y))};
        SDL_Rect out{0, 0, 0, 0};
        // No common area is stored as a zero-sized rectangle, which Visible and DrawAt take as
        // nothing to draw.
        if (!SDL_IntersectRect(&own, &parent, &out)) out = {0, 0, 0, 0};
        slot = out;
    }
    return *slot;
}

// Skips the SDL call when the clip is unchanged. This holds only while currentClip_ mirrors the
// renderer, so clip changes have to go through SetClip or ClearClip.
void Target::SetClip(const SDL_Rect& rect) {
    if (currentClip_ && currentClip_->x == rect.x && currentClip_->y == rect.y &&
        currentClip_->w == rect.w && currentClip_->h == rect.h)
        return;
    SDL_RenderSetClipRect(r, &rect);
    currentClip_ = rect;
}

void Target::ClearClip() {
    SDL_RenderSetClipRect(r, nullptr);
    currentClip_.reset();
}

namespace {

void Modulate(const Image& image, SDL_Color col, bool blendAlways) {
    SDL_SetTextureColorMod(image.tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(image.tex, col.a);
    // Opaque pictures are copied, not blended: same pixels, a fraction of the work.
    bool blend = blendAlways || !image.opaque || col.a != 255;
    SDL_SetTextureBlendMode(image.tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

}  // namespace

void Target::DrawQuad(const Image* image, const Quad& quad, const Affine2D& m, SDL_Color col) {
    // Corners must be in increasing order; mirroring is expressed through u and v or the matrix,
    // not by swapping x0 and x1.
    if (quad.x1 <= quad.x0 || quad.y1 <= quad.y0) return;
    Quad q = quad;
    if (image && (image->w != image->fullW || image->h != image->fullH)) {
        // A trimmed text covers only its inked part of the quad (texts show all of themselves).
        float sx = (q.x1 - q.x0) / image->fullW, sy = (q.y1 - q.y0) / image->fullH;
        // trimY counts down from the top while local y goes up, hence the subtraction. With fullW
        // 100 on a quad from 0 to 50, sx is 0.5 and a trimX of 10 puts the left edge at 5.
        float left = q.x0 + image->trimX * sx, top = q.y1 - image->trimY * sy;
        q = {left, top - image->h * sy, left + image->w * sx, top, 0, 0, 1, 1};
    }
    constexpr float eps = 1e-5f;
    // Without shear terms the quad stays upright. A half turn passes too, with a and d negative,
    // and is handled by the flips below; a quarter turn does not.
    if (std::fabs(m.b) < eps && std::fabs(m.c) < eps) {
        float px0 = m.a * q.x0 + m.tx, px1 = m.a * q.x1 + m.tx;
        float py0 = m.d * q.y0 + m.ty, py1 = m.d * q.y1 + m.ty;
        SDL_FRect dst{std::min(px0, px1), std::min(py0, py1), std::fabs(px1 - px0),
                      std::fabs(py1 - py0)};
        if (!image) {
            SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(r, &dst);
            return;
        }
        float umin = std::min(q.u0, q.u1), umax = std::max(q.u0, q.u1);
        float vmin = std::min(q.v0, q.v1), vmax = std::max(q.v0, q.v1);
        // Source pixels are relative to the image's own place in its texture, and at least one is
        // taken, so a very thin slice still has something to stretch.
        int sx = static_cast<int>(std::lround(umin * image->w));
        int sw = std::max(1, static_cast<int>(std::lround(umax * image->w)) - sx);
        // v runs up but pixel rows run down, so vmax gives the top row: with h 64 and v from 0.5
        // to 0.75, sy is 16 and sh 16.
        int sy = static_cast<int>(std::lround((1 - vmax) * image->h));
        int sh = std::max(1, static_cast<int>(std::lround((1 - vmin) * image->h)) - sy);
        SDL_Rect src{image->x + sx, image->y + sy, sw, sh};
        // Mirrored by either the matrix or the texture coordinates flips; mirrored by both cancels
        // out. Vertically the unflipped case is py1 < py0, as target y runs down.
        bool flipH = (px1 > px0) != (q.u1 > q.u0);
        bool flipV = (py1 < py0) != (q.v1 > q.v0);
        int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        if (!images.software()) {
            Modulate(*image, col, false);
            SDL_RenderCopyExF(r, image->tex, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // SDL's software renderer draws whole pixels; a copy of the size it lands at keeps it
        // from stretching (through temporary surfaces) on every draw. Both edges are rounded, not
        // the corner and the size, so pieces that share an edge (a 9-sliced picture) meet
        // without a seam.
        const int left = static_cast<int>(std::lround(dst.x));
        const int top = static_cast<int>(std::lround(dst.y));
        SDL_Rect at{left, top, static_cast<int>(std::lround(dst.x + dst.w)) - left,
                    static_cast<int>(std::lround(dst.y + dst.h)) - top};
        if (at.w <= 0 || at.h <= 0) return;
        if (at.w == sw && at.h == sh && flip == 0) {
            Modulate(*image, col, false);
            SDL_RenderCopy(r, image->tex, &src, &at);
            return;
        }
        // The flip is handed to Stretched, so the copy is drawn without one; if there is no copy,
        // SDL stretches and flips the source itself.
        if (const Image* copy = images.Stretched(*image, src, at.w, at.h, flip)) {
            Modulate(*copy, col, false);
            SDL_RenderCopy(r, copy->tex, nullptr, &at);
        } else {
            Modulate(*image, col, false);
            SDL_RenderCopyEx(r, image->tex, &src, &at, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    SDL_Point origin;
    // Transformed also sets origin, the target pixel where the copy's top-left corner goes. A null
    // result falls through to the triangles.
    if (image && images.software()) {
        // Rotated: a copy drawn as it lands on the target, instead of SDL's triangle path.
        if (const Image* copy = images.Transformed(*image, q, m, origin)) {
            Modulate(*copy, col, true);
            SDL_Rect at{origin.x, origin.y, copy->w, copy->h};
            SDL_RenderCopy(r, copy->tex, nullptr, &at);
            return;
        }
    }
    SDL_Vertex v[4];
    float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
    float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = m.Apply({xs[i], ys[i]});
        v[i].position = {p.x, p.y};
        v[i].color = col;
        v[i].tex_coord = image ? image->TexCoord(us[i], vs[i]) : SDL_FPoint{us[i], 1 - vs[i]};
    }
    int idx[6] = {0, 1, 2, 0, 2, 3};
    // The tint and its alpha travel in the vertices, so Modulate gets plain white and cannot see a
    // translucent tint; blending has to be forced or an opaque picture would ignore it.
    if (image) Modulate(*image, {255, 255, 255, 255}, true);
    SDL_RenderGeometry(r, image ? image->tex : nullptr, v, 4, idx, 6);
}

// ---------------------------------------------------------------- context

float DrawContext::PixelsPerUnit() const {
    // The length of the matrix's y column, so it holds under rotation and mirroring: c 0 and d -2
    // give 2.
    return std::sqrt(toTarget_.c * toTarget_.c + toTarget_.d * toTarget_.d);
}

// Draw and DrawFan do not look at the clip themselves, so call this first and draw only if it
// returns true; on false the previously selected clip stays in force.
bool DrawContext::Visible(Vec2 mn, Vec2 mx) {
    const SDL_Rect& clip = target_.ClipFor(clip_);
    if (clip.w <= 0 || clip.h <= 0) return false;
    if (!Overlaps(Bounds(toTarget_, mn.x, mn.y, mx.x, mx.y), clip)) return false;
    target_.SetClip(clip);
    return true;
}

const Image* DrawContext::Picture(const std::string& path) { return target_.images.Picture(path); }

const Image* DrawContext::Text(const TextRequest& request) { return target_.texts.Text(request); }

bool DrawContext::MeasureText(const TextRequest& request, int& width, int& height) {
    return target_.texts.Measure(request, width, height);
}

Vec2 DrawContext::DesignSize(const Image& image) { return image.design; }

Vec2 DrawContext::PixelSize(const Image& image) {
    // The untrimmed size, so a trimmed text still counts its blank margins.
    return {static_cast<float>(image.fullW), static_cast<float>(image.fullH)};
}

void DrawContext::Draw(const Image* image, const Quad& quad, Color color) {
    SDL_Color col = ToSdl(color, alpha_);
    if (col.a == 0) return;
    target_.DrawQuad(image, quad, toTarget_, col);
}

bool DrawContext::DrawAt(const Image* image, const Affine2D& local, Vec2 half, Color color) {
    SDL_Color col = ToSdl(color, alpha_);
    // local is applied first, then the item's own matrix.
    Affine2D m = toTarget_ * local;
    const SDL_Rect& clip = target_.ClipFor(clip_);
    if (clip.w <= 0 || clip.h <= 0 || !Overlaps(Bounds(m, -half.x, -half.y, half.x, half.y), clip))
        return false;
    target_.SetClip(clip);
    // A fully transparent picture inside the clip is not drawn but still returns true, since false
    // is kept for falling outside.
    if (col.a > 0) target_.DrawQuad(image, Quad{-half.x, -half.y, half.x, half.y}, m, col);
    return true;
}

void DrawContext::DrawFan(const Image* image, const std::vector<Vec2>& points, Vec2 mn, Vec2 mx,
                          Color color) {
    SDL_Color col = ToSdl(color, alpha_);
    if (col.a == 0 || points.size() < 3) return;
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (Vec2 lp : points) {
        SDL_Vertex v;
        Vec3 tp = toTarget_.Apply(lp);
        v.position = {tp.x, tp.y};
        v.color = col;
        // Each point's place within mn to mx is its texture coordinate, so that rectangle must
        // have a width and a height.
        float u = (lp.x - mn.x) / (mx.x - mn.x), w = (lp.y - mn.y) / (mx.y - mn.y);
        v.tex_coord = image ? image->TexCoord(u, w) : SDL_FPoint{u, 1 - w};
        verts.push_back(v);
    }
    std::vector<int> idx;
    // Each triangle joins point 0 to two neighbours: four points give 0 1 2 and 0 2 3. The outline
    // is not closed, so a full ring must repeat its first rim point at the end.
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    if (image) Modulate(*image, {255, 255, 255, 255}, true);
    SDL_RenderGeometry(target_.r, image ? image->tex : nullptr, verts.data(),
                       static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace hl::render
