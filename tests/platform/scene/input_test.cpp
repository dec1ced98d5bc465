#include "platform/scene/Input.h"

#include <gtest/gtest.h>

namespace hl {
namespace {

// A key press is seen in exactly one frame, the one after it, and pressing twice before a frame
// is still one press; the back key is independent of it.
TEST(Input, AKeyPressIsSeenForOneFrameOnly) {
    Input in;
    in.Poll();
    EXPECT_FALSE(in.GetKeyDown(Input::Key::Space));
    in.PressKey(Input::Key::Space);
    EXPECT_FALSE(in.GetKeyDown(Input::Key::Space)) << "not before the frame folds it in";
    in.PressKey(Input::Key::Space);
    in.Poll();
    EXPECT_TRUE(in.GetKeyDown(Input::Key::Space));
    EXPECT_FALSE(in.GetBackDown());
    in.Poll();
    EXPECT_FALSE(in.GetKeyDown(Input::Key::Space));
    in.PressBack();
    in.Poll();
    EXPECT_TRUE(in.GetBackDown());
    EXPECT_FALSE(in.GetKeyDown(Input::Key::Space));
}

// Wheel turns between two frames add up and are seen in the next frame only.
TEST(Input, WheelNotchesAddUpForOneFrame) {
    Input in;
    in.Scroll({0, -1});
    in.Scroll({0.5f, -2});
    EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 0)) << "not before the frame folds it in";
    in.Poll();
    EXPECT_EQ(in.mouseScrollDelta(), Vec2(0.5f, -3));
    in.Poll();
    EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 0));
}

}  // namespace
}  // namespace hl
