#pragma once
#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Engine.h"

namespace hl {

// How the 1280 x 720 design canvas lies on a target of some pixel size. The canvas is scaled to
// fit the target's shorter side and the cameras see as much more design space on the long axis
// as the target has, centred: the canvas keeps its coordinates (0 … 1280 x 0 … 720, origin
// bottom-left, y up) and the visible area runs from `min` to `max` around it, e.g.
// -140 … 1420 on a 19.5:9 phone, -120 … 840 in height on a 4:3 tablet. The visible area grows
// up to 21:9 wide and 4:3 tall, which the backdrops are drawn for; a target shaped beyond that
// shows bars outside those bounds.
struct ScreenShape {
    static constexpr float kCanvasWidth = 1280.0f;
    static constexpr float kCanvasHeight = 720.0f;
    static constexpr float kMaxWidth = 1680.0f;  // 21:9 at the canvas height
    static constexpr float kMaxHeight = 960.0f;  // 4:3 at the canvas width
    // The smallest window the game is made for; the window and the headless runner clamp to it.
    static constexpr int kMinPixelWidth = 320;
    static constexpr int kMinPixelHeight = 180;

    int pixelWidth = 1280, pixelHeight = 720;
    float scale = 1;  // target pixels per design pixel
    Vec2 min{0, 0};   // visible area, canvas points
    Vec2 max{1280, 720};
    Vec2 offset{0, 0};  // target pixel (y down) of the visible area's top-left corner

    // The shape of a target of that many pixels (a side below 1 counts as 1).
    static ScreenShape ForPixels(int width, int height);

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Target pixel (origin top-left, y down) to canvas point, and back. Points outside the
    // canvas map outside 0 … 1280 x 0 … 720.
    Vec2 PixelToCanvas(Vec2 pixel) const;
    Vec2 CanvasToPixel(Vec2 canvas) const;
    bool Contains(Vec2 canvas) const {
        return canvas.x >= min.x && canvas.x <= max.x && canvas.y >= min.y && canvas.y <= max.y;
    }
};

// The current engine's screen: the shape of the target the game is shown on. The window and the
// offscreen renderer set it when they attach or change size; a headless run without a target keeps
// the canvas' own 1280 x 720. Each change bumps `generation`, so anything laid out against the
// screen's edges (ScreenAnchor) can tell when to lay itself out again.
class Screen : public EngineSystem {
  public:
    static Screen& Instance();
    // Null when no engine is current.
    static const ScreenShape* CurrentShape();

    void SetPixelSize(int width, int height);
    const ScreenShape& shape() const { return shape_; }
    uint64_t generation() const { return generation_; }

  private:
    ScreenShape shape_;
    uint64_t generation_ = 0;
};

}  // namespace hl
