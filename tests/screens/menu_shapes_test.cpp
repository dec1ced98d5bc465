// The main menu on screens of other shapes: what one reads or touches keeps clear of the safe band
// at the real edges, and the level map's scroll range shows both of its ends with map art from
// edge to edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Screen.h"
#include "screens/ScreenFixture.h"
#include "screens/UIControllerMenu.h"
#include "screens/menu/HomePanelController.h"

namespace hl {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
constexpr Shape kShapes[] = {{"16:9", 1280, 720},  {"19.5:9", 2340, 1080}, {"20:9", 2400, 1080},
                             {"21:9", 2520, 1080}, {"4:3", 2048, 1536},    {"16:10", 1280, 800}};

struct Rect {
    Vec2 min, max;
};

class MenuShapesTest : public test::ScreenFixture {
  protected:
    void Open(const Shape& shape) {
        ResetClassState();
        Prefs::OpenInMemory();
        Prefs::SetInt("LastLevel", 40);
        hl::Screen::Instance().SetPixelSize(shape.w, shape.h);
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        Run(0.2);
        GameObject* panel = engine_.Find("HomePanel");
        ASSERT_NE(panel, nullptr);
        home_ = panel->GetComponent<HomePanelController>();
        ASSERT_NE(home_, nullptr);
        camera_ = Master::UIMenu ? Master::UIMenu->camera.Get() : nullptr;
        ASSERT_NE(camera_, nullptr);
    }
    // The canvas rectangle a widget covers.
    Rect CanvasRect(const Widget& w) const {
        Affine2D m = w.transform().WorldMatrix();
        Vec2 a = w.RectMin(), b = w.RectMax();
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (Vec2 corner : {a, b, Vec2{a.x, b.y}, Vec2{b.x, a.y}}) {
            Vec2 p = camera_->WorldToScreenPoint(m.Apply(Vec3{corner.x, corner.y, 0})).xy();
            r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
            r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
        }
        return r;
    }
    // The widget named `name`, the first in the tree or the first under `within`.
    Rect CanvasRectOf(const std::string& name, const char* within = nullptr) {
        GameObject* o =
            within ? Master::GetChildByName(engine_.Find(within), name) : engine_.Find(name);
        Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w ? CanvasRect(*w) : Rect{};
    }
    // The visible area less the safe band (3 % of the width at the sides, of the height at the top
    // and the bottom).
    static Rect Safe() {
        const ScreenShape& s = hl::Screen::Instance().shape();
        Vec2 band{0.03f * s.Width(), 0.03f * s.Height()};
        return {s.min + band, s.max - band};
    }
    // The map's tiles, left and right ends in canvas points.
    Rect MapArt() {
        Rect art{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (int i = 1; i <= 4; ++i) {
            Rect t = CanvasRectOf("Tile_" + std::to_string(i));
            art.min = {std::min(art.min.x, t.min.x), std::min(art.min.y, t.min.y)};
            art.max = {std::max(art.max.x, t.max.x), std::max(art.max.y, t.max.y)};
        }
        return art;
    }
    void ScrollTo(float x) {
        home_->levelSelectPanel->SetContentPosition({x, 0, 0});
        engine_.Tick(test::kFrame);
    }

    HomePanelController* home_ = nullptr;
    Camera* camera_ = nullptr;
};

#define EXPECT_INSIDE(r, area, what)                                                           \
    do {                                                                                       \
        EXPECT_GE((r).min.x, (area).min.x - 0.5f) << what << " at the left, " << shape.name;   \
        EXPECT_LE((r).max.x, (area).max.x + 0.5f) << what << " at the right, " << shape.name;  \
        EXPECT_GE((r).min.y, (area).min.y - 0.5f) << what << " at the bottom, " << shape.name; \
        EXPECT_LE((r).max.y, (area).max.y + 0.5f) << what << " at the top, " << shape.name;    \
    } while (0)

TEST_F(MenuShapesTest, ButtonsAndCountersFollowTheWindowClearOfTheSafeBandCornerOnesInTheCorners) {
    struct Part {
        const char* within;
        const char* name;
    };
    const Part kParts[] = {{"UpperBarItems", "BackButton"},
                           {"UpperBarItems", "Energy"},
                           {"UpperBarItems", "Star"},
                           {"UpperBarItems", "Gem"},
                           {"UI Root", "TitleUpperBar"},
                           {"Dock", "UnitButton"},
                           {"Dock", "SkillButton"},
                           {"Dock", "QuestButton"},
                           {"Dock", "ShopButton"},
                           {"Dock", "LibraryButton"},
                           {"Dock", "Music"},
                           {"Dock", "Sound"}};
    // Built once, as on a desktop whose window then changes shape.
    Open(kShapes[0]);
    for (const Shape& shape : kShapes) {
        hl::Screen::Instance().SetPixelSize(shape.w, shape.h);
        Run(2 * test::kFrame);
        const Rect safe = Safe();
        for (const Part& part : kParts)
            EXPECT_INSIDE(CanvasRectOf(part.name, part.within), safe, part.name);
        // The free-reward button, shown once its feature is open, sits in the bottom-left corner.
        if (GameObject* free = engine_.Find("FreeReward")) {
            free->SetActive(true);
            EXPECT_INSIDE(CanvasRectOf("FreeReward"), safe, "FreeReward");
            EXPECT_LT(CanvasRectOf("FreeReward").min.x, safe.min.x + 40) << shape.name;
        }
        // The corner parts stay near their corners: within 40 px of the safe band.
        EXPECT_LT(CanvasRectOf("BackButton").min.x, safe.min.x + 40) << shape.name;
        EXPECT_GT(CanvasRectOf("BackButton").max.y, safe.max.y - 40) << shape.name;
        EXPECT_GT(CanvasRectOf("Gem", "UpperBarItems").max.x, safe.max.x - 40) << shape.name;
        EXPECT_GT(CanvasRectOf("Sound").max.x, safe.max.x - 40) << shape.name;
        EXPECT_LT(CanvasRectOf("Sound").min.y, safe.min.y + 40) << shape.name;
    }
}

TEST_F(MenuShapesTest, TheMapShowsBothEndsWithArtFromEdgeToEdge) {
    for (const Shape& shape : kShapes) {
        Open(shape);
        const ScreenShape& s = hl::Screen::Instance().shape();
        const Rect safe = Safe();
        ScrollTo(HomePanelController::kScrollStart);
        Rect art = MapArt();
        EXPECT_LE(art.min.x, s.min.x) << "map art at the left edge, " << shape.name;
        EXPECT_INSIDE(CanvasRectOf("LevelSelect_1"), safe, "level 1");
        // Between the bars the map fills the height.
        EXPECT_LE(art.min.y, CanvasRectOf("Dock").max.y) << shape.name;
        EXPECT_GE(art.max.y, CanvasRectOf("UpperBar").min.y) << shape.name;

        ScrollTo(HomePanelController::kScrollEnd);
        art = MapArt();
        EXPECT_GE(art.max.x, s.max.x) << "map art at the right edge, " << shape.name;
        EXPECT_INSIDE(CanvasRectOf("LevelSelect_40"), safe, "level 40");
    }
}

}  // namespace
}  // namespace hl
