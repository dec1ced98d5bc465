#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/animation/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

struct Rgb {
    int r, g, b;
};

// A solid PNG of w x h pixels at <scratch>/<path>.png.
void WritePng(const test::ScratchResources& res, const std::string& path, int w, int h,
              SDL_Color c) {
    auto file = res.dir.path() / (path + ".png");
    // The path holds subfolders such as Textures/Test, and IMG_SavePNG does not create them.
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    // ASSERT macros need a void function, and a failure leaves only this helper: the calling test
    // goes on, with the failure recorded.
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A saved screenshot, read back.
class Shot {
  public:
    // RGBA32 fixes the byte order as R, G, B, A on any machine, which At relies on. If the file
    // can't be loaded, s_ stays null, so ok() has to be checked before w(), h() or At().
    explicit Shot(const std::filesystem::path& png) {
        SDL_Surface* raw = IMG_Load(png.string().c_str());
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    // Pixel at canvas point (x, y), y up from the bottom edge.
    Rgb At(int x, int y) const {
        // Surface rows run downwards, so on a 720-pixel image y = 0 reads row 719. The row offset
        // uses pitch, in bytes, because rows may be padded beyond 4 * w. Points are not
        // range-checked: x and y must lie inside the image.
        int row = s_->h - 1 - y;
        auto* p = static_cast<Uint8*>(s_->pixels) + row * s_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

  private:
    // Owned by this object and freed once in the destructor, so shots travel by pointer or
    // reference and are not copied.
    SDL_Surface* s_ = nullptr;
};

// The limit holds per channel and is inclusive: with the default, {249, 6, 0} still counts as red
// while {248, 0, 0} does not.
bool Near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

// An offscreen frame: a world camera (1 unit = 100 design pixels) and an interface camera
// (1 unit = 1 design pixel, layer "UI"), both centred on the canvas.
struct Stage {
    // Members are destroyed in reverse order, so with res declared before engine the scratch files
    // outlast the scene that uses them.
    test::ScratchResources res;
    Engine engine;
    Camera* world = nullptr;
    Camera* ui = nullptr;
    test::TempDir out;

    Stage() {
        // At this size one canvas unit is one target pixel, so the tests can use canvas points
        // directly in Shot::At. Tests that need another size attach again after building the
        // Stage.
        Renderer::Instance().AttachOffscreen(1280, 720);
        auto* w = engine.CreateObject("WorldCamera");
        world = w->AddComponent<Camera>();
        world->orthographicSize = 3.6f;
        world->backgroundColor = Color::Black();
        world->clearBackground = true;
        // The complement of the interface camera's mask: an object is seen by one of the two
        // cameras, not by both.
        world->cullingMask = ~Layers::Mask({"UI"});
        auto* u = engine.CreateObject("UICamera");
        ui = u->AddComponent<Camera>();
        ui->orthographicSize = 360;
        // Places the interface after the world camera in drawing order. It must not clear, or it
        // would wipe the world picture already on the canvas.
        ui->depth = 1;
        ui->clearBackground = false;
        ui->cullingMask = Layers::Mask({"UI"});
    }
    // The object keeps its default layer, so the world camera draws it and pos is in world units:
    // x = -2 lands at canvas x 640 - 200 = 440.
    GameObject* Sprite(const std::string& name, const std::string& pic, Vec3 pos, int order = 0) {
        auto* o = engine.CreateObject(name);
        o->transform().localPosition = pos;
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = pic;
        sr->sortingOrder = order;
        return o;
    }
    // Puts the widget on the layer that the interface camera draws. Positions are design pixels
    // relative to the parent, or to the canvas centre when there is none and the object is a root.
    template <class W>
    W* Ui(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
        auto* o = engine.CreateObject(name, parent);
        o->SetLayerByName("UI");
        o->transform().localPosition = pos;
        return o->template AddComponent<W>();
    }
    // Renders the scene as it stands, without ticking the engine, so changes made since the last
    // call show but no time passes. frame.png is overwritten on each call; a Shot holds its own
    // copy of the pixels, so earlier shots stay valid. A failed save is only recorded here, as
    // ASSERT can't be used in a function that returns a value.
    std::unique_ptr<Shot> Draw() {
        Renderer::Instance().DrawNow();
        auto png = out.path() / "frame.png";
        std::string err;
        EXPECT_TRUE(Renderer::Instance().SaveScreenshot(png, &err)) << err;
        return std::make_unique<Shot>(png);
    }
};

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(Render, OffscreenFrameIsACanvasSizedPngWithTheSceneDrawn) {
    Stage st;
    WritePng(st.res, "Textures/Test/Red", 200, 200, {255, 0, 0, 255});
    // 200 cooked pixels = 100 design pixels = 1 world unit, centred 200 px left of the middle.
    st.Sprite("Sprite", "Textures/Test/Red", {-2, 0, 0});
    auto* label = st.Ui<Label>("Title", {300, 200, 0});
    label->text = "Holdline";
    label->size = {400, 80};
    label->fontSize = 48;
    label->outlineWidth = 2;
    st.engine.Tick(test::kFrame);
    auto shot = st.Draw();
    ASSERT_TRUE(shot->ok());
    EXPECT_EQ(shot->w(), 1280);
    EXPECT_EQ(shot->h(), 720);
    // The sprite covers 100 design pixels around (440, 360), that is x 390 to 490 and y 310 to
    // 410. These points lie at the centre and 5 pixels inside two opposite corners; the next group
    // lies 5 pixels outside three edges.
    for (auto [x, y] : {std::pair{440, 360}, {395, 315}, {485, 405}})
        EXPECT_TRUE(Near(shot->At(x, y), kRed)) << x << "," << y;
    for (auto [x, y] : {std::pair{385, 360}, {495, 360}, {440, 415}})
        EXPECT_TRUE(Near(shot->At(x, y), kBlack)) << x << "," << y;
    auto drawn = Renderer::Instance().LastDrawnObjects();
    EXPECT_TRUE(Contains(drawn, "Sprite"));
    EXPECT_TRUE(Contains(drawn, "Title"));
    // With one sprite and one label, the number of draws must match the list of names, so an
    // object can't be drawn without being listed.
    EXPECT_EQ(Renderer::Instance().LastDrawCount(), drawn.size());
    // Some text pixels are lit inside the label's rectangle around canvas (940, 560).
    int lit = 0;
    for (int x = 760; x < 1120; x += 2)
        for (int y = 530; y < 590; y += 2) lit += shot->At(x, y).r > 128;
    // The loops sample 180 x 30 = 5400 points. The low threshold proves that text appeared without
    // tying the test to the shapes of the glyphs.
    EXPECT_GT(lit, 20);
}

TEST(Render, OtherShapesShowTheSceneAroundTheCanvasUpTo21By9And4By3) {
    // A red sprite 1 unit (100 design px) square straddles the canvas's left edge, centred at
    // canvas x = -40; the camera clears blue. Pixel columns are (canvas x - visible min x) * scale.
    struct Case {
        int w, h;
        int redX, blueX, barX;  // target pixel columns at mid height; -1: not checked
    };
    for (const Case& c : {
             Case{1600, 720, 125, 400, -1},    // 20:9: visible -160 .. 1440, all drawn
             Case{2160, 720, 400, 1000, 120},  // 3:1: capped at 21:9 (-200 .. 1480), 240 px bars
         }) {
        Stage st;
        WritePng(st.res, "Textures/Test/Red", 200, 200, {255, 0, 0, 255});
        st.Sprite("Edge", "Textures/Test/Red", {-6.8f, 0, 0});
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(c.w, c.h));
        st.world->backgroundColor = {0, 0, 1, 1};
        auto shot = st.Draw();
        ASSERT_TRUE(shot->ok());
        EXPECT_EQ(shot->w(), c.w);
        EXPECT_TRUE(Near(shot->At(c.redX, 360), kRed)) << c.w;
        EXPECT_TRUE(Near(shot->At(c.blueX, 360), kBlue)) << c.w;
        EXPECT_TRUE(Near(shot->At(c.w - 3, 700), c.barX < 0 ? kBlue : kBlack)) << c.w;
        if (c.barX >= 0) {
            EXPECT_TRUE(Near(shot->At(c.barX, 360), kBlack)) << c.w;
        }
    }
}

namespace {
// Counts the lines that hold all the parts, in any order; with no parts, every line counts.
int CountContaining(const std::vector<std::string>& lines,
                    std::initializer_list<const char*> parts) {
    int n = 0;
    for (auto& line : lines) {
        bool all = true;
        for (const char* p : parts) all = all && line.find(p) != std::string::npos;
        n += all;
    }
    return n;
}
}  // namespace

TEST(Render, MissingPictureOrFontIsReportedOnceAcrossFrames) {
    // Declared before the Stage so that it also catches what is logged while the Stage is set up,
    // and outlives it.
    test::LogCapture log;
    Stage st;
    st.Sprite("Ghost", "Textures/Test/DoesNotExist", {0, 0, 0});
    auto* pic = st.Ui<Picture>("GhostPicture", {0, 0, 0});
    pic->picture = "Textures/Test/DoesNotExist";
    auto* label = st.Ui<Label>("GhostLabel", {0, 100, 0});
    label->text = "No font";
    label->font = "Fonts/Missing";
    // Several frames, because an error repeated on each draw would show up only from the second
    // frame on.
    for (int i = 0; i < 5; ++i) st.engine.Tick(test::kFrame);
    auto drawn = Renderer::Instance().LastDrawnObjects();
    EXPECT_FALSE(Contains(drawn, "Ghost"));
    EXPECT_FALSE(Contains(drawn, "GhostPicture"));
    EXPECT_FALSE(Contains(drawn, "GhostLabel"));
    auto errors = log.Lines("error");
    // The sprite and the widget ask for the same path, so one line must cover both: the report is
    // once per picture, not per object.
    EXPECT_EQ(CountContaining(errors, {"Textures/Test/DoesNotExist"}), 1);
    EXPECT_EQ(CountContaining(errors, {"Fonts/Missing", "Fonts/Missing.ttf"}), 1);
}

TEST(Render, PictureOnlyAsSvgSourceDrawsNothingAndSaysToCookIt) {
    test::LogCapture log;
    Stage st;
    st.res.dir.Write("Textures/Test/Vector.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    st.Sprite("Vector", "Textures/Test/Vector", {0, 0, 0});
    st.engine.RunFrames(3);
    EXPECT_FALSE(Contains(Renderer::Instance().LastDrawnObjects(), "Vector"));
    // The single error has to name both the picture and the tool that cooks it, even though three
    // frames were run.
    EXPECT_EQ(CountContaining(log.Lines("error"), {"Textures/Test/Vector", "holdline_assets"}), 1);
}

TEST(Render, SortingOrderThenTreeOrderDecidesOverlap) {
    struct Case {
        int redOrder, blueOrder;
        Rgb expected;
    };
    // Red is created first, so on equal orders blue (later in the tree) is on top.
    for (const Case& c :
         {Case{1, 0, kRed}, Case{0, 1, kBlue}, Case{0, 0, kBlue}, Case{-5, -6, kRed}}) {
        Stage st;
        WritePng(st.res, "Textures/Test/Red", 100, 100, {255, 0, 0, 255});
        WritePng(st.res, "Textures/Test/Blue", 100, 100, {0, 0, 255, 255});
        st.Sprite("Red", "Textures/Test/Red", {0, 0, 0}, c.redOrder);
        st.Sprite("Blue", "Textures/Test/Blue", {0.1f, 0, 0}, c.blueOrder);
        auto shot = st.Draw();
        // A 100-pixel file is 50 design pixels wide, so red spans x 615 to 665 and blue 625 to
        // 675. 645 lies in the overlap, where the colour shows which one was drawn last.
        EXPECT_TRUE(Near(shot->At(645, 360), c.expected)) << c.redOrder << " vs " << c.blueOrder;
    }
}

TEST(Render, WidgetsSortByPanelDepthThenWidgetDepth) {
    struct Case {
        int redPanel, bluePanel, redDepth, blueDepth;
        Rgb expected;
    };
    // The first two cases give the losing panel the higher widget depth: red on panel 1 with depth
    // 0 must still cover blue on panel 0 with depth 5. In the last two the panels tie, so the
    // widget depth decides.
    for (const Case& c : {Case{1, 0, 0, 5, kRed}, Case{0, 1, 5, 0, kBlue}, Case{0, 0, 3, 2, kRed},
                          Case{0, 0, 2, 3, kBlue}}) {
        Stage st;
        auto* redPanel = st.Ui<Panel>("RedPanel", {0, 0, 0});
        redPanel->depth = c.redPanel;
        auto* bluePanel = st.Ui<Panel>("BluePanel", {0, 0, 0});
        bluePanel->depth = c.bluePanel;
        // No picture path is set, so the widget shows as a block of its plain colour and no file
        // is needed.
        auto* red = st.Ui<Picture>("R", {0, 0, 0}, &redPanel->gameObject());
        red->color = {1, 0, 0, 1};
        red->depth = c.redDepth;
        auto* blue = st.Ui<Picture>("B", {10, 0, 0}, &bluePanel->gameObject());
        blue->color = {0, 0, 1, 1};
        blue->depth = c.blueDepth;
        auto shot = st.Draw();
        EXPECT_TRUE(Near(shot->At(645, 360), c.expected))
            << c.redPanel << c.bluePanel << c.redDepth << c.blueDepth;
    }
}

TEST(Render, PanelAlphaMultipliesIntoEveryDescendant) {
    Stage st;
    auto* outer = st.Ui<Panel>("Outer", {0, 0, 0});
    outer->alpha = 0.5f;
    auto* direct = st.Ui<Picture>("Direct", {-200, 0, 0}, &outer->gameObject());
    // Group stays on the default layer, and Holder below it has no panel of its own. Neither may
    // break the chain of alphas from Outer down to Deep.
    auto* group = st.engine.CreateObject("Group", &outer->gameObject());
    auto* inner = group->AddComponent<Panel>();
    inner->alpha = 0.5f;
    auto* deep = st.Ui<Picture>("Deep", {200, 0, 0}, st.engine.CreateObject("Holder", group));
    (void)direct;
    // Outer's 0.5 times the inner panel's 0.5. Over black, white then shows as 255 * 0.25, about
    // 64, and the picture directly under Outer as 255 * 0.5, about 128.
    EXPECT_FLOAT_EQ(deep->FinalAlpha(), 0.25f);
    auto shot = st.Draw();
    EXPECT_TRUE(Near(shot->At(440, 360), {128, 128, 128}, 3));
    EXPECT_TRUE(Near(shot->At(840, 360), {64, 64, 64}, 3));
    // A sprite inside a panel draws with the panel's widgets and takes its alpha.
    WritePng(st.res, "Textures/Test/White", 100, 100, {255, 255, 255, 255});
    auto* spr = st.engine.CreateObject("PanelSprite", &outer->gameObject());
    spr->SetLayerByName("UI");
    spr->transform().localPosition = {0, 250, 0};
    // The interface camera shows one unit as one pixel, and this 100-pixel file is half a unit
    // wide, so unscaled it would be half a pixel. Scaled by 100 it covers 50 pixels around (640,
    // 610).
    spr->transform().localScale = {100, 100, 1};
    spr->AddComponent<SpriteRenderer>()->sprite = "Textures/Test/White";
    auto shot2 = st.Draw();
    EXPECT_TRUE(Near(shot2->At(640, 610), {128, 128, 128}, 3));
}

TEST(Render, PanelClippingHidesWhatLiesOutsideItsRectangle) {
    Stage st;
    auto* panel = st.Ui<Panel>("Clip", {0, 0, 0});
    panel->clipping = true;
    panel->clipSize = {100, 100};
    auto* pic = st.Ui<Picture>("Wide", {0, 0, 0}, &panel->gameObject());
    pic->size = {400, 400};
    auto shot = st.Draw();
    // The clip rectangle is centred on the panel: x 590 to 690, y 310 to 410. The picture itself
    // spans 440 to 840 and 160 to 560, so the two black points below are dark only because of the
    // clip.
    EXPECT_TRUE(Near(shot->At(640, 360), kWhite));
    EXPECT_TRUE(Near(shot->At(680, 400), kWhite));
    EXPECT_TRUE(Near(shot->At(700, 360), kBlack));
    EXPECT_TRUE(Near(shot->At(640, 300), kBlack));
    // Entirely outside the clip: not drawn at all.
    pic->transform().localPosition = {600, 0, 0};
    pic->size = {100, 100};
    st.Draw();
    EXPECT_FALSE(Contains(Renderer::Instance().LastDrawnObjects(), "Wide"));
}

TEST(Render, FillAmountShowsThatShareOfThePicture) {
    // A 200 x 200 white picture centred on the canvas: x 540..740, y 260..460.
    struct Case {
        FillMethod method;
        int origin;
        bool invert;
        float amount;
        // Canvas points, y up, that must be white or black. Many sit 5 pixels to either side of
        // the expected edge, so a share that is slightly off fails too.
        std::vector<std::pair<int, int>> lit, dark;
    };
    // Along a line, origin 0 fills from the left or the bottom and 1 from the opposite end; invert
    // swaps the ends. So the inverted quarter fills 50 of 200 pixels from the right, from x = 690:
    // 695 is lit and 685 dark. For the radial cases, origin 0 starts at the bottom and 2 at the
    // top, and invert turns the sweep counter-clockwise. An amount of 0 must draw nothing.
    const std::vector<Case> cases{
        {FillMethod::Horizontal,
         0,
         false,
         0.5f,
         {{545, 360}, {635, 360}},
         {{645, 360}, {735, 360}}},
        {FillMethod::Horizontal,
         1,
         false,
         0.5f,
         {{645, 360}, {735, 360}},
         {{545, 360}, {635, 360}}},
        {FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {{695, 360}, {735, 360}},
         {{685, 360}, {545, 360}}},
        {FillMethod::Vertical, 0, false, 0.5f, {{640, 265}, {640, 355}}, {{640, 365}, {640, 455}}},
        {FillMethod::Vertical, 1, false, 0.5f, {{640, 365}, {640, 455}}, {{640, 265}, {640, 355}}},
        // Clockwise from the top: a quarter is the top-right quadrant.
        {FillMethod::Radial360,
         2,
         false,
         0.25f,
         {{710, 400}, {660, 440}},
         {{570, 410}, {570, 310}, {710, 310}}},
        // Counter-clockwise from the top: the top-left quadrant.
        {FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{570, 400}, {620, 440}},
         {{710, 410}, {570, 310}, {710, 310}}},
        // Three quarters clockwise from the bottom: all but the bottom-right quadrant.
        {FillMethod::Radial360,
         0,
         false,
         0.75f,
         {{570, 310}, {570, 410}, {710, 410}},
         {{710, 310}}},
        {FillMethod::Horizontal, 0, false, 0.0f, {}, {{545, 360}, {735, 360}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Stage st;
        WritePng(st.res, "Textures/Test/White", 400, 400, {255, 255, 255, 255});
        auto* pic = st.Ui<Picture>("Fill", {0, 0, 0});
        pic->picture = "Textures/Test/White";
        // The same size the 400-pixel file has by itself at two pixels per design pixel, so the
        // fill is tested without any stretching.
        pic->size = {200, 200};
        pic->fillMethod = c.method;
        pic->fillOrigin = c.origin;
        pic->invert = c.invert;
        pic->fillAmount = c.amount;
        auto shot = st.Draw();
        for (auto [x, y] : c.lit)
            EXPECT_TRUE(Near(shot->At(x, y), kWhite)) << "case " << i << " at " << x << "," << y;
        for (auto [x, y] : c.dark)
            EXPECT_TRUE(Near(shot->At(x, y), kBlack)) << "case " << i << " at " << x << "," << y;
    }
}

TEST(Render, NineSlicedPiecesMeetWithoutSeamsAtFractionalEdges) {
    // Edges of the nine pieces fall between pixels; each piece rounded on its own left a dark
    // column or row between neighbours.
    const struct {
        Vec3 at;
        Vec2 size;
    } cases[] = {{{0.4f, 0.3f, 0}, {201.3f, 101.7f}}, {{-0.45f, 0.6f, 0}, {150.6f, 80.45f}}};
    for (const auto& c : cases) {
        Stage st;
        WritePng(st.res, "Textures/Test/White", 64, 64, {255, 255, 255, 255});
        auto* pic = st.Ui<Picture>("Sliced", c.at);
        pic->picture = "Textures/Test/White";
        pic->size = c.size;
        pic->borderMin = {20.3f, 19.6f};
        pic->borderMax = {20.6f, 20.2f};
        auto shot = st.Draw();
        const int x0 = static_cast<int>(std::ceil(640 + c.at.x - c.size.x / 2)) + 1;
        const int x1 = static_cast<int>(std::floor(640 + c.at.x + c.size.x / 2)) - 1;
        const int y0 = static_cast<int>(std::ceil(360 + c.at.y - c.size.y / 2)) + 1;
        const int y1 = static_cast<int>(std::floor(360 + c.at.y + c.size.y / 2)) - 1;
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dark += !Near(shot->At(x, y), kWhite);
        EXPECT_EQ(dark, 0) << c.size.x << " x " << c.size.y;
    }
}

TEST(Render, CameraDrawsOnlyTheLayersOfItsCullingMask) {
    Stage st;
    WritePng(st.res, "Textures/Test/Red", 100, 100, {255, 0, 0, 255});
    auto* onUi = st.Sprite("UiLayerSprite", "Textures/Test/Red", {0, 0, 0});
    onUi->SetLayerByName("UI");  // the world camera skips it; the UI camera sees a 0.5 px dot
    st.Sprite("DefaultSprite", "Textures/Test/Red", {2, 0, 0});
    auto* off = st.Sprite("Inactive", "Textures/Test/Red", {-2, 0, 0});
    off->SetActive(false);
    auto shot = st.Draw();
    EXPECT_TRUE(Near(shot->At(840, 360), kRed));
    EXPECT_TRUE(Near(shot->At(440, 360), kBlack));
    // Drawn by the world camera, the sprite on the UI layer would cover x 615 to 665 and this
    // point with it. The interface camera's dot at the centre is too small to reach here.
    EXPECT_TRUE(Near(shot->At(660, 360), kBlack));
    auto drawn = Renderer::Instance().LastDrawnObjects();
    EXPECT_TRUE(Contains(drawn, "DefaultSprite"));
    EXPECT_FALSE(Contains(drawn, "Inactive"));
}

TEST(Render, ParticlesDrawAsSprites) {
    Stage st;
    WritePng(st.res, "Textures/Test/Red", 100, 100, {255, 0, 0, 255});
    auto* o = st.engine.CreateObject("Sparks");
    o->transform().localPosition = {1, 1, 0};
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->sprite = "Textures/Test/Red";
    ps->playOnAwake = false;
    ps->emissionRate = 0;
    // With no steady emission, this single burst at time 0 is the only source of particles, and
    // zero speed keeps its one particle on the emitter.
    ps->bursts = {{0, 1}};
    ps->startSpeed = {0, 0};
    ps->Play();
    // Draw does not tick the engine, so the burst has to be simulated by hand before there is a
    // particle to show.
    ps->Simulate(0.01f);
    ASSERT_FALSE(ps->particles().empty());
    auto shot = st.Draw();
    EXPECT_TRUE(Contains(Renderer::Instance().LastDrawnObjects(), "Sparks"));
    // The emitter at (1, 1) lies 100 pixels right of and above the canvas centre (640, 360).
    EXPECT_TRUE(Near(shot->At(740, 460), kRed));
}

TEST(Window, CanvasPointsFollowTheWindowShapeAndFlipY) {
    struct Case {
        Vec2 window;
        int w, h;
        Vec2 canvas;
    };
    for (const Case& c : {
             Case{{0, 0}, 1280, 720, {0, 720}},
             Case{{640, 360}, 1280, 720, {640, 360}},
             Case{{1280, 720}, 1280, 720, {1280, 0}},
             Case{{1280, 720}, 2560, 1440, {640, 360}},
             Case{{0, 0}, 1600, 720, {-160, 720}},  // 20:9: 160 more design px each side
             Case{{800, 360}, 1600, 720, {640, 360}},
             Case{{0, 0}, 1280, 960, {0, 840}},  // 4:3: 120 more above and below
             Case{{640, 960}, 1280, 960, {640, -120}},
             Case{{0, 240}, 1280, 1200, {0, 720}},  // taller than 4:3: bars of 120 px
             Case{{640, 1080}, 1280, 1200, {640, -120}},
         }) {
        Vec2 p = Window::WindowToCanvas(c.window, c.w, c.h);
        EXPECT_NEAR(p.x, c.canvas.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(p.y, c.canvas.y, 1e-3) << c.w << "x" << c.h;
    }
}

namespace {

// A smooth picture (red across, green down, blue a slow wave) as drawn art is, at
// <scratch>/<prefix><path>.png.
void WriteGradient(const test::ScratchResources& res, const std::string& file, int w, int h) {
    auto path = res.dir.path() / (file + ".png");
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by w - 1 and h - 1 makes the last column and row reach 255, so both sizes
            // must be at least 2. For w = 100, x = 50 gives 12750 / 99 = 128.
            Uint32 r = x * 255 / (w - 1), g = y * 255 / (h - 1);
            Uint32 b = static_cast<Uint32>(128 + 100 * std::sin((x + y) * 0.05));
            // pitch is in bytes and the pixels are written as 32-bit values, hence the division by
            // 4. The top byte makes the picture opaque.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                0xFF000000u | r << 16 | g << 8 | b;
        }
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// What SDL's software renderer draws on its own, every draw: the reference for the renderer's
// copies.
class Reference {
  public:
    explicit Reference(const std::filesystem::path& png) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        // Draws straight into target_ in memory, so no window is needed and At can read the pixels
        // from the surface.
        r_ = SDL_CreateSoftwareRenderer(target_);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        SDL_Surface* s = IMG_Load(png.string().c_str());
        tex_ = SDL_CreateTextureFromSurface(r_, s);
        w_ = s->w;
        h_ = s->h;
        // The texture holds its own copy of the pixels, so the loaded surface can go once its size
        // is read.
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex_, SDL_ScaleModeLinear);
    }
    ~Reference() {
        // The reverse of creation: the texture belongs to the renderer, and the renderer draws
        // into the surface, so the surface must go last.
        SDL_DestroyTexture(tex_);
        SDL_DestroyRenderer(r_);
        SDL_FreeSurface(target_);
    }
    void Copy(SDL_Rect dst) { SDL_RenderCopy(r_, tex_, nullptr, &dst); }
    // The whole picture on the quad with these target corners (bottom-left first, counter-
    // clockwise on the canvas).
    void Geometry(const std::array<SDL_FPoint, 4>& corners) {
        // Texture v runs downwards while the corners start at the bottom left, so the first corner
        // takes v = 1. Swapping these would show the picture upside down.
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {corners[i], {255, 255, 255, 255}, uv[i]};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, tex_, v, 4, idx, 6);
    }
    // Canvas pixel, y up, as Shot::At.
    Rgb At(int x, int y) {
        // SDL may queue draw commands; without the flush the surface could still lack the copies
        // just made.
        SDL_RenderFlush(r_);
        auto* p = static_cast<Uint8*>(target_->pixels) + (719 - y) * target_->pitch + x * 4;
        // ARGB8888 is a packed 32-bit format, so on a little-endian machine the bytes lie in
        // memory as B, G, R, A and red is the third.
        return {p[2], p[1], p[0]};
    }

  private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    SDL_Texture* tex_ = nullptr;
    int w_ = 0, h_ = 0;
};

// Pixels of the canvas rectangle [x0, x1) x [y0, y1) (y up) that differ by more than tol levels.
int Differing(Shot& shot, Reference& ref, int x0, int y0, int x1, int y1, int tol) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += !Near(shot.At(x, y), ref.At(x, y), tol);
    return n;
}

}  // namespace

TEST(Render, PicturesDrawLikeSdlScalingAndBlendingThemOnEveryDraw) {
    // Opaque pictures are copied unblended, pictures drawn at another size come from a
    // stretched copy, a 2x-only picture is halved once: each must give what SDL gives when it
    // blends and stretches at draw time. Canvas rectangles are y up.
    struct Case {
        const char* what;
        std::string file;  // picture file written (under the scratch root)
        int pixels;        // its size in pixels
        Vec2 size;         // picture widget size in design pixels (zero: its own)
        SDL_Rect at;       // where SDL draws the reference (target pixels, y down)
    };
    // A file under 1x/ holds one pixel per design pixel, the plain path holds two, and the widget
    // asks for the same name in either case. So 100 pixels at 1x and 200 pixels at 2x both cover
    // 100 design pixels, from 640 - 50 = 590.
    const std::vector<Case> cases{
        {"opaque at its own size", "1x/Textures/Test/G", 100, {0, 0}, {590, 310, 100, 100}},
        {"stretched", "1x/Textures/Test/G", 100, {150, 90}, {565, 315, 150, 90}},
        {"2x only, halved once", "Textures/Test/G", 200, {0, 0}, {590, 310, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage st;
        WriteGradient(st.res, c.file, c.pixels, c.pixels);
        auto* pic = st.Ui<Picture>("Pic", {0, 0, 0});
        pic->picture = "Textures/Test/G";
        pic->size = c.size;
        auto shot = st.Draw();
        ASSERT_TRUE(shot->ok());
        Reference ref(st.res.dir.path() / (c.file + ".png"));
        ref.Copy(c.at);
        // c.at counts from the top, Differing from the bottom: the stretched case gives 720 - (315
        // + 90) = 315.
        int bottom = 720 - (c.at.y + c.at.h);
        // The two extra pixels on each side are black in the reference, so a picture drawn too
        // large or shifted fails as well.
        EXPECT_EQ(Differing(*shot, ref, c.at.x - 2, bottom - 2, c.at.x + c.at.w + 2,
                            bottom + c.at.h + 2, 3),
                  0);
    }
}

TEST(Render, RotatedSpriteDrawsLikeSdlsTrianglePath) {
    Stage st;
    WriteGradient(st.res, "1x/Textures/Test/G", 100, 100);
    GameObject* o = st.Sprite("Turned", "Textures/Test/G", {0, 0, 0});
    o->transform().localEulerAngles.z = 30.0f;
    auto shot = st.Draw();
    ASSERT_TRUE(shot->ok());
    EXPECT_TRUE(Contains(Renderer::Instance().LastDrawnObjects(), "Turned"));

    Reference ref(st.res.dir.path() / "1x/Textures/Test/G.png");
    const float c = std::cos(30 * kDegToRad), s = std::sin(30 * kDegToRad);
    std::array<SDL_FPoint, 4> corners;
    const Vec2 local[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    // Turns each corner counter-clockwise with y up, then flips it to SDL's y down. Corner (-50,
    // -50) becomes about (-18.3, -68.3) and lands at (621.7, 428.3) on the target.
    for (int i = 0; i < 4; ++i)
        corners[i] = {640 + c * local[i].x - s * local[i].y,
                      360 - (s * local[i].x + c * local[i].y)};
    ref.Geometry(corners);
    // Each pixel shows the texel under it or its neighbour (SDL's rasterizer rounds positions
    // to a sixteenth of a pixel); one texel of this gradient is under 6 levels. Only pixels on
    // the quad's edges may differ by more.
    int differing = Differing(*shot, ref, 560, 280, 720, 440, 6);
    // Turned by 30 degrees, the square spans 100 * (0.866 + 0.5), about 137 pixels each way, so it
    // fits in the 160 x 160 area compared.
    EXPECT_LT(differing, 4 * 137);  // about one pixel of the perimeter (4 x 137 px)
    // Away from the edges the match must be much closer: one level at the centre and at a point 40
    // pixels above it.
    EXPECT_TRUE(Near(shot->At(640, 360), ref.At(640, 360), 1));
    EXPECT_TRUE(Near(shot->At(640, 400), ref.At(640, 400), 1));
}

TEST(Render, PicturesLoadAtTheDensityOfTheTarget) {
    // Red is cooked for 1 pixel per design pixel, blue for 2: the same 100 design pixels.
    struct Case {
        int width, height;
        Rgb expected;
    };
    for (const Case& c : {Case{1280, 720, kRed}, Case{2560, 1440, kBlue}}) {
        SCOPED_TRACE(c.width);
        Stage st;
        WritePng(st.res, "1x/Textures/Test/Dual", 100, 100, {255, 0, 0, 255});
        WritePng(st.res, "Textures/Test/Dual", 200, 200, {0, 0, 255, 255});
        // Attached again before the first draw, because the density of the target decides which of
        // the two files is loaded.
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(c.width, c.height));
        st.Sprite("Dual", "Textures/Test/Dual", {0, 0, 0});
        auto shot = st.Draw();
        ASSERT_TRUE(shot->ok());
        // Shot reads target pixels, so canvas points are scaled by 1 or 2 to match.
        int k = c.width / 1280;
        EXPECT_TRUE(Near(shot->At(640 * k, 360 * k), c.expected));
        // 100 design pixels wide either way.
        EXPECT_TRUE(Near(shot->At(592 * k, 360 * k), c.expected));
        // The sprite starts at design x 590. The 200-pixel file taken at one pixel per design
        // pixel would start at 540 and light this point.
        EXPECT_TRUE(Near(shot->At(588 * k, 360 * k), kBlack));
    }
}

TEST(Render, ASceneLoadsEveryPictureItMayShowBeforeItsFirstFrame) {
    Stage st;
    WritePng(st.res, "Textures/Test/Shown", 20, 20, {255, 0, 0, 255});
    WritePng(st.res, "Textures/Test/Hidden", 20, 20, {0, 0, 255, 255});
    st.res.dir.Write("Scenes/Pictures.json", R"({"objects":[
        {"name":"Shown","components":[{"type":"SpriteRenderer","sprite":"Textures/Test/Shown"}]},
        {"name":"Dialog","active":false,"children":[
            {"name":"Hidden","components":[{"type":"Picture","picture":"Textures/Test/Hidden"}]}]}
    ]})");
    // The scene file names its components by type, and Picture is a widget, so the widget types
    // are registered before the scene is loaded.
    RegisterWidgetComponents();
    ASSERT_TRUE(st.engine.LoadSceneNow("Pictures"));
    st.engine.Tick(test::kFrame);
    EXPECT_TRUE(Renderer::Instance().HasLoadedPicture("Textures/Test/Shown"));
    // Hidden sits under an inactive parent and is not drawn in this frame, yet its picture must
    // already be in memory, so that opening the dialog later needs no load.
    EXPECT_TRUE(Renderer::Instance().HasLoadedPicture("Textures/Test/Hidden"));
}

TEST(Render, PictureAnimatedInSizeKeepsDrawingPastTheCopyBudget) {
    // Every frame asks for a new full-screen copy; past the budget they go through SDL directly.
    Stage st;
    WritePng(st.res, "1x/Textures/Test/Big", 1280, 720, {255, 0, 0, 255});
    auto* pic = st.Ui<Picture>("Big", {0, 0, 0});
    pic->picture = "Textures/Test/Big";
    for (int i = 0; i < 20; ++i) {
        // No two frames share a size, from 1000 x 600 up to 1247 x 695, so a stretched copy made
        // for one frame is of no use to the next.
        pic->size = {1000.0f + i * 13, 600.0f + i * 5};
        auto shot = st.Draw();
        ASSERT_TRUE(shot->ok());
        EXPECT_TRUE(Near(shot->At(640, 360), kRed)) << i;
        // The right edge lies at 640 + (1000 + 13 * i) / 2: 1140 for i = 0 and 1263.5 for i = 19.
        // This point stays 10 to 19.5 pixels inside it.
        EXPECT_TRUE(Near(shot->At(640 + 490 + i * 6, 360), kRed)) << i;
        EXPECT_TRUE(Near(shot->At(640 + 510 + i * 7, 360), kBlack)) << i;
    }
}

namespace {

// A 100 x 100 picture with a transparent 8-pixel margin around a gradient, as the characters'
// frames are drawn; `seed` varies it.
SDL_Surface* FramePixels(int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool inside = x >= 8 && x < 92 && y >= 8 && y < 92;
            // The sums wrap at 256 to stay within a byte: with seed 40, x = 91 gives 234 + 40 =
            // 274, stored as 18. Green moves by twice the seed, so frames with different seeds
            // differ in more than one channel.
            Uint32 r = (x * 255 / 99 + seed) % 256, g = (y * 255 / 99 + 2 * seed) % 256;
            Uint32 b = static_cast<Uint32>(128 + 100 * std::sin((x + y + seed) * 0.07));
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                inside ? 0xFF000000u | r << 16 | g << 8 | b : 0u;
        }
    return s;
}

// The scratch root holds frames 0 and 1 of "Textures/Characters/Test/Hero/Idle" packed in one
// atlas at 1x (frame 1 away from the atlas's corner), and frame 1 again as its own picture
// "Textures/Own/1".
void WriteHeroAtlas(const test::ScratchResources& res) {
    const auto dir = res.dir.path() / "1x/Textures/Characters/Atlases";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(res.dir.path() / "1x/Textures/Own");
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 230, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    // Clears to full transparency, so the gap between the frames adds nothing if it is sampled.
    SDL_FillRect(atlas, nullptr, 0);
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* f = FramePixels(40 * i);
        // Copies colour and alpha as they are instead of blending, so the atlas holds the same
        // pixels as the frame's own file.
        SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
        // Frame 0 goes to (0, 0) and frame 1 to (120, 10), leaving a gap of 20 pixels. The
        // rectangles in the JSON below, given as x, y, width, height, repeat these numbers and
        // must change with them.
        SDL_Rect at{120 * i, 10 * i, 100, 100};
        SDL_BlitSurface(f, nullptr, atlas, &at);
        if (i == 1) {
            ASSERT_EQ(IMG_SavePNG(f, (res.dir.path() / "1x/Textures/Own/1.png").string().c_str()),
                      0);
        }
        SDL_FreeSurface(f);
    }
    ASSERT_EQ(IMG_SavePNG(atlas, (dir / "Hero.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(atlas);
    res.dir.Write("1x/Textures/Characters/Atlases/Hero.json",
                  R"({"picture":"Textures/Characters/Atlases/Hero","width":230,"height":120,
                      "frames":{"Test/Hero/Idle/0":[0,0,100,100],"Test/Hero/Idle/1":[120,10,100,100]}})");
}

}  // namespace

TEST(Render, AtlasFrameDrawsAsItsOwnPictureWould) {
    // Every way a picture is drawn (as is, stretched, mirrored, rotated, filled along a quad or a
    // fan) must show the frame's part of the atlas just as the frame's own file shows.
    struct Case {
        const char* what;
        // Adds one object to the stage that shows the picture of the given path; it is called once
        // for the atlas frame and once for the separate file.
        std::function<void(Stage&, const std::string&)> place;
    };
    const std::vector<Case> cases{
        {"sprite at its size",
         [](Stage& st, const std::string& p) {
             st.Sprite("S", p, {0.3f, 0.2f, 0});
         }},
        {"sprite mirrored",
         [](Stage& st, const std::string& p) {
             st.Sprite("S", p, {0, 0, 0})->GetComponent<SpriteRenderer>()->flipX = true;
         }},
        {"sprite rotated",
         [](Stage& st, const std::string& p) {
             st.Sprite("S", p, {0, 0, 0})->transform().localEulerAngles.z = 30.0f;
         }},
        {"picture stretched",
         [](Stage& st, const std::string& p) {
             auto* pic = st.Ui<Picture>("P", {0, 0, 0});
             pic->picture = p;
             pic->size = {170, 90};
         }},
        {"picture filled halfway",
         [](Stage& st, const std::string& p) {
             auto* pic = st.Ui<Picture>("P", {0, 0, 0});
             pic->picture = p;
             pic->fillMethod = FillMethod::Horizontal;
             pic->fillAmount = 0.5f;
         }},
        {"picture filled radially",
         [](Stage& st, const std::string& p) {
             auto* pic = st.Ui<Picture>("P", {0, 0, 0});
             pic->picture = p;
             pic->size = {200, 200};
             pic->fillMethod = FillMethod::Radial360;
             pic->fillAmount = 0.6f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Shot> shots[2];
        // Index 0 is the atlas frame, index 1 the same pixels from their own file. Each gets a
        // fresh Stage; the shots hold their own pixels and outlive it.
        for (int own = 0; own < 2; ++own) {
            Stage st;
            WriteHeroAtlas(st.res);
            c.place(st, own ? "Textures/Own/1" : "Textures/Characters/Test/Hero/Idle/1");
            shots[own] = st.Draw();
            ASSERT_TRUE(shots[own]->ok());
        }
        int differing = 0, lit = 0;
        // The whole canvas is compared, not just the frame's area, so parts of the atlas that leak
        // in beside the frame are caught.
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                differing += !Near(shots[0]->At(x, y), shots[1]->At(x, y), 3);
                lit += !Near(shots[1]->At(x, y), kBlack, 0);
            }
        EXPECT_EQ(differing, 0);
        // Two empty canvases would agree too. The smallest case, the half fill, lights about 42 x
        // 84 = 3528 pixels, well above this limit.
        EXPECT_GT(lit, 2000);  // the frame drew
    }
}

TEST(Render, CharacterAtlasIsOneTextureLoadedOnce) {
    Stage st;
    WriteHeroAtlas(st.res);
    st.Sprite("A", "Textures/Characters/Test/Hero/Idle/0", {-1, 0, 0});
    st.Sprite("B", "Textures/Characters/Test/Hero/Idle/1", {1, 0, 0});
    auto shot = st.Draw();
    ASSERT_TRUE(shot->ok());
    // Asked by the atlas's path, not by a frame's: drawing the frames must have loaded the shared
    // picture.
    EXPECT_TRUE(Renderer::Instance().HasLoadedPicture("Textures/Characters/Atlases/Hero"));
    // Frame 0 sits at the atlas's corner, frame 1 does not: both show their own pixels.
    EXPECT_FALSE(Near(shot->At(540, 360), kBlack, 0));
    EXPECT_FALSE(Near(shot->At(740, 360), kBlack, 0));
    // Both points show the middle of a frame, where only the seeds, 0 and 40, set the colours
    // apart: red alone differs by 40 levels. Equal colours would mean that both sprites show the
    // same part of the atlas.
    EXPECT_FALSE(Near(shot->At(540, 360), shot->At(740, 360), 3));
}
