#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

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

namespace {

// An interface camera (1 unit = 1 design px, centred on the canvas) and a battle frame as the
// battle scene has it: a root at (-6.4, -3.6) of scale 0.01 holding a camera of size 3.6, so
// local units are design px with the origin at the canvas's bottom-left corner.
struct AnchorStage {
    Engine engine;
    Camera* ui = nullptr;
    Camera* field = nullptr;
    GameObject* fieldRoot = nullptr;

    AnchorStage() {
        auto* u = engine.CreateObject("UICamera");
        u->SetLayerByName("UI");
        ui = u->AddComponent<Camera>();
        ui->orthographicSize = 360;
        ui->cullingMask = Layers::Mask({"UI"});
        fieldRoot = engine.CreateObject("Field");
        fieldRoot->SetLayerByName("Gameplay");
        fieldRoot->transform().localPosition = {-6.4f, -3.6f, 0};
        fieldRoot->transform().localScale = {0.01f, 0.01f, 1};
        auto* f = engine.CreateObject("FieldCamera", fieldRoot);
        f->SetLayerByName("Gameplay");
        f->transform().localPosition = {640, 360, -1000};
        field = f->AddComponent<Camera>();
        field->orthographicSize = 3.6f;
        field->cullingMask = Layers::Mask({"Gameplay"});
        engine.Tick(test::kFrame);
    }
    ScreenAnchor* Ui(Vec3 pos, ScreenAnchor::Edge edge, float margin, Vec2 widget) {
        auto* o = engine.CreateObject("Part");
        o->SetLayerByName("UI");
        o->transform().localPosition = pos;
        if (widget.x > 0) o->AddComponent<Picture>()->size = widget;
        auto* a = o->AddComponent<ScreenAnchor>();
        a->edge = edge;
        a->margin = margin;
        a->Apply();  // set up after it woke (a template sets the fields before)
        return a;
    }
    ScreenAnchor* Field(Vec3 pos, ScreenAnchor::Edge edge, Vec2 size) {
        auto* o = engine.CreateObject("Bar", fieldRoot);
        o->SetLayerByName("Gameplay");
        o->transform().localPosition = pos;
        auto* a = o->AddComponent<ScreenAnchor>();
        a->edge = edge;
        a->size = size;
        a->Apply();
        return a;
    }
    Vec2 CanvasOf(ScreenAnchor* a, Camera* cam) {
        return cam->WorldToScreenPoint(a->transform().position()).xy();
    }
};

}  // namespace

TEST(ScreenAnchor, PartsFollowTheirEdgeAndKeepOutOfTheSafeBand) {
    using E = ScreenAnchor::Edge;
    // Parts of a battle screen as authored on the canvas: a round 70 px button 13 px from the
    // left edge and 1 px from the top (inside the 3 % band: pushed in), a dialog anchor off the
    // bottom (margin 0: only follows the edge), and a 100 px card at the bottom-right of the
    // battle frame, 20 px from the right and 10 px from the bottom.
    struct Case {
        Shape shape;
        Vec2 button, anchor, card;  // expected canvas points
    };
    for (const Case& c : {
             Case{k16x9, {73.4f, 663.4f}, {640, -360}, {1191.6f, 71.6f}},
             Case{k19x9, {-58.2f, 663.4f}, {640, -360}, {1323.2f, 71.6f}},
             Case{k4x3, {73.4f, 776.2f}, {640, -480}, {1191.6f, -41.2f}},
             Case{k16x10, {73.4f, 701.0f}, {640, -400}, {1191.6f, 34.0f}},
         }) {
        AnchorStage st;
        Screen::Instance().SetPixelSize(c.shape.w, c.shape.h);
        ScreenAnchor* button = st.Ui({-592, 324, 0}, E::TopLeft, 0.03f, {70, 70});
        ScreenAnchor* anchor = st.Ui({0, -720, 0}, E::Bottom, 0, {});
        ScreenAnchor* card = st.Field({1210, 60, 0}, E::BottomRight, {100, 100});
        ExpectNear(st.CanvasOf(button, st.ui), c.button, std::string(c.shape.name) + " button");
        ExpectNear(st.CanvasOf(anchor, st.ui), c.anchor, std::string(c.shape.name) + " anchor");
        ExpectNear(st.CanvasOf(card, st.field), c.card, std::string(c.shape.name) + " card");
        // The card's frame is local design px: its local position moved by the same amount.
        EXPECT_NEAR(card->transform().localPosition.x, c.card.x, 0.05f) << c.shape.name;
    }
}

TEST(ScreenAnchor, ReshapingTheScreenLaysOutAgainWithoutDrift) {
    AnchorStage st;
    ScreenAnchor* a = st.Ui({600, 0, 0}, ScreenAnchor::Edge::Right, 0, {});
    // Something else moves the part too (a tween, a script): that move is kept.
    a->transform().localPosition.y += 50;
    for (const Shape& s : {k19x9, k4x3, k19x9, k16x9}) {
        Screen::Instance().SetPixelSize(s.w, s.h);
        st.engine.Tick(test::kFrame);
    }
    ExpectNear(a->transform().localPosition.xy(), {600, 50}, "back at 16:9");
    Screen::Instance().SetPixelSize(k19x9.w, k19x9.h);
    st.engine.Tick(test::kFrame);
    ExpectNear(a->transform().localPosition.xy(), {740, 50}, "19.5:9");
    ExpectNear(a->shift(), {140, 0}, "shift");
}
