/*
 * Checks how a pixel size becomes a visible part of the 1280 x 720 canvas, a scale and bars, and
 * how the screen counts size changes. The first test runs a table of sizes through ForPixels,
 * compares the numbers, then converts points both ways with the result. The second drives the
 * shared Screen object and watches its generation counter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"

using namespace hl;

namespace {

struct Shape {
    const char* name;
    int w, h;
};
// The four screen shapes the game is laid out for.
constexpr Shape k16x9{"16:9", 1920, 1080}, k19x9{"19.5:9", 2340, 1080}, k4x3{"4:3", 2048, 1536},
    k16x10{"16:10", 1280, 800};

void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
}

}  // namespace

TEST(ScreenShape, CanvasStaysCentredAndTheLongAxisShowsMore) {
    struct Case {
        Shape shape;
        Vec2 min, max;
        float scale;
        Vec2 offset;
    };
    for (const Case& c : {
             // The scale is the smaller of width / 1280 and height / 720, and the other axis gains
             // what is left over, half on each side. For 2340 x 1080 that is min(1.83, 1.5) = 1.5,
             // so 2340 / 1.5 = 1560 units show: 280 extra, from -140 to 1420.
             Case{k16x9, {0, 0}, {1280, 720}, 1.5f, {0, 0}},
             Case{k19x9, {-140, 0}, {1420, 720}, 1.5f, {0, 0}},
             Case{k4x3, {0, -120}, {1280, 840}, 1.6f, {0, 0}},
             Case{k16x10, {0, -40}, {1280, 760}, 1.0f, {0, 0}},
             // Beyond 21:9 and 4:3 the visible area stops growing and the rest is bars.
             Case{{"3:1", 3000, 1000},
                  {-200, 0},
                  {1480, 720},
                  1000 / 720.0f,
                  {(3000 - 1680 * 1000 / 720.0f) / 2, 0}},
             Case{{"1:1", 1000, 1000},
                  {0, -120},
                  {1280, 840},
                  1000 / 1280.0f,
                  {0, (1000 - 960 * 1000 / 1280.0f) / 2}},
         }) {
        ScreenShape s = ScreenShape::ForPixels(c.shape.w, c.shape.h);
        const std::string what = c.shape.name;
        ExpectNear(s.min, c.min, what + " min");
        ExpectNear(s.max, c.max, what + " max");
        EXPECT_NEAR(s.scale, c.scale, 1e-4f) << what;
        ExpectNear(s.offset, c.offset, what + " offset");
        // The visible area's corners are the pixel corners (inside any bars), y flipped.
        ExpectNear(s.PixelToCanvas(s.offset), {c.min.x, c.max.y}, what + " top-left");
        ExpectNear(s.PixelToCanvas({c.shape.w - s.offset.x, c.shape.h - s.offset.y}),
                   {c.max.x, c.min.y}, what + " bottom-right");
        ExpectNear(s.CanvasToPixel({640, 360}), {c.shape.w / 2.0f, c.shape.h / 2.0f},
                   what + " centre");
        // This point lies left of the 16:9 visible area, so the conversions must not clamp to that
        // area.
        Vec2 back = s.PixelToCanvas(s.CanvasToPixel({-100, 50}));
        ExpectNear(back, {-100, 50}, what + " round trip");
    }
    // A degenerate target still gives finite numbers.
    ScreenShape none = ScreenShape::ForPixels(0, -5);
    // The width of 0 comes out as 1, and the scale must stay above zero because converting back
    // from pixels divides by it.
    EXPECT_EQ(none.pixelWidth, 1);
    EXPECT_GT(none.scale, 0);
    EXPECT_TRUE(std::isfinite(none.PixelToCanvas({0, 0}).x));
}

TEST(ScreenShape, ScreenCountsAChangeOnlyWhenTheSizeChanges) {
    Engine engine;
    Screen& screen = Screen::Instance();
    EXPECT_EQ(screen.shape().Width(), 1280);
    // Only the difference from this value is checked, so the starting count does not matter.
    uint64_t g = screen.generation();
    screen.SetPixelSize(2340, 1080);
    EXPECT_EQ(screen.generation(), g + 1);
    screen.SetPixelSize(2340, 1080);
    EXPECT_EQ(screen.generation(), g + 1);
    EXPECT_EQ(Screen::CurrentShape()->min.x, -140);
}
