// How a Label draws: its text set at the pixel size it shows at, shrunk to fit when asked,
// aligned in its rectangle, with an outline and a caret.
#include <algorithm>
#include <cmath>

#include "platform/ui/Widgets.h"

namespace hl {

bool Label::Draw(render::DrawContext& ctx) {
    float pxPerUnit = ctx.PixelsPerUnit();
    if (pxPerUnit <= 1e-6f || fontSize <= 0) return false;
    if (text.empty() && !showCaret) return false;
    if (color.a * ctx.Alpha() * 255.0f < 0.5f) return false;  // nothing would show

    int px0 = std::clamp(static_cast<int>(std::lround(fontSize * pxPerUnit)), 1, 1024);
    int px = px0;
    int wrapPx = multiLine ? std::max(1, static_cast<int>(std::lround(size.x * pxPerUnit))) : 0;
    render::TextRequest fill = Request(px0, wrapPx);
    if (overflow == TextOverflow::Shrink && !text.empty()) {
        std::string fitKey = font + '\x1f' + std::to_string(px0) + '\x1f' + std::to_string(wrapPx) +
                             '\x1f' + std::to_string(static_cast<int>(alignment)) + '\x1f' +
                             std::to_string(size.x) + '\x1f' + std::to_string(size.y) + '\x1f' +
                             text;
        if (fitKey_ != fitKey) {
            fitKey_ = fitKey;
            fitPx_ = px0;
            int w, h;
            if (ctx.MeasureText(fill, w, h)) {
                float lw = w / pxPerUnit, lh = h / pxPerUnit;
                if (lw > size.x || lh > size.y) {
                    float f = std::min(size.x / std::max(lw, 1e-6f), size.y / std::max(lh, 1e-6f));
                    fitPx_ = std::max(1, static_cast<int>(std::floor(px0 * std::max(f, 0.0f))));
                }
            }
        }
        px = fitPx_;
    }
    fill.px = px;
    int outlinePx =
        outlineWidth > 0
            ? std::max(1, static_cast<int>(std::lround(outlineWidth * pxPerUnit * px / float(px0))))
            : 0;

    // With an outline, one image holds the fill set over it, outlinePx larger on every side.
    fill.outlinePx = outlinePx;
    fill.outlineColor = outlineColor;
    const render::Image* image = text.empty() ? nullptr : ctx.Text(fill);

    Vec2 mn = RectMin(), mx = RectMax();
    Vec2 pixels =
        image ? render::DrawContext::PixelSize(*image) - Vec2{2.0f * outlinePx, 2.0f * outlinePx}
              : Vec2{};
    float lw = pixels.x / pxPerUnit, lh = pixels.y / pxPerUnit;
    float shrink = 1;
    if (overflow == TextOverflow::Shrink && lw > 0 && lh > 0)
        shrink = std::min({1.0f, size.x / lw, size.y / lh});
    lw *= shrink;
    lh *= shrink;
    float x0 = alignment == TextAlignment::Left    ? mn.x
               : alignment == TextAlignment::Right ? mx.x - lw
                                                   : (mn.x + mx.x - lw) / 2;
    float cy = (mn.y + mx.y) / 2;
    float y0 = cy - lh / 2;

    if (!ctx.Visible({std::min(x0, mn.x), std::min(y0, mn.y)},
                     {std::max(x0 + lw, mx.x), std::max(y0 + lh, mx.y)}))
        return false;
    bool any = false;
    // Colours are baked into the text image; only the alpha is left to apply.
    if (image) {
        float o = outlinePx / pxPerUnit * shrink;
        ctx.Draw(image, render::Quad{x0 - o, y0 - o, x0 + lw + o, y0 + lh + o},
                 Color{1, 1, 1, color.a});
        any = true;
    }
    if (showCaret) {
        float ch = lh > 0 ? lh : fontSize * 1.2f;
        float cw = std::max(2.0f / pxPerUnit, fontSize * 0.06f);
        ctx.Draw(nullptr, render::Quad{x0 + lw, cy - ch / 2, x0 + lw + cw, cy + ch / 2}, color);
        any = true;
    }
    return any;
}

}  // namespace hl
