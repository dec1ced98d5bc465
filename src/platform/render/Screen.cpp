/*
 * Computes how the design canvas fits a target's pixels, converts points between the two, and
 * keeps the current shape in the engine's Screen system.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace hl {

ScreenShape ScreenShape::ForPixels(int width, int height) {
    ScreenShape s;
    s.pixelWidth = std::max(width, 1);
    s.pixelHeight = std::max(height, 1);
    const float w = static_cast<float>(s.pixelWidth), h = static_cast<float>(s.pixelHeight);
    float vw = kCanvasWidth, vh = kCanvasHeight;
    // Compares aspect ratios without dividing; the longer axis gains design space up to its limit.
    // For 2560 x 1080 the width would be 1706.7 and is held to 1680, giving scale 1.5 and bars of
    // 20 pixels.
    if (w * kCanvasHeight >= h * kCanvasWidth)
        vw = std::min(kCanvasHeight * w / h, kMaxWidth);
    else
        vh = std::min(kCanvasWidth * h / w, kMaxHeight);
    s.scale = std::min(w / vw, h / vh);
    s.min = {(kCanvasWidth - vw) / 2, (kCanvasHeight - vh) / 2};
    s.max = {s.min.x + vw, s.min.y + vh};
    s.offset = {(w - vw * s.scale) / 2, (h - vh * s.scale) / 2};
    return s;
}

Vec2 ScreenShape::PixelToCanvas(Vec2 pixel) const {
    return {min.x + (pixel.x - offset.x) / scale, max.y - (pixel.y - offset.y) / scale};
}

Vec2 ScreenShape::CanvasToPixel(Vec2 canvas) const {
    return {offset.x + (canvas.x - min.x) * scale, offset.y + (max.y - canvas.y) * scale};
}

Screen& Screen::Instance() { return Engine::Get().GetOrAddSystem<Screen>(); }

const ScreenShape* Screen::CurrentShape() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return &e->GetOrAddSystem<Screen>().shape();
}

void Screen::SetPixelSize(int width, int height) {
    ScreenShape next = ScreenShape::ForPixels(width, height);
    // An unchanged size keeps the generation, so calling this every frame causes no new layout.
    if (next.pixelWidth == shape_.pixelWidth && next.pixelHeight == shape_.pixelHeight) return;
    shape_ = next;
    ++generation_;
}

}  // namespace hl
