#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Engine.h"
#include "platform/window/Window.h"

namespace hl {
namespace {

// A wheel turn reaches the engine's input as reported; one from a touch screen's emulated mouse
// does not (the finger already drags).
TEST(WindowWheel, WheelEventsBecomeInputNotches) {
    Engine engine;
    Window window;
    std::string error;
    if (!window.Open(WindowOptions{}, &error)) GTEST_SKIP() << error;
    auto wheel = [](Uint32 which, float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.x = static_cast<Sint32>(x);
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    };
    wheel(0, 0, -1);
    wheel(0, 0.5f, -1);
    wheel(SDL_TOUCH_MOUSEID, 0, 4);
    window.PumpEvents(engine);
    engine.input().Poll();
    EXPECT_EQ(engine.input().mouseScrollDelta(), Vec2(0.5f, -2));
    window.Close();
}

}  // namespace
}  // namespace hl
