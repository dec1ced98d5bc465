#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Driver.h"
#include "battle/BattleFixture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"
#include "screens/EndingController.h"
#include "screens/UIControllerGameplay.h"

namespace hl {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
// The four screen shapes, at sizes that draw at one pixel per design pixel.
constexpr Shape kShapes[] = {
    {"16:9", 1280, 720}, {"19.5:9", 1560, 720}, {"4:3", 1280, 960}, {"16:10", 1280, 800}};

// The edges of a screenshot along which the frame shows the clear colour (black): bars.
std::string BlackEdges(const std::filesystem::path& png) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return "unreadable";
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto black = [s](int x, int y) {
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    // An edge counts as barred when a tenth of its samples are pure black.
    auto barred = [&](bool vertical, int at) {
        int n = 0, hits = 0;
        for (int i = 0; i < (vertical ? s->h : s->w); i += 4, ++n)
            hits += vertical ? black(at, i) : black(i, at);
        return hits * 10 >= n;
    };
    std::string out;
    if (barred(true, 0)) out += " left";
    if (barred(true, s->w - 1)) out += " right";
    if (barred(false, 0)) out += " top";
    if (barred(false, s->h - 1)) out += " bottom";
    SDL_FreeSurface(s);
    return out;
}

class ScreenShapesTest : public test::BattleFixture {
  protected:
    void TearDown() override {
        Renderer::Instance().Detach();
        BattleFixture::TearDown();
    }
    // Draws the current frame on the shape's target and names its barred edges.
    std::string Shot(const Shape& shape) {
        std::string error;
        auto png = out_.path() / (std::string("shot") + std::to_string(shape.w) + ".png");
        Renderer::Instance().DrawNow();
        EXPECT_TRUE(Renderer::Instance().SaveScreenshot(png, &error)) << error;
        return BlackEdges(png);
    }
    test::TempDir out_;
    Driver driver_{engine_};
};

TEST_F(ScreenShapesTest, TitleMenuBattleAndEndingFillEveryShapeEdgeToEdge) {
    for (const Shape& shape : kShapes) {
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(shape.w, shape.h));
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("FirstMenu", &error)) << error;
        Run(1.0);
        EXPECT_EQ(Shot(shape), "") << "title at " << shape.name;

        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        Run(1.0);
        EXPECT_EQ(Shot(shape), "") << "menu at " << shape.name;

        LoadBattle(12);
        Run(kTitleSeconds + 1.0);
        EXPECT_EQ(Shot(shape), "") << "battle at " << shape.name;

        // The ending over the battle: after its fade to black, the first page.
        ASSERT_NE(EndingController::StartEnding(), nullptr);
        Run(5.0);
        ASSERT_TRUE(driver_.Tap("NextSequenceButton"));
        Run(3.0);
        EXPECT_EQ(Shot(shape), "") << "ending at " << shape.name;
    }
}

TEST_F(ScreenShapesTest, ATouchAtTheFarLeftOfAWidePhoneLandsOnThePauseButtonDrawnThere) {
    // A 20:9 phone: the 16:9 canvas would span pixels 240 .. 2160; the pause button sticks to
    // the real top-left corner, left of that.
    constexpr int kW = 2400, kH = 1080;
    hl::Screen::Instance().SetPixelSize(kW, kH);
    StartBattle(1);
    GameObject* pause = engine_.Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    Camera* ui = Screen()->camera.Get();
    ASSERT_NE(ui, nullptr);
    const ScreenShape& shape = hl::Screen::Instance().shape();
    Vec2 pixel = shape.CanvasToPixel(ui->WorldToScreenPoint(pause->transform().position()).xy());
    EXPECT_LT(pixel.x, 240.0f);
    EXPECT_GT(pixel.x, 0.03f * kW) << "clear of the safe band";

    Vec2 canvas = Window::WindowToCanvas(pixel, kW, kH);
    EXPECT_LT(canvas.x, 0.0f) << "outside the 16:9 canvas";
    engine_.input().PressAt(canvas);
    Frames(1);
    engine_.input().ReleaseAt(canvas);
    Frames(2);
    EXPECT_EQ(Time::timeScale, 0.0f) << "the pause button took the touch";
    EXPECT_EQ(UIController::Dialog::listDialogShowing.size(), 1u);
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

class DialogAnchorsTest : public test::ScreenFixture {};

TEST_F(DialogAnchorsTest, AnchorsFollowTheScreenWhenItChangesShapeAfterTheScreenIsBuilt) {
    // The desktop builds the first scene before its renderer exists; the window's shape arrives
    // afterwards.
    UIController* ui = MakeScreen();
    struct Case {
        int w, h;
        float left, top, right, bottom;
    };
    for (const Case& c : {
             Case{1560, 720, -1420, 720, 1420, -720},
             Case{1280, 960, -1280, 840, 1280, -840},
             Case{1280, 720, -1280, 720, 1280, -720},
         }) {
        hl::Screen::Instance().SetPixelSize(c.w, c.h);
        Run(2 * test::kFrame);
        EXPECT_FLOAT_EQ(ui->pos[UIController::kPosLeft].x, c.left) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(ui->pos[UIController::kPosTop].y, c.top) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(ui->pos[UIController::kPosRight].x, c.right) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(ui->pos[UIController::kPosBottom].y, c.bottom) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(ui->pos[UIController::kPosCenter].x, 0) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace hl
