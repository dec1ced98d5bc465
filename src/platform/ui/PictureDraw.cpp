// How a Picture widget draws: stretched or 9-sliced, filled by a share along an axis or around
// its centre.
#include <algorithm>
#include <cmath>

#include "platform/ui/Widgets.h"

namespace hl {

namespace {

using render::Quad;

// Quads of a picture over [mn, mx]: one, or nine with borders (design pixels of the picture).
void PictureQuads(const Picture& p, Vec2 design, bool hasImage, Vec2 mn, Vec2 mx,
                  std::vector<Quad>& out) {
    out.clear();
    bool sliced = hasImage && (p.borderMin.x > 0 || p.borderMin.y > 0 || p.borderMax.x > 0 ||
                               p.borderMax.y > 0);
    if (!sliced) {
        out.push_back({mn.x, mn.y, mx.x, mx.y, 0, 0, 1, 1});
        return;
    }
    float nw = design.x, nh = design.y;
    float w = mx.x - mn.x, h = mx.y - mn.y;
    // Borders shrink together when the rectangle is smaller than both of them.
    float bl = p.borderMin.x, br = p.borderMax.x, bb = p.borderMin.y, bt = p.borderMax.y;
    if (bl + br > w && bl + br > 0) {
        float k = w / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > h && bb + bt > 0) {
        float k = h / (bb + bt);
        bb *= k;
        bt *= k;
    }
    float xs[4] = {mn.x, mn.x + bl, mx.x - br, mx.x};
    float ys[4] = {mn.y, mn.y + bb, mx.y - bt, mx.y};
    float us[4] = {0, p.borderMin.x / nw, 1 - p.borderMax.x / nw, 1};
    float vs[4] = {0, p.borderMin.y / nh, 1 - p.borderMax.y / nh, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            out.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
}

// Cuts a quad to the rectangle, its picture coordinates with it.
bool ClipQuad(Quad& q, float fx0, float fy0, float fx1, float fy1) {
    float nx0 = std::max(q.x0, fx0), nx1 = std::min(q.x1, fx1);
    float ny0 = std::max(q.y0, fy0), ny1 = std::min(q.y1, fy1);
    if (nx1 <= nx0 || ny1 <= ny0) return false;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float qw = q.x1 - q.x0, qh = q.y1 - q.y0;
    Quad o = q;
    o.u0 = lerp(q.u0, q.u1, (nx0 - q.x0) / qw);
    o.u1 = lerp(q.u0, q.u1, (nx1 - q.x0) / qw);
    o.v0 = lerp(q.v0, q.v1, (ny0 - q.y0) / qh);
    o.v1 = lerp(q.v0, q.v1, (ny1 - q.y0) / qh);
    o.x0 = nx0;
    o.x1 = nx1;
    o.y0 = ny0;
    o.y1 = ny1;
    q = o;
    return true;
}

// Radial fill as a triangle fan around the centre; angles are taken in the unit square of the
// rectangle, so the sweep always passes a corner at every eighth of a turn.
std::vector<Vec2> RadialFan(const Picture& p, Vec2 mn, Vec2 mx) {
    constexpr float kPi = 3.14159265358979f;
    float amount = std::clamp(p.fillAmount, 0.0f, 1.0f);
    float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = starts[std::clamp(p.fillOrigin, 0, 3)];
    float dir = p.invert ? 1.0f : -1.0f;  // clockwise unless inverted
    float sweep = amount * 2 * kPi;
    Vec2 c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
    float hx = (mx.x - mn.x) / 2, hy = (mx.y - mn.y) / 2;
    auto edge = [&](float a) {
        float cs = std::cos(a), sn = std::sin(a);
        float t = 1.0f / std::max(std::fabs(cs), std::fabs(sn));
        return Vec2{c.x + cs * t * hx, c.y + sn * t * hy};
    };
    std::vector<float> angles{0.0f};
    for (int k = 0; k < 4; ++k) {
        // Corners sit at odd eighths of a turn; travel to each from the start.
        float corner = kPi / 4 + k * kPi / 2;
        float travel = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
        if (travel > 1e-4f && travel < sweep - 1e-4f) angles.push_back(travel);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    std::vector<Vec2> points{c};
    for (float t : angles) points.push_back(edge(start + dir * t));
    return points;
}

}  // namespace

bool Picture::Draw(render::DrawContext& ctx) {
    const render::Image* image = nullptr;
    Vec2 design;
    if (!picture.empty()) {
        image = ctx.Picture(picture);
        if (!image) return false;
        design = render::DrawContext::DesignSize(*image);
    }
    Vec2 sz = size;
    if (image && (sz.x <= 0 || sz.y <= 0)) sz = design;
    if (sz.x <= 0 || sz.y <= 0) return false;
    Vec2 mn{-pivot.x * sz.x, -pivot.y * sz.y};
    Vec2 mx{mn.x + sz.x, mn.y + sz.y};
    if (color.a * ctx.Alpha() * 255.0f < 0.5f) return false;  // nothing would show
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod != FillMethod::None && amount <= 0) return false;
    if (!ctx.Visible(mn, mx)) return false;
    if (fillMethod == FillMethod::Radial360 && amount < 1) {
        ctx.DrawFan(image, RadialFan(*this, mn, mx), mn, mx, color);
        return true;
    }
    static thread_local std::vector<render::Quad> quads;
    PictureQuads(*this, design, image != nullptr, mn, mx, quads);
    float fx0 = mn.x, fy0 = mn.y, fx1 = mx.x, fy1 = mx.y;
    // A bar keeps `amount` of [lo, hi], from hi when its origin is 1 (unless inverted).
    auto fill = [&](float& lo, float& hi) {
        float kept = (hi - lo) * amount;
        if ((fillOrigin == 1) != invert)
            lo = hi - kept;
        else
            hi = lo + kept;
    };
    if (fillMethod == FillMethod::Horizontal) fill(fx0, fx1);
    if (fillMethod == FillMethod::Vertical) fill(fy0, fy1);
    for (render::Quad q : quads)
        if (ClipQuad(q, fx0, fy0, fx1, fy1)) ctx.Draw(image, q, color);
    return true;
}

}  // namespace hl
